#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace grelo::server {

/// The cookie that names a player's session.
constexpr std::string_view kSessionCookie = "session=";

/// The header section, as servers that face the open network bound it: no client of the game sends more than a few
/// hundred bytes.
constexpr std::size_t kLargestHeaders = 32 * 1024;
/// What turns away a client for want of room.
constexpr int kUnavailable = 503;

/// The session cookie's value in a Cookie header's text, the first if there are several; empty without one. The gate
/// and the commands both read it here, so that no crafted header is read one way for the queue and another for the
/// command.
std::string sessionIn(std::string_view cookies);

/// Follows a request as it comes in: where its headers end, whether its body has all come, and whether its framing is
/// one that no worker should be handed (no length, two lengths, too large, a transfer coding other than chunks).
class RequestFraming {
public:
    enum class State { Partial, Whole, Refused };

    explicit RequestFraming(std::size_t largestBody) : largestBody_(largestBody) {}

    /// Takes in what has come; `received` holds everything since the connection's start, of which only what is new
    /// is looked at again, so that a request sent in many small pieces costs no more than one sent whole.
    State follow(std::string_view received);

    State state() const { return state_; }
    /// Of the headers with their blank line, once they are all there.
    std::size_t headerLength() const { return headerLength_; }
    bool expectsContinue() const { return expectsContinue_; }
    /// The body comes in chunks.
    bool chunked() const { return chunked_; }
    /// The session cookie's value, once the headers are in; empty without one.
    const std::string& session() const { return session_; }
    /// The HTTP status that turns a refused request down.
    int status() const { return status_; }
    /// How many bytes the searches of the headers have looked at, counted as they went.
    std::size_t looked() const { return looked_; }

private:
    State refuse(int status);
    State readHeaders(std::string_view received);
    State readChunks(std::string_view received);
    /// Refuses a header line that is too long, as far as it has come.
    bool linesFit(std::string_view received);

    std::size_t largestBody_;
    State state_ = State::Partial;
    int status_ = 0;
    std::size_t headerLength_ = 0;
    /// Where the search for the headers' end goes on, so that what has come is searched once however it is cut.
    std::size_t searched_ = 0;
    /// Where the header line being read starts, and how far lines have been measured.
    std::size_t lineStart_ = 0;
    std::size_t measured_ = 0;
    std::size_t looked_ = 0;
    std::string session_;
    std::size_t bodyLength_ = 0;
    bool chunked_ = false;
    bool expectsContinue_ = false;
    /// Where the next chunk's size line starts, and the chunks' length so far.
    std::size_t nextChunk_ = 0;
    std::size_t chunksLength_ = 0;
    bool inTrailers_ = false;
};

/// The whole reply that turns a request down with `status`, before any worker sees it.
std::string refusalReply(int status);

/// A whole request as the library is to read it: without the headers of features the server does not use, and with
/// a body that came in chunks joined, under its length.
void shapeForLibrary(std::string& received, const RequestFraming& framing);

} // namespace grelo::server
