#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace grelo::server {

/// A connection whose request has come in whole.
struct Arrival {
    int socket = -1;
    /// Everything read so far: the headers, and the body as far as it has come.
    std::string received;
    /// Past this, reading gives up.
    std::chrono::steady_clock::time_point due;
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
        /// From the connection's arrival to its request's last byte, and again for what a worker reads after.
        std::chrono::milliseconds deadline;
        /// The largest body; a larger one is handed on at once, to be turned down.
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

/// Where a request's headers end and how long its body is, once the headers are all there.
struct RequestShape {
    enum class State { Partial, Whole, Unreadable };
    State state = State::Partial;
    /// Of the headers with their blank line, when the state is not `Partial`.
    std::size_t headerLength = 0;
    bool expectsContinue = false;
};

RequestShape shapeOf(std::string_view received, std::size_t largestBody);

} // namespace grelo::server
