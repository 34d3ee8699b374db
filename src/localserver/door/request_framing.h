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

/// The work of the front door's steps, each counted in the bytes it touched (looked at, compared or copied, a
/// buffer's growth included), beside the bytes received: a step whose work grows faster than the bytes shows so in
/// its count, however fast or busy the machine.
struct FramingWork {
    /// Taken from the connection.
    std::size_t received = 0;
    /// Finding where the head's lines end, and passing a body by its length.
    std::size_t ends = 0;
    /// Reading each header line, and keeping it for the library or dropping it.
    std::size_t headers = 0;
    /// Finding and reading each chunk's size line.
    std::size_t chunkSizes = 0;
    /// Taking each chunk's data, and joining it under its length for the library.
    std::size_t joined = 0;
    /// Passing over the trailers.
    std::size_t trailers = 0;

    std::size_t touched() const { return ends + headers + chunkSizes + joined + trailers; }
    FramingWork& operator+=(const FramingWork& more);
    FramingWork operator-(const FramingWork& less) const;
};

/// Follows a request as it comes in, each byte looked at once whatever pieces it comes in: where its head and body
/// end, whether its framing is one that no worker should be handed (no length, two lengths, too large, a transfer
/// coding other than chunks, lines past their bounds), and what the library is to read of it: the head without the
/// headers of features the server does not use, and the body, a body in chunks joined apart.
class RequestFraming {
public:
    enum class State { Partial, Whole, Refused };

    explicit RequestFraming(std::size_t largestBody) : largestBody_(largestBody) {}

    /// Takes in the bytes that have come since the last call. What follows a whole request is not read.
    State take(std::string_view piece);

    State state() const { return state_; }
    /// Its head, read whole, asks for an interim reply before the body.
    bool expectsContinue() const { return expectsContinue_ && headRead_; }
    /// The body comes in chunks.
    bool chunked() const { return chunked_; }
    /// The session cookie's value, once its header is in; empty without one.
    const std::string& session() const { return session_; }
    /// It asks for its connection to be kept for the next request. One that does not is closed after its reply, as
    /// a client that sends one request and reads to the end expects.
    bool asksToKeep() const { return asksToKeep_; }
    /// More came in the piece that ended it, and was not read.
    bool sentBehind() const { return sentBehind_; }
    /// The HTTP status that turns a refused request down.
    int status() const { return status_; }
    const FramingWork& work() const { return work_; }
    /// The bytes it keeps for the library.
    std::size_t held() const { return kept_.size() + joined_.size(); }

    /// Once whole, what the library reads: the head and a body by its length; for chunks, the head without its
    /// blank line, which `joinChunks` puts behind it with the body's length.
    std::string takeKept() { return std::move(kept_); }
    /// Once whole, a body that came in chunks, joined.
    std::string takeJoined() { return std::move(joined_); }

private:
    enum class Step { Leading, Head, Body, ChunkLine, ChunkData, ChunkDataEnd, Trailers, Done };

    State refuse(int status);
    State whole();
    /// Each reads from `at` on, and gives where it stopped.
    std::size_t readHeadLine(std::string_view piece, std::size_t at);
    std::size_t readBody(std::string_view piece, std::size_t at);
    std::size_t readChunkLine(std::string_view piece, std::size_t at);
    std::size_t readChunkData(std::string_view piece, std::size_t at);
    std::size_t readChunkDataEnd(std::string_view piece, std::size_t at);
    std::size_t readTrailers(std::string_view piece, std::size_t at);
    /// A whole line of the head, without its line feed.
    void headLine(std::string_view line);
    void requestLine(std::string_view line);
    void headerLine(std::string_view line);
    /// Keeps a line of the head for the library, with its line feed.
    void keep(std::string_view line);
    /// Takes back a line that came in pieces, and so was put where it would be kept, when it is not kept.
    void unkeep();
    void headEnds();
    /// A browser's request that is neither the player's own opening of a page nor that page's own loading of its
    /// files.
    bool refusesBrowser() const;
    void chunkLine(std::string_view line);

    std::size_t largestBody_;
    State state_ = State::Partial;
    Step step_ = Step::Leading;
    int status_ = 0;
    FramingWork work_;
    /// Of the chunk's size line that is still coming; bounded as the line is.
    std::string line_;
    /// Of the head's line that is still coming: its bytes so far, and where it starts in `kept_`, or npos.
    std::size_t headLineSoFar_ = 0;
    std::size_t lineAt_ = std::string_view::npos;
    /// What the library will read, and a body in chunks joined.
    std::string kept_;
    std::string joined_;
    /// The bytes of the request so far, and of its head.
    std::size_t taken_ = 0;
    std::size_t headBytes_ = 0;
    /// The head's last line ended with a carriage return, so that an empty line after it ends the head.
    bool returned_ = false;
    bool post_ = false;
    /// Its target is one of the pages that the game opens in the player's browser, or a file such a page loads.
    bool page_ = false;
    bool pageFile_ = false;
    /// What a browser said by its `Sec-Fetch-` headers: where the request comes from, how, and for what.
    bool fetched_ = false;
    unsigned char site_ = 0;
    unsigned char mode_ = 0;
    unsigned char dest_ = 0;
    bool oneOne_ = false;
    bool hasHost_ = false;
    bool hasLength_ = false;
    std::size_t length_ = 0;
    bool coded_ = false;
    bool codedInChunks_ = false;
    bool chunked_ = false;
    bool headRead_ = false;
    bool expectsContinue_ = false;
    bool asksToKeep_ = false;
    bool sentBehind_ = false;
    std::string session_;
    /// Of the body or the chunk being read, the bytes still to come; of the line feed after a chunk's data, the bytes
    /// come.
    std::size_t left_ = 0;
    std::size_t chunkEnd_ = 0;
    /// Of the trailers: the bytes of the line being passed, and of them all.
    std::size_t trailerLine_ = 0;
    std::size_t trailerBytes_ = 0;
    bool trailerReturned_ = false;
};

/// The whole reply that turns a request down with `status`, before any worker sees it.
std::string refusalReply(int status);

/// Puts a body that came in chunks behind its head (`RequestFraming::takeKept`), under its length, as the library
/// reads a request: it then reads no chunks and no trailers, which it would turn down though HTTP lets them be.
/// Counted in `work`.
void joinChunks(std::string& head, const std::string& body, FramingWork& work);

} // namespace grelo::server
