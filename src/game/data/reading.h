#pragma once

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fault.h"
#include "engine/io/fields.h"

// Tools for writing reply readers.

namespace grelo {

/// Reads by a field list given on the spot, for a record that different replies fill differently.
template <class FieldList>
void readFields(const Json& block, FieldList fieldList) {
    struct {
        FieldList& list;
        void describe(Fields& f) { list(f); }
    } record{fieldList};
    readJson(block, record);
}

/// `record` with the keys of the block read over it.
template <class Record>
Record readOver(const Json& block, Record record) {
    readJson(block, record);
    return record;
}

/// Replaces the list; the records before an unreadable row stay.
template <class Record>
void replaceJson(const Json& rows, std::vector<Record>& list) {
    list.clear();
    appendJson(rows, list);
}

/// Appends only once every row has been read.
template <class Record, class ReadRow>
void appendAllOrNone(std::vector<Record>& list, const Json& rows, ReadRow readRow) {
    std::vector<Record> read;
    for (const Json& row : rows) read.push_back(readRow(row));
    list.insert(list.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
}

/// Stores "link_param" as `number` when it is a whole number, and otherwise as `text`.
void readLinkParam(const Json& row, int& number, std::string& text);

/// "birth_dt", or the fallback date, at midnight.
std::string birthdayAt(const Json& row, std::string_view fallback);

/// A reply, or a part of one, that did not read and was left out.
struct UnreadReply {
    /// The command whose reply was being read, or else the one answered last: a task that awaits a reply reads it
    /// after its handler has ended.
    std::string api;
    std::string message;
};

/// Logs a reply that does not read and keeps it. It is a warning to the player's game, but the server and the
/// client disagree on a form, so the driver fails a journey on any that it did not ask for.
void warnUnread(std::string message);
/// Those kept since the last call, oldest first.
std::vector<UnreadReply> takeUnreadReplies();

/// While one lives, `warnUnread` names its command.
class ReadingReply {
public:
    explicit ReadingReply(std::string api);
    ~ReadingReply();
    ReadingReply(const ReadingReply&) = delete;
    ReadingReply& operator=(const ReadingReply&) = delete;

private:
    std::string outer_;
};

} // namespace grelo
