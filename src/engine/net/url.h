#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grelo {

/// Names and values in the order they are sent.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

/// An http or https address taken apart.
struct Url {
    /// Nothing for a malformed address or any other scheme.
    static std::optional<Url> parse(std::string_view address);

    bool isLoopback() const;
    /// "scheme://host", with the port unless it is the scheme's own.
    std::string origin() const;

    std::string scheme;
    /// In lower case; an IPv6 address keeps its brackets.
    std::string host;
    /// 0 when the address names none, or the scheme's own.
    int port = 0;
    std::string path;
    std::string query;
};

/// Percent-encodes everything but letters, digits and "-._~".
std::string urlEncode(std::string_view text);
/// "name=value&name=value", encoded.
std::string encodeForm(const HttpFields& fields);
/// The address that `reference` means on the page `base` (which may be empty), if that is an http or https one.
std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference);

} // namespace grelo
