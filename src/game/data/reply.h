#pragma once

// What the headers of reply records share.
//
// A record's defaults are what it holds when the reply lacks a key. A list reader appends one record for each row; a
// record reader fills the record it is given. A value that does not read is a Fault, which ends the reply's handler.

namespace grelo {

class Fields;
class Json;

/// The server's way of writing "never".
inline constexpr const char* epochDttm = "1970-01-01 00:00:00";

} // namespace grelo
