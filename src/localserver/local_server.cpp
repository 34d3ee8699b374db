#include "localserver/local_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <any>
#include <thread>
#include <utility>

#include "engine/base/log.h"
#include "localserver/dispatcher.h"
#include "localserver/door/request_gate.h"
#include "localserver/test_bench.h"

namespace grelo::server {
namespace {

constexpr const char* kHost = "127.0.0.1";
/// Names a command, so that its retries are answered and not done again.
constexpr const char* kKeyHeader = "Idempotency-Key";
constexpr std::size_t kLargestForm = 1 << 20;
constexpr std::size_t kWorkerThreads = 8;
/// Painting a figure takes a core for tens of milliseconds; two keep a few players' pictures coming and leave the
/// other cores to the commands.
constexpr std::size_t kPainterThreads = 2;
/// Files kept open besides the connections: the world, the content, the listener, the game's own in-process, and the
/// files that workers open for their replies.
constexpr rlim_t kOtherFiles = 256;
/// A hard bound of files that says none is taken for the system's usual ceiling.
constexpr rlim_t kMostFiles = 1 << 20;
/// How long a stop waits for the replies of the commands under way to be taken.
constexpr std::chrono::seconds kDrain{5};
constexpr int kOk = 200;
constexpr int kNotFound = 404;
constexpr int kTooLarge = 413;
constexpr int kUnsupportedType = 415;
constexpr int kServerError = 500;
constexpr int kUnavailable = 503;

/// As the door tells a request it has no room for: the game takes it for a failed exchange and offers to send it again.
void comeBack(httplib::Response& response) {
    response.status = kUnavailable;
    response.set_header("Retry-After", "1");
}

Fields parseForm(const std::string& body) {
    httplib::Params params;
    httplib::detail::parse_query_text(body, params);
    return {params.begin(), params.end()};
}

/// Connections accepted at once by as many threads: one, on a busy machine, takes them slower than a flood of
/// processes makes them, and the system's queue behind it fills.
constexpr std::size_t kAcceptingThreads = 2;

/// The door's listening socket on the loopback, non-blocking, and its port; -1 if the port cannot be had. Unlike the
/// library's default, it does not let a second server share the port, and its connections inherit its options.
std::pair<int, int> listenOn(int wantedPort) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0) return {-1, 0};
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(listener, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(wantedPort))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The system's widest queue of connections not yet accepted: a short one would make a burst wait a second to
    // retry.
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, SOMAXCONN) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener);
        return {-1, 0};
    }
    return {listener, ntohs(address.sin_port)};
}

bool is(const std::optional<Mishap>& mishap, Mishap::Kind kind) {
    return mishap && mishap->kind == kind;
}

/// The files that the door may hold, its connections' and their downloads' together: the process's bound of open
/// files, whose soft value is raised to the hard one at start (a shared server is asked to keep far more than the
/// system's usual soft bound), less those the server keeps for itself.
std::size_t doorFiles() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return kOtherFiles;
    if (files.rlim_cur != files.rlim_max) {
        rlimit raised = files;
        // The system takes no bound of files past its own ceiling, which an unbounded hard value stands for.
        if (raised.rlim_max == RLIM_INFINITY) raised.rlim_max = kMostFiles;
        raised.rlim_cur = raised.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) files = raised;
    }
    const rlim_t held = files.rlim_cur == RLIM_INFINITY ? kMostFiles : files.rlim_cur;
    return held > 2 * kOtherFiles ? held - kOtherFiles : kOtherFiles;
}

/// The gate's bounds of connections, of all and of one address: as asked, within the door's files; by default as
/// many as the files hold, so that room is made only once they are all taken.
std::pair<std::size_t, std::size_t> doorBounds(const ServerOptions& options, std::size_t files) {
    const std::size_t all = options.connections > 0 ? std::min(options.connections, files) : files;
    return {all, options.connectionsPerAddress > 0 ? options.connectionsPerAddress : all};
}

/// The arrival that this worker serves. The library's handlers are given only the request; the gate needs back the
/// file to send, and the dispatcher whose turn it is.
thread_local Arrival* serving = nullptr;

/// The session that the gate read, so that the queue and the command never read the cookies apart.
const std::string& servedSession() {
    static const std::string none;
    return serving == nullptr ? none : serving->session;
}

/// A picture still to be painted, as a worker of the commands' line leaves it for a painter.
struct ToPaint {
    Resource resource;
    std::optional<Mishap> mishap;
};

/// Sends a file as it lies: the library writes the headers, and the gate the file, in pieces.
void sendFile(httplib::Response& response, const Resource& resource, bool garbled, bool bodyless) {
    const int fd = open(resource.file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        if (fd >= 0) close(fd);
        response.status = kNotFound;
        return;
    }
    auto length = static_cast<std::size_t>(status.st_size);
    if (garbled) length /= 2;
    response.status = kOk;
    response.set_header("Content-Type", resource.type);
    response.set_header("Content-Length", std::to_string(length));
    SentFile file(fd, length);
    if (!bodyless && serving != nullptr) serving->file = std::move(file);
}

void send(httplib::Response& response, Resource resource, const std::optional<Mishap>& mishap, bool bodyless = false) {
    if (!resource.file.empty()) return sendFile(response, resource, is(mishap, Mishap::Kind::Garble), bodyless);
    if (is(mishap, Mishap::Kind::Garble)) resource.body.resize(resource.body.size() / 2);
    // Through a provider, because the library would spend time compressing a plain body for the loopback.
    const std::size_t size = resource.body.size();
    response.status = kOk;
    if (size == 0) return;
    // Whatever it is asked for, it gives none but the body's own bytes.
    response.set_content_provider(
        size, resource.type, [body = std::move(resource.body)](std::size_t offset, std::size_t length, auto& sink) {
            if (offset >= body.size()) return false;
            return sink.write(body.data() + offset, std::min(length, body.size() - offset));
        });
}

/// A connection whose request the gate has read whole: the library reads it from there and never waits for the
/// socket, so that no framing the gate misjudged can hold a worker.
class ArrivedStream final : public httplib::Stream {
public:
    explicit ArrivedStream(Arrival& arrival) : arrival_(arrival) {}

    bool is_readable() const override { return offset_ < arrival_.received.size(); }
    /// Also whether the client is still there, for a stalled reply that waits for it to leave.
    bool is_writable() const override {
        pollfd polled{.fd = arrival_.socket, .events = POLLIN | POLLOUT};
        if (poll(&polled, 1, 0) <= 0 || (polled.revents & POLLOUT) == 0) return false;
        char peeked = 0;
        return (polled.revents & POLLIN) == 0 || recv(arrival_.socket, &peeked, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }
    ssize_t read(char* ptr, std::size_t size) override {
        const std::size_t taken = std::min(size, arrival_.received.size() - offset_);
        std::copy_n(arrival_.received.data() + offset_, taken, ptr);
        offset_ += taken;
        return static_cast<ssize_t>(taken);
    }
    /// The gate sends it on, so that a client slow to take it holds no worker.
    ssize_t write(const char* ptr, std::size_t size) override {
        arrival_.reply.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    /// The peer's address as the gate read it, for what is bounded per address.
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = arrival_.address.empty() ? kHost : arrival_.address, port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = kHost, port = 0; }
    socket_t socket() const override { return arrival_.socket; }

private:
    Arrival& arrival_;
    std::size_t offset_ = 0;
};

/// The library's server, fed by the gate rather than reading on its workers.
class GatedServer final : public httplib::Server {
public:
    GatedServer(const ServerOptions& options, Dispatcher& dispatcher)
        : GatedServer(options, dispatcher, options.files > 0 ? std::min(options.files, doorFiles()) : doorFiles()) {}
    GatedServer(const ServerOptions& options, Dispatcher& dispatcher, std::size_t files)
        : gate_(
              {.deadline = options.requestDeadline,
               .largestBody = kLargestForm,
               .writeIdle = options.writeIdle,
               .workers = kWorkerThreads,
               .painters = kPainterThreads,
               .connections = doorBounds(options, files).first,
               .files = files,
               .connectionsPerAddress = doorBounds(options, files).second,
               .drain = kDrain,
               .heldBytes = options.requestMemory,
               .replyBytes = options.replyMemory},
              [this](Arrival& arrival) { serve(arrival); },
              [&sessions = dispatcher.sessions()](std::string_view session) { return sessions.holder(session); },
              dispatcher.turns()) {
        // As the gate keeps a connection, so its replies tell.
        set_keep_alive_timeout(kKeptIdle.count());
        set_keep_alive_max_count(kKeptRequests);
    }

    /// Accepts from `listener` until the stop, which closes it. The library writes a reply's body only while it
    /// knows of a listener, which it is told of, and never closes.
    void listen(int listener) {
        svr_sock_ = listener;
        gate_.listen(listener, kAcceptingThreads);
    }
    void stopGate() {
        gate_.stop();
        svr_sock_ = INVALID_SOCKET;
    }
    std::size_t repliesHeld() const { return gate_.repliesHeld(); }
    FramingWork framingWork() const { return gate_.framingWork(); }
    std::size_t mostReadAtOnce() const { return gate_.mostReadAtOnce(); }
    std::map<std::string, std::size_t> waiting() { return gate_.waiting(); }
    std::size_t placesHeld() const { return gate_.placesHeld(); }
    const std::shared_ptr<OwnClients>& ownClients() const { return gate_.ownClients(); }

private:
    void serve(Arrival& arrival) {
        ArrivedStream stream(arrival);
        bool closed = false;
        serving = &arrival;
        // The gate has dropped the ranges asked for; none reaches the library's own handling of them either way.
        process_request(stream, !arrival.keep, closed, [](httplib::Request& request) { request.ranges.clear(); });
        // A request that asked for its connection closed has it closed.
        arrival.keep = arrival.keep && !closed;
        serving = nullptr;
    }

    RequestGate gate_;
};

} // namespace

struct LocalServer::Parts {
    explicit Parts(const ServerOptions& options)
        : dispatcher(options), bench(dispatcher, options.time.has_value()), http(options, dispatcher) {}

    void listen(int wantedPort);
    void post(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& read);
    void get(const httplib::Request& request, httplib::Response& response);
    bool breakOff(httplib::Response& response, const std::optional<Mishap>& mishap);
    /// Hands the test bench what the request that this worker serves did.
    void noteWork(const std::string& target, bool isCommand, const std::string& session);

    Dispatcher dispatcher;
    TestBench bench;
    GatedServer http;
    std::atomic<bool> stopping = false;
    int port = 0;
};

void LocalServer::Parts::listen(int wantedPort) {
    http.set_payload_max_length(kLargestForm);
    http.Post("/vexo/", [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& read) { post(request, response, read); });
    http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { get(request, response); });

    const auto [listener, bound] = listenOn(wantedPort);
    if (listener < 0) throw std::runtime_error(fmt::format("Cannot listen on port {} of {}.", wantedPort, kHost));
    port = bound;
    http.listen(listener);
}

void LocalServer::Parts::post(const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& read) {
    std::string body;
    const auto append = [&body](const char* data, std::size_t size) {
        return body.append(data, size).size() <= kLargestForm;
    };
    // The gate turns down a form in parts before any worker sees it.
    if (request.is_multipart_form_data()) {
        response.status = kUnsupportedType;
        return;
    }
    if (!read(append)) {
        response.status = kTooLarge;
        return;
    }
    const Fields fields = parseForm(body);
    const auto api = fields.find("api");
    const std::string name = api == fields.end() ? "" : api->second;
    const auto mishap = bench.receive({name, true, fields});
    if (breakOff(response, mishap)) return;

    const std::string& session = servedSession();
    const std::string& client = serving != nullptr ? serving->client : session;
    auto [reply, issuedSession, unanswered, busy] =
        is(mishap, Mishap::Kind::Refuse)
            ? dispatcher.refuse({mishap->code}, session, client)
            : dispatcher.answer(fields, session, request.remote_addr, client, request.get_header_value(kKeyHeader));
    noteWork(name, true, session);
    if (is(mishap, Mishap::Kind::Kill)) ::kill(::getpid(), SIGKILL);
    if (unanswered || is(mishap, Mishap::Kind::Lose)) {
        breakOff(response, Mishap{.kind = Mishap::Kind::Drop});
        return;
    }
    if (busy) {
        comeBack(response);
        return;
    }
    if (mishap && !mishap->patch.empty()) reply.merge_patch(Json::parse(mishap->patch));
    if (!issuedSession.empty()) {
        response.set_header("Set-Cookie", fmt::format("{}{}; path=/", kSessionCookie, issuedSession));
    }
    std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (mishap && mishap->edit) mishap->edit(name, text);
    send(response, {"application/json", std::move(text)}, mishap);
}

void LocalServer::Parts::get(const httplib::Request& request, httplib::Response& response) {
    const bool bodyless = request.method == "HEAD";
    // The library would offer ranges on a head; the server serves none.
    if (bodyless) response.set_header("Accept-Ranges", "none");
    if (serving != nullptr && serving->forPainter.has_value()) {
        auto [resource, mishap] = std::any_cast<ToPaint>(std::exchange(serving->forPainter, {}));
        try {
            resource.body = std::exchange(resource.later, {})();
            bench.worked({.target = request.target,
                          .session = servedSession(),
                          .ahead = static_cast<std::int64_t>(serving->ahead),
                          .painting = true});
            send(response, std::move(resource), mishap, bodyless);
        } catch (const std::exception& error) {
            log::error("The local server failed: {}", error.what());
            response.status = kServerError;
        }
        return;
    }
    const Fields query(request.params.begin(), request.params.end());
    const auto mishap = bench.receive({request.target, false, query});
    if (breakOff(response, mishap)) return;
    response.status = kNotFound;
    if (is(mishap, Mishap::Kind::Refuse)) {
        response.status = mishap->code;
        return;
    }
    const std::string& session = servedSession();
    try {
        const std::string& client = serving != nullptr ? serving->client : session;
        auto resource = dispatcher.fetch(request.path, query, session, client);
        noteWork(request.target, false, session);
        if (resource && resource->later) {
            // The world has been read; the painting waits for a painter, so that no command waits for it.
            if (serving != nullptr) {
                serving->forPainter = ToPaint{std::move(*resource), mishap};
                return;
            }
            resource->body = std::exchange(resource->later, {})();
        }
        if (resource) send(response, std::move(*resource), mishap, bodyless);
    } catch (const WorldBusy& error) {
        log::warn("The world stayed busy in another process: {}", error.what());
        comeBack(response);
        Dispatcher::takeCounted();
        Form::takeParsedBytes();
    } catch (const std::exception& error) {
        log::error("The local server failed: {}", error.what());
        response.status = kServerError;
        // What a failed fetch did is not another request's.
        Dispatcher::takeCounted();
        Form::takeParsedBytes();
    }
}

void LocalServer::Parts::noteWork(const std::string& target, bool isCommand, const std::string& session) {
    const auto [steps, waited] = Dispatcher::takeCounted();
    const auto ahead = serving != nullptr ? static_cast<std::int64_t>(serving->ahead) : 0;
    bench.worked({target, isCommand, session, steps, waited, ahead, Form::takeParsedBytes()});
}

/// Drops or stalls the request by promising a body that never comes.
bool LocalServer::Parts::breakOff(httplib::Response& response, const std::optional<Mishap>& mishap) {
    const bool stalls = is(mishap, Mishap::Kind::Stall);
    if (!stalls && !is(mishap, Mishap::Kind::Drop)) return false;
    response.set_content_provider(1, "text/plain", [this, stalls](std::size_t, std::size_t, httplib::DataSink& sink) {
        if (stalls) bench.stall([&] { return !stopping && sink.is_writable(); });
        return false;
    });
    return true;
}

LocalServer::LocalServer(const ServerOptions& options) : parts_(std::make_unique<Parts>(options)) {
    parts_->listen(options.port);
}

LocalServer::~LocalServer() {
    parts_->stopping = true;
    parts_->http.stopGate();
}

int LocalServer::port() const {
    return parts_->port;
}

std::string LocalServer::url() const {
    return fmt::format("http://{}:{}", kHost, parts_->port);
}

TestControl& LocalServer::control() {
    return parts_->bench;
}

std::size_t LocalServer::repliesHeld() const {
    return parts_->http.repliesHeld();
}

FramingWork LocalServer::framingWork() const {
    return parts_->http.framingWork();
}

std::size_t LocalServer::mostReadAtOnce() const {
    return parts_->http.mostReadAtOnce();
}

std::map<std::string, std::size_t> LocalServer::waiting() {
    return parts_->http.waiting();
}

std::size_t LocalServer::placesHeld() const {
    return parts_->http.placesHeld();
}

std::shared_ptr<OwnClients> LocalServer::ownClients() const {
    return parts_->http.ownClients();
}

} // namespace grelo::server
