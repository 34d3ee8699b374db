#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace grelo::server {

/// A connection whose request has come in whole.
struct Arrival {
    int socket = -1;
    /// The whole request: its headers and its body.
    std::string received;
    /// What the worker wrote, which the gate sends on as fast as the client takes it.
    std::string reply;
};

/// Reads each connection's request on one thread of its own, and hands it to a worker only once its headers and body
/// are all there; the same thread sends the worker's reply on. A client that sends or reads slowly thus holds no
/// worker, and loses its connection when its deadline passes or it stops taking its reply.
class RequestGate {
public:
    using Serve = std::function<void(Arrival&)>;

    struct Limits {
        /// From the connection's arrival to its request's last byte.
        std::chrono::milliseconds deadline;
        /// The largest body; a request that announces or sends a larger one is turned down at once.
        std::size_t largestBody;
        /// How long a client may take none of its reply.
        std::chrono::milliseconds writeIdle;
        std::size_t workers;
    };

    RequestGate(const Limits& limits, Serve serve);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    /// Takes over an accepted socket; it is closed once served or given up.
    void admit(int socket);
    /// Closes every connection that waits and joins the threads. A worker still serving finishes first.
    void stop();

private:
    struct Pending;
    struct Sending;

    void watch();
    void work();
    /// Reads what has come; false when the connection is to be dropped as broken or too large.
    bool readFrom(Pending& pending);
    /// Sends what the client takes; false when the connection is done with.
    bool sendTo(Sending& sending) const;
    void wake();

    Limits limits_;
    Serve serve_;
    int wakeUp_ = -1;

    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<int> admitted_;
    std::deque<Arrival> arrived_;
    std::vector<Arrival> answered_;
    bool stopping_ = false;

    std::thread watcher_;
    std::vector<std::thread> workers_;
};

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
    /// The HTTP status that turns a refused request down.
    int status() const { return status_; }

private:
    State refuse(int status);
    State readHeaders(std::string_view received);
    State readChunks(std::string_view received);

    std::size_t largestBody_;
    State state_ = State::Partial;
    int status_ = 0;
    std::size_t headerLength_ = 0;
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

} // namespace grelo::server
