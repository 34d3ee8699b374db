/*
 * Takes web addresses apart, joins them and encodes text for them. Parsing and joining both go
 * through one small wrapper round a libcurl handle, which accepts http and https and turns a part
 * that is absent into an empty string. The encoding functions do not use it and work byte by byte,
 * a form being built from its encoded names and values.
 */
#include "engine/net/url.h"

#include <memory>

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fmt/format.h>

#include "engine/io/parse.h"
#include "engine/io/strings.h"

namespace grelo {
namespace {

/// libcurl's parser, so that we judge an address exactly as it will be fetched.
class ParsedUrl {
public:
    /// A relative address applies to the one set before it.
    bool set(std::string_view address) {
        // The address goes on as a C string, which ends at the first zero byte, so what follows
        // that byte would escape the check.
        if (address.find('\0') != std::string_view::npos) return false;
        if (curl_url_set(handle_.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) return false;
        const std::string scheme = get(CURLUPART_SCHEME);
        return scheme == "http" || scheme == "https";
    }

    std::string get(CURLUPart part) const {
        char* text = nullptr;
        if (curl_url_get(handle_.get(), part, &text, CURLU_NO_DEFAULT_PORT) != CURLUE_OK) return {};
        const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
        return text;
    }

private:
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle_{curl_url(), curl_url_cleanup};
};

bool isUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

} // namespace

std::optional<Url> Url::parse(std::string_view address) {
    ParsedUrl parsed;
    if (!parsed.set(address)) return std::nullopt;
    return Url{.scheme = parsed.get(CURLUPART_SCHEME),
               .host = asciiLower(parsed.get(CURLUPART_HOST)),
               .port = parseInt(parsed.get(CURLUPART_PORT)).value_or(0),
               .path = parsed.get(CURLUPART_PATH),
               .query = parsed.get(CURLUPART_QUERY)};
}

bool Url::isLoopback() const {
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1) {
        return ntohl(address.s_addr) >> IN_CLASSA_NSHIFT == IN_LOOPBACKNET;
    }
    return host == "localhost" || host == "[::1]";
}

std::string Url::origin() const {
    return port == 0 ? fmt::format("{}://{}", scheme, host) : fmt::format("{}://{}:{}", scheme, host, port);
}

std::string urlEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        // Without the cast, a byte above 0x7F would be negative where char is signed, and would be
        // formatted with a minus sign.
        encoded += isUnreserved(c) ? std::string(1, c) : fmt::format("%{:02X}", static_cast<unsigned char>(c));
    }
    return encoded;
}

std::string encodeForm(const HttpFields& fields) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : fields) pairs.push_back(urlEncode(name) + '=' + urlEncode(value));
    return join(pairs, "&");
}

std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference) {
    ParsedUrl parsed;
    if ((!base.empty() && !parsed.set(base)) || !parsed.set(trim(reference))) return std::nullopt;
    return parsed.get(CURLUPART_URL);
}

} // namespace grelo
