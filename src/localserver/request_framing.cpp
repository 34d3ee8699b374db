#include "localserver/request_framing.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace grelo::server {
namespace {

/// A header line, as servers that face the open network bound it.
constexpr std::size_t kLongestHeaderLine = 8 * 1024;
constexpr std::string_view kHeadersEnd = "\r\n\r\n";
/// A chunk's size with its extensions.
constexpr std::size_t kLongestChunkLine = 1024;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kLengthRequired = 411;
constexpr int kTooLarge = 413;
constexpr int kUnsupportedType = 415;
constexpr int kHeadersTooLarge = 431;
constexpr int kNotImplemented = 501;

bool sameWord(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == text.npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

/// Headers that would reach features of the library the server does not use: ranges, which it does not serve (every
/// reply is its body whole), the ask for an interim reply, which the gate sends itself, and compressed replies. Dropped
/// before any worker reads the request, so that none of them is read one way here and another there.
constexpr std::array<std::string_view, 4> kDroppedHeaders = {"range", "if-range", "expect", "accept-encoding"};

/// Drops those headers from the request's header section, and the coding of chunks once the gate has joined them;
/// the header section's new length. Lines are cut at each line feed, as the library cuts them, so that a bare line
/// feed hides no header from here that the library would read.
std::size_t dropUnusedHeaders(std::string& received, std::size_t headerLength, bool unchunked) {
    std::size_t line = received.find('\n') + 1;
    std::size_t end = headerLength;
    const auto dropped = [unchunked](std::string_view name) {
        return (unchunked && sameWord(name, "transfer-encoding")) ||
               std::ranges::any_of(kDroppedHeaders, [name](std::string_view one) { return sameWord(name, one); });
    };
    while (line < end) {
        const std::size_t next = std::min(received.find('\n', line), end - 1) + 1;
        const std::string_view header = std::string_view(received).substr(line, next - line);
        if (header.find(':') != header.npos && dropped(trimmed(header.substr(0, header.find(':'))))) {
            received.erase(line, next - line);
            end -= next - line;
        } else {
            line = next;
        }
    }
    return end;
}

/// A character of a header's name, as HTTP's tokens have them.
bool isTokenCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

/// A control character, which no line of a request's head may hold but the tab between words.
bool isControl(char c) {
    return (static_cast<unsigned char>(c) < ' ' && c != '\t') || c == '\x7f';
}

/// A header line as HTTP has it: a name of token characters, a colon, and a value without control characters. A blank
/// before the colon, a line folded onto the one before, a NUL or a lone carriage return is read one way by one parser
/// and another way by the next, so none of them is passed on.
bool isHeaderLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == 0 || colon == line.npos) return false;
    return std::ranges::all_of(line.substr(0, colon), isTokenCharacter) &&
           std::ranges::none_of(line.substr(colon + 1), isControl);
}

/// The size on a chunk's line, before its extensions.
std::optional<std::size_t> chunkSize(std::string_view line, bool& tooLarge) {
    const std::string_view digits = trimmed(line.substr(0, line.find(';')));
    std::size_t size = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
    tooLarge = error == std::errc::result_out_of_range;
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
    return size;
}

/// A request whose body came in chunks, as one with its length: the library then reads no chunks and no trailers,
/// which it would turn down though HTTP lets them be. The chunks have been checked as they came.
void joinChunks(std::string& received, std::size_t headerLength) {
    std::string body;
    bool tooLarge = false;
    for (std::size_t at = headerLength;;) {
        const std::size_t lineEnd = received.find("\r\n", at);
        const std::size_t size = chunkSize(std::string_view(received).substr(at, lineEnd - at), tooLarge).value_or(0);
        if (size == 0) break;
        body.append(received, lineEnd + 2, size);
        at = lineEnd + 2 + size + 2;
    }
    received.resize(headerLength - 2);
    received += fmt::format("Content-Length: {}\r\n\r\n", body.size());
    received += body;
}

} // namespace

std::string sessionIn(std::string_view cookies) {
    for (std::size_t start = 0; start < cookies.size();) {
        const std::size_t end = std::min(cookies.find(';', start), cookies.size());
        const std::string_view cookie = trimmed(cookies.substr(start, end - start));
        if (cookie.starts_with(kSessionCookie)) return std::string(cookie.substr(kSessionCookie.size()));
        start = end + 1;
    }
    return {};
}

RequestFraming::State RequestFraming::follow(std::string_view received) {
    if (state_ == State::Partial && headerLength_ == 0) state_ = readHeaders(received);
    if (state_ == State::Partial && headerLength_ > 0) {
        if (chunked_) {
            state_ = readChunks(received);
        } else if (received.size() - headerLength_ >= bodyLength_) {
            state_ = State::Whole;
        }
    }
    return state_;
}

RequestFraming::State RequestFraming::refuse(int status) {
    status_ = status;
    return State::Refused;
}

bool RequestFraming::linesFit(std::string_view received) {
    looked_ += received.size() - std::min(measured_, received.size());
    for (std::size_t at = received.find('\n', measured_); at != received.npos; at = received.find('\n', at + 1)) {
        if (at - lineStart_ > kLongestHeaderLine) return false;
        lineStart_ = at + 1;
    }
    measured_ = received.size();
    return received.size() - lineStart_ <= kLongestHeaderLine;
}

RequestFraming::State RequestFraming::readHeaders(std::string_view received) {
    looked_ += received.size() - std::min(searched_, received.size());
    const std::size_t end = received.find(kHeadersEnd, searched_);
    if (!linesFit(received.substr(0, end == received.npos ? received.size() : end + 2))) {
        return refuse(kHeadersTooLarge);
    }
    if (end == received.npos) {
        // The end may begin in the last bytes that have come.
        searched_ = std::max(searched_, received.size() - std::min(received.size(), kHeadersEnd.size() - 1));
        return received.size() > kLargestHeaders ? refuse(kHeadersTooLarge) : State::Partial;
    }
    if (end > kLargestHeaders) return refuse(kHeadersTooLarge);
    headerLength_ = end + kHeadersEnd.size();
    const std::string_view method = received.substr(0, received.find(' '));
    // Only the methods the game uses reach the library; it would read a body for others, and parse its parts.
    if (method != "GET" && method != "HEAD" && method != "POST") return refuse(kNotImplemented);
    std::optional<std::size_t> length;
    std::optional<std::string_view> coding;
    std::string_view requestLine = received.substr(0, received.find('\n'));
    if (requestLine.ends_with('\r')) requestLine.remove_suffix(1);
    if (std::ranges::any_of(requestLine, isControl)) return refuse(kBadRequest);
    // Lines are cut at each line feed, as the library cuts them, so that no header it reads is hidden from here.
    for (std::size_t line = received.find('\n') + 1; line < end + 2;) {
        const std::size_t lineEnd = received.find('\n', line);
        std::string_view header = received.substr(line, lineEnd - line);
        if (header.ends_with('\r')) header.remove_suffix(1);
        line = lineEnd + 1;
        // An empty line here would end the headers for the library, before the gate's end.
        if (!isHeaderLine(header)) return refuse(kBadRequest);
        const std::size_t colon = header.find(':');
        const std::string_view key = header.substr(0, colon);
        const std::string_view value = trimmed(header.substr(colon + 1));
        if (sameWord(key, "content-length")) {
            std::size_t number = 0;
            const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            if (error == std::errc::result_out_of_range) return refuse(kTooLarge);
            if (error != std::errc() || stop != value.data() + value.size()) return refuse(kBadRequest);
            // Two that disagree leave the body's end to whoever reads it, as a smuggled request would wish.
            if (length && *length != number) return refuse(kBadRequest);
            length = number;
        } else if (sameWord(key, "transfer-encoding")) {
            if (coding) return refuse(kBadRequest);
            coding = value;
        } else if (sameWord(key, "expect")) {
            expectsContinue_ = sameWord(value, "100-continue");
        } else if (sameWord(key, "content-encoding")) {
            // The game sends its forms plain; the library would inflate a compressed one.
            if (!sameWord(value, "identity")) return refuse(kUnsupportedType);
        } else if (sameWord(key, "content-type")) {
            // A form is read as one, never in parts.
            if (sameWord(value.substr(0, std::min<std::size_t>(value.size(), 10)), "multipart/")) {
                return refuse(kUnsupportedType);
            }
        } else if (sameWord(key, "cookie") && session_.empty()) {
            session_ = sessionIn(value);
        } else if (sameWord(key, "origin") ||
                   sameWord(key.substr(0, std::min<std::size_t>(key.size(), 10)), "sec-fetch-")) {
            // A browser's: any page it shows could use it to reach the server on the loopback, and read the replies
            // through a name of its own that resolves there. The game's clients send neither.
            return refuse(kForbidden);
        }
    }
    if (coding) {
        // Coding names are read in either case, as HTTP has them.
        if (!sameWord(*coding, "chunked")) return refuse(kNotImplemented);
        if (length) return refuse(kBadRequest);
        chunked_ = true;
        nextChunk_ = headerLength_;
        return State::Partial;
    }
    if (!length) {
        const bool bodied = method == "POST" || method == "PUT" || method == "PATCH";
        if (bodied) return refuse(kLengthRequired);
    }
    bodyLength_ = length.value_or(0);
    return bodyLength_ > largestBody_ ? refuse(kTooLarge) : State::Partial;
}

RequestFraming::State RequestFraming::readChunks(std::string_view received) {
    for (;;) {
        const std::size_t lineEnd = received.find("\r\n", nextChunk_);
        if (lineEnd == received.npos) {
            return received.size() - nextChunk_ > kLongestChunkLine ? refuse(kBadRequest) : State::Partial;
        }
        if (inTrailers_) {
            // The trailers end with an empty line; their fields are not read.
            if (lineEnd == nextChunk_) return State::Whole;
            nextChunk_ = lineEnd + 2;
            continue;
        }
        bool tooLarge = false;
        const std::optional<std::size_t> read = chunkSize(received.substr(nextChunk_, lineEnd - nextChunk_), tooLarge);
        if (tooLarge) return refuse(kTooLarge);
        if (!read) return refuse(kBadRequest);
        const std::size_t size = *read;
        if (size > largestBody_ - chunksLength_) return refuse(kTooLarge);
        if (size == 0) {
            inTrailers_ = true;
            nextChunk_ = lineEnd + 2;
            continue;
        }
        // The data is passed over by its size, never searched, so that data that looks like the last chunk ends
        // nothing.
        const std::size_t dataEnd = lineEnd + 2 + size;
        if (received.size() < dataEnd + 2) return State::Partial;
        if (received.substr(dataEnd, 2) != "\r\n") return refuse(kBadRequest);
        chunksLength_ += size;
        nextChunk_ = dataEnd + 2;
    }
}

std::string refusalReply(int status) {
    const std::string_view reason = status == kBadRequest        ? "Bad Request"
                                    : status == kForbidden       ? "Forbidden"
                                    : status == kLengthRequired  ? "Length Required"
                                    : status == kTooLarge        ? "Content Too Large"
                                    : status == kUnsupportedType ? "Unsupported Media Type"
                                    : status == kHeadersTooLarge ? "Request Header Fields Too Large"
                                    : status == kUnavailable     ? "Service Unavailable"
                                                                 : "Not Implemented";
    // A client turned away for want of room may come back in a moment.
    const std::string_view retry = status == kUnavailable ? "Retry-After: 1\r\n" : "";
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Length: 0\r\n{}Connection: close\r\n\r\n", status, reason, retry);
}

void shapeForLibrary(std::string& received, const RequestFraming& framing) {
    const std::size_t headerLength = dropUnusedHeaders(received, framing.headerLength(), framing.chunked());
    if (framing.chunked()) joinChunks(received, headerLength);
}

} // namespace grelo::server
