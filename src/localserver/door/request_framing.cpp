#include "localserver/door/request_framing.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

namespace grelo::server {
namespace {

/// A line of the head with its line's end, as servers that face the open network bound it, and as the library reads
/// it: the longest that the gate passes is the longest that the library takes.
constexpr std::size_t kLongestHeaderLine = 8 * 1024;
/// The bytes of the head's end ("\r\n\r\n"), past the bound of the bytes before it.
constexpr std::size_t kHeadsEnd = 4;
/// A chunk's size with its extensions.
constexpr std::size_t kLongestChunkLine = 1024;
constexpr std::string_view kLineEnd = "\r\n";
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

/// Appends, counting the bytes copied and those that the buffer's growth moves.
void append(std::string& to, std::string_view bytes, std::size_t& count) {
    if (to.size() + bytes.size() > to.capacity()) count += to.size();
    to.append(bytes);
    count += bytes.size();
}

/// Makes room for `more` bytes, counting the bytes that the buffer's growth moves.
void makeRoom(std::string& in, std::size_t more, std::size_t& count) {
    if (in.size() + more > in.capacity()) count += in.size();
    in.reserve(in.size() + more);
}

/// Where the line going on at `at` ends, its line feed, looked for in `most` bytes at most; npos if not there. The
/// bytes looked at are counted.
std::size_t lineEnd(std::string_view piece, std::size_t at, std::size_t most, std::size_t& count) {
    const std::size_t looked = std::min(most, piece.size() - at);
    const void* found = std::memchr(piece.data() + at, '\n', looked);
    if (found == nullptr) {
        count += looked;
        return std::string_view::npos;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - piece.data());
    count += end + 1 - at;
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

/// A Host that names the loopback as the game's clients do, with a port or without. A page that a browser shows from a
/// name of its own that resolves to the loopback is the server's own origin there, and its GETs carry neither `Origin`
/// nor `Sec-Fetch-`: only the name it sends tells it.
bool namesTheLoopback(std::string_view host) {
    for (const std::string_view name : {"127.0.0.1", "localhost", "[::1]"}) {
        if (host.size() < name.size() || !sameWord(host.substr(0, name.size()), name)) continue;
        const std::string_view port = host.substr(name.size());
        if (port.empty()) return true;
        return port.size() > 1 && port.size() <= 6 && port[0] == ':' &&
               std::ranges::all_of(port.substr(1), [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

/// Where the pages that the game opens in the player's browser are, and the pictures they show; the gacha's figures
/// among the pictures are painted on request, as costly as a portrait.
constexpr std::string_view kPages = "/vexo/html/";
constexpr std::string_view kPictures = "/vexo/image/";
constexpr std::string_view kPainted = "/vexo/image/gacha/outfit_";

/// A path that names the same file however a reader decodes it: no escapes, no dot segments, no empty ones.
bool isPlainPath(std::string_view path) {
    return path.find("/.") == path.npos && path.find("//") == path.npos && std::ranges::all_of(path, [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '/' || c == '.' || c == '-' || c == '_';
           });
}

/// What a browser's `Sec-Fetch-` header said: nothing yet, the one value of it that is read, or anything else. One
/// said twice is neither of its values, as either reader might take one.
enum Said : unsigned char { kUnsaid, kNone, kSameOrigin, kNavigate, kDocument, kOther };

void say(unsigned char& said, Said as) {
    said = said == kUnsaid ? as : kOther;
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

FramingWork& FramingWork::operator+=(const FramingWork& more) {
    received += more.received;
    ends += more.ends;
    headers += more.headers;
    chunkSizes += more.chunkSizes;
    joined += more.joined;
    trailers += more.trailers;
    return *this;
}

FramingWork FramingWork::operator-(const FramingWork& less) const {
    return {.received = received - less.received,
            .ends = ends - less.ends,
            .headers = headers - less.headers,
            .chunkSizes = chunkSizes - less.chunkSizes,
            .joined = joined - less.joined,
            .trailers = trailers - less.trailers};
}

RequestFraming::State RequestFraming::take(std::string_view piece) {
    if (state_ != State::Partial) return state_;
    // All the bytes of one request, its chunks' lines and trailers too, are bounded as a head and a body are.
    const std::size_t room = kLargestHeaders + largestBody_ - taken_;
    const std::string_view within = piece.substr(0, room);
    std::size_t at = 0;
    while (state_ == State::Partial && at < within.size()) {
        switch (step_) {
        case Step::Leading:
        case Step::Head: at = readHeadLine(within, at); break;
        case Step::Body: at = readBody(within, at); break;
        case Step::ChunkLine: at = readChunkLine(within, at); break;
        case Step::ChunkData: at = readChunkData(within, at); break;
        case Step::ChunkDataEnd: at = readChunkDataEnd(within, at); break;
        case Step::Trailers: at = readTrailers(within, at); break;
        case Step::Done: return state_;
        }
    }
    taken_ += at;
    work_.received += at;
    if (state_ == State::Whole && at < piece.size()) sentBehind_ = true;
    if (state_ == State::Partial && piece.size() > room) return refuse(kTooLarge);
    return state_;
}

RequestFraming::State RequestFraming::refuse(int status) {
    unkeep();
    status_ = status;
    step_ = Step::Done;
    state_ = State::Refused;
    return state_;
}

RequestFraming::State RequestFraming::whole() {
    step_ = Step::Done;
    state_ = State::Whole;
    return state_;
}

std::size_t RequestFraming::readHeadLine(std::string_view piece, std::size_t at) {
    // Past either bound a line ends nothing, and its bytes are not looked at any further, however they come.
    const std::size_t most = std::min(kLongestHeaderLine - headLineSoFar_, kLargestHeaders + kHeadsEnd - headBytes_);
    const std::size_t end = lineEnd(piece, at, most, work_.ends);
    if (end == std::string_view::npos) {
        const std::size_t upTo = std::min(piece.size(), at + most);
        headBytes_ += upTo - at;
        if (upTo - at == most) {
            refuse(kHeadersTooLarge);
        } else {
            // A line that comes in pieces is put where it would be kept, so that keeping it copies it no more, with
            // room for the longest, so that its pieces move it no more than a line come whole would be.
            if (headLineSoFar_ == 0) {
                lineAt_ = kept_.size();
                makeRoom(kept_, kLongestHeaderLine, work_.headers);
            }
            append(kept_, piece.substr(at, upTo - at), work_.headers);
            headLineSoFar_ += upTo - at;
        }
        return upTo;
    }
    headBytes_ += end + 1 - at;
    if (headLineSoFar_ == 0) {
        headLine(piece.substr(at, end - at));
    } else {
        append(kept_, piece.substr(at, end - at), work_.headers);
        headLineSoFar_ = 0;
        headLine(std::string_view(kept_).substr(lineAt_));
        // Not kept after all.
        unkeep();
    }
    return end + 1;
}

void RequestFraming::headLine(std::string_view line) {
    if (step_ == Step::Leading) return requestLine(line);
    // An empty line after one that ended with a carriage return ends the head, as "\r\n\r\n".
    if (line == "\r" && returned_) {
        unkeep();
        return headEnds();
    }
    headerLine(line);
}

void RequestFraming::requestLine(std::string_view line) {
    // HTTP asks a server to pass over an empty line or more before the request line.
    if (line.empty() || line == "\r") return;
    std::string_view text = line;
    if (text.ends_with('\r')) text.remove_suffix(1);
    // One pass finds the two blanks, counts the target's query marks and checks each byte; the method and the
    // version are then compared.
    work_.headers += 2 * text.size();
    std::size_t space = text.npos;
    std::size_t blank = text.npos;
    std::size_t marks = 0;
    bool control = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ' && space == text.npos) {
            space = at;
        } else if (c == ' ' && blank == text.npos) {
            blank = at;
        } else if (c == '?' && space != text.npos && blank == text.npos) {
            ++marks;
        }
        control = control || isControl(c);
    }
    const std::string_view method = text.substr(0, space);
    // Only the methods the game uses reach the library; it would read a body for others, and parse its parts.
    if (space == text.npos || (method != "GET" && method != "HEAD" && method != "POST")) {
        refuse(kNotImplemented);
        return;
    }
    // A target with one query at most and a version, one blank apart, as the game sends them, and the line's end
    // the library reads a request line to: it turns down anything else after the gate has passed it, or reads it
    // otherwise.
    const std::string_view version = blank == text.npos ? std::string_view() : text.substr(blank + 1);
    if (blank == space + 1 || (version != "HTTP/1.1" && version != "HTTP/1.0") || marks > 1 || control ||
        !line.ends_with('\r')) {
        refuse(kBadRequest);
        return;
    }
    post_ = method == "POST";
    const std::string_view target = text.substr(space + 1, blank - space - 1);
    const std::string_view path = target.substr(0, target.find('?'));
    // One more pass over the path, to tell whether it is a page's.
    work_.headers += path.size();
    const bool plain = isPlainPath(path);
    page_ = plain && path.starts_with(kPages);
    pageFile_ = page_ || (plain && path.starts_with(kPictures) && !path.starts_with(kPainted));
    oneOne_ = version == "HTTP/1.1";
    returned_ = true;
    keep(line);
    step_ = Step::Head;
}

void RequestFraming::headerLine(std::string_view line) {
    std::string_view header = line;
    returned_ = header.ends_with('\r');
    if (returned_) header.remove_suffix(1);
    // Its colon found and each byte checked; then its name and value read.
    work_.headers += 3 * header.size();
    // Lines are cut at each line feed, as the library cuts them, so that no header it reads is hidden from here. An
    // empty line cut by a bare line feed would end the headers for the library, before the gate's end.
    if (!isHeaderLine(header)) {
        refuse(kBadRequest);
        return;
    }
    const std::size_t colon = header.find(':');
    const std::string_view key = header.substr(0, colon);
    const std::string_view value = trimmed(header.substr(colon + 1));
    if (sameWord(key, "content-length")) {
        std::size_t number = 0;
        const auto [stop, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error == std::errc::result_out_of_range) {
            refuse(kTooLarge);
            return;
        }
        // Two that disagree leave the body's end to whoever reads it, as a smuggled request would wish.
        if (error != std::errc() || stop != value.data() + value.size() || (hasLength_ && length_ != number)) {
            refuse(kBadRequest);
            return;
        }
        hasLength_ = true;
        length_ = number;
    } else if (sameWord(key, "transfer-encoding")) {
        if (coded_) {
            refuse(kBadRequest);
            return;
        }
        coded_ = true;
        // Coding names are read in either case, as HTTP has them.
        codedInChunks_ = sameWord(value, "chunked");
    } else if (sameWord(key, "expect")) {
        expectsContinue_ = sameWord(value, "100-continue");
    } else if (sameWord(key, "content-encoding")) {
        // The game sends its forms plain; the library would inflate a compressed one.
        if (!sameWord(value, "identity")) {
            refuse(kUnsupportedType);
            return;
        }
    } else if (sameWord(key, "content-type")) {
        // A form is read as one, never in parts.
        if (sameWord(value.substr(0, std::min<std::size_t>(value.size(), 10)), "multipart/")) {
            refuse(kUnsupportedType);
            return;
        }
    } else if (sameWord(key, "cookie") && session_.empty()) {
        session_ = sessionIn(value);
    } else if (sameWord(key, "connection")) {
        asksToKeep_ = sameWord(value, "keep-alive");
    } else if (sameWord(key, "host")) {
        // Two would leave the name to whichever a reader takes.
        if (hasHost_) {
            refuse(kBadRequest);
            return;
        }
        hasHost_ = true;
        if (!namesTheLoopback(value)) {
            refuse(kForbidden);
            return;
        }
    } else if (sameWord(key, "origin")) {
        // A browser's: any page it shows could use it to send commands to the server on the loopback. The game's
        // clients send none, and neither does a browser's GET from the server's own page.
        refuse(kForbidden);
        return;
    } else if (sameWord(key.substr(0, std::min<std::size_t>(key.size(), 10)), "sec-fetch-")) {
        // Also a browser's, judged once the head is read.
        fetched_ = true;
        if (sameWord(key, "sec-fetch-site")) {
            say(site_, value == "none" ? kNone : value == "same-origin" ? kSameOrigin : kOther);
        } else if (sameWord(key, "sec-fetch-mode")) {
            say(mode_, value == "navigate" ? kNavigate : kOther);
        } else if (sameWord(key, "sec-fetch-dest")) {
            say(dest_, value == "document" ? kDocument : kOther);
        }
    }
    // The coding of chunks goes too: a request that keeps it is refused, and the gate joins the chunks of any other.
    if (sameWord(key, "transfer-encoding") ||
        std::ranges::any_of(kDroppedHeaders, [key](std::string_view one) { return sameWord(key, one); })) {
        return;
    }
    keep(line);
}

void RequestFraming::keep(std::string_view line) {
    if (lineAt_ == std::string_view::npos) append(kept_, line, work_.headers);
    lineAt_ = std::string_view::npos;
    append(kept_, "\n", work_.headers);
}

void RequestFraming::unkeep() {
    if (lineAt_ != std::string_view::npos) kept_.resize(lineAt_);
    lineAt_ = std::string_view::npos;
}

void RequestFraming::headEnds() {
    // HTTP/1.1 requires the name, and every client of it sends one; a request of 1.0 may come without.
    if (oneOne_ && !hasHost_) {
        refuse(kBadRequest);
        return;
    }
    if (refusesBrowser()) {
        refuse(kForbidden);
        return;
    }
    if (coded_) {
        if (!codedInChunks_) {
            refuse(kNotImplemented);
        } else if (hasLength_) {
            refuse(kBadRequest);
        } else {
            chunked_ = true;
            headRead_ = true;
            step_ = Step::ChunkLine;
        }
        return;
    }
    // Only a POST reaches here of the methods that must say their body's length.
    if (!hasLength_ && post_) {
        refuse(kLengthRequired);
        return;
    }
    if (length_ > largestBody_) {
        refuse(kTooLarge);
        return;
    }
    append(kept_, "\r\n", work_.headers);
    headRead_ = true;
    left_ = length_;
    if (left_ == 0) {
        whole();
    } else {
        step_ = Step::Body;
    }
}

bool RequestFraming::refusesBrowser() const {
    if (!fetched_) return false;
    // Any page a browser shows may send requests to the loopback, but none can make it say that the player opened
    // the address themselves (a redirect from a site says cross-site), nor that the server's own page asks: with the
    // loopback's name that page is one the server sent. Both may only read what a page shows, never send a command
    // or have a player's portrait painted.
    if (post_ || !hasHost_) return true;
    if (site_ == kNone) return !page_ || mode_ != kNavigate || dest_ != kDocument;
    return site_ != kSameOrigin || !pageFile_;
}

std::size_t RequestFraming::readBody(std::string_view piece, std::size_t at) {
    const std::size_t taken = std::min(left_, piece.size() - at);
    append(kept_, piece.substr(at, taken), work_.ends);
    left_ -= taken;
    if (left_ == 0) whole();
    return at + taken;
}

std::size_t RequestFraming::readChunkLine(std::string_view piece, std::size_t at) {
    // The size with its extensions, its carriage return and its line feed; past them nothing more is looked at.
    const std::size_t most = kLongestChunkLine + 2 - line_.size();
    const std::size_t end = lineEnd(piece, at, most, work_.chunkSizes);
    if (end == std::string_view::npos) {
        const std::size_t upTo = std::min(piece.size(), at + most);
        if (upTo - at == most) {
            refuse(kBadRequest);
        } else {
            append(line_, piece.substr(at, upTo - at), work_.chunkSizes);
        }
        return upTo;
    }
    if (line_.empty()) {
        chunkLine(piece.substr(at, end - at));
    } else {
        append(line_, piece.substr(at, end - at), work_.chunkSizes);
        chunkLine(line_);
        line_.clear();
    }
    return end + 1;
}

void RequestFraming::chunkLine(std::string_view line) {
    // A line cut by a bare line feed is read one way by one parser and another way by the next.
    if (!line.ends_with('\r')) {
        refuse(kBadRequest);
        return;
    }
    line.remove_suffix(1);
    // The extensions looked for, and the size read.
    work_.chunkSizes += 2 * line.size();
    bool tooLarge = false;
    const std::optional<std::size_t> read = chunkSize(line, tooLarge);
    if (tooLarge) {
        refuse(kTooLarge);
    } else if (!read) {
        refuse(kBadRequest);
    } else if (*read > largestBody_ - joined_.size()) {
        refuse(kTooLarge);
    } else if (*read == 0) {
        step_ = Step::Trailers;
    } else {
        // The data is passed over by its size, never searched, so that data that looks like the last chunk ends
        // nothing.
        left_ = *read;
        step_ = Step::ChunkData;
    }
}

std::size_t RequestFraming::readChunkData(std::string_view piece, std::size_t at) {
    const std::size_t taken = std::min(left_, piece.size() - at);
    append(joined_, piece.substr(at, taken), work_.joined);
    left_ -= taken;
    if (left_ == 0) {
        chunkEnd_ = 0;
        step_ = Step::ChunkDataEnd;
    }
    return at + taken;
}

std::size_t RequestFraming::readChunkDataEnd(std::string_view piece, std::size_t at) {
    ++work_.chunkSizes;
    if (piece[at] != kLineEnd[chunkEnd_]) {
        refuse(kBadRequest);
    } else if (++chunkEnd_ == kLineEnd.size()) {
        step_ = Step::ChunkLine;
    }
    return at + 1;
}

std::size_t RequestFraming::readTrailers(std::string_view piece, std::size_t at) {
    // Their fields are not read, only passed over to the empty line that ends them, within a head's bounds.
    const std::size_t most = std::min(kLongestHeaderLine - trailerLine_, kLargestHeaders - trailerBytes_);
    const std::size_t end = lineEnd(piece, at, most, work_.trailers);
    const std::size_t upTo = end == std::string_view::npos ? std::min(piece.size(), at + most) : end;
    if (upTo > at) trailerReturned_ = piece[upTo - 1] == '\r';
    trailerLine_ += upTo - at;
    trailerBytes_ += (end == std::string_view::npos ? upTo : end + 1) - at;
    if (end == std::string_view::npos) {
        if (upTo - at == most) refuse(kHeadersTooLarge);
        return upTo;
    }
    if (!trailerReturned_) {
        refuse(kBadRequest);
        return end + 1;
    }
    const bool empty = trailerLine_ == 1;
    trailerLine_ = 0;
    trailerReturned_ = false;
    if (empty) whole();
    return end + 1;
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

void joinChunks(std::string& head, const std::string& body, FramingWork& work) {
    const std::string length = fmt::format("Content-Length: {}\r\n\r\n", body.size());
    // The head moves once, as its buffer grows to hold the whole.
    work.joined += head.size() + length.size() + body.size();
    head.reserve(head.size() + length.size() + body.size());
    head += length;
    head += body;
}

} // namespace grelo::server
