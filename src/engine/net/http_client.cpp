#include "engine/net/http_client.h"

#include <algorithm>

#include <curl/curl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/fault.h"
#include "engine/io/strings.h"

namespace grelo {
namespace {

constexpr long maxRedirects = 5;
/// How long a connection waits for the next call before it is let go: less than the local server keeps one.
constexpr long keptSeconds = 20;
constexpr int firstErrorStatus = 400;
/// A reply of unknown length shows as half done after this many bytes.
constexpr float nominalLength = 256 << 10;
/// libcurl reads one buffer for each pass, so a frame makes several while data keeps coming.
constexpr int maxPassesPerFrame = 64;

HttpFailure failureOf(CURLcode result) {
    switch (result) {
    case CURLE_OK: return HttpFailure::None;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return HttpFailure::NameNotFound;
    case CURLE_COULDNT_CONNECT: return HttpFailure::Refused;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return HttpFailure::BrokenOff;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return HttpFailure::Tls;
    case CURLE_WRITE_ERROR:
    // The address was checked before sending, so only a redirect can lead to these.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING: return HttpFailure::BadReply;
    case CURLE_ABORTED_BY_CALLBACK: return HttpFailure::Aborted;
    default: return HttpFailure::Other;
    }
}

} // namespace

/// The connection pool. Transfers share it, so they may outlive the client.
class HttpConnections {
public:
    HttpConnections() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        if (!multi) throw Fault("cannot start the HTTP client");
    }
    ~HttpConnections() {
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
    HttpConnections(const HttpConnections&) = delete;
    HttpConnections& operator=(const HttpConnections&) = delete;

    /// Whether a socket became ready within the time.
    bool awaitActivity(int milliseconds) const {
        int ready = 0;
        curl_multi_wait(multi, nullptr, 0, milliseconds, &ready);
        return ready > 0;
    }

    static curl_socket_t openSocket(void* self, curlsocktype, curl_sockaddr* address) {
        const curl_socket_t socket = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        const auto& watcher = static_cast<HttpConnections*>(self)->sockets;
        if (socket != CURL_SOCKET_BAD && watcher) watcher(socket, true);
        return socket;
    }
    static int closeSocket(void* self, curl_socket_t socket) {
        const auto& watcher = static_cast<HttpConnections*>(self)->sockets;
        if (watcher) watcher(socket, false);
        return ::close(socket);
    }

    CURLM* multi = nullptr;
    int running = 0;
    std::function<void(int, bool)> sockets;
};

/// One call on the wire, and what has come back.
class HttpExchange {
public:
    HttpExchange(std::shared_ptr<HttpConnections> connections, const HttpCall& call,
                 const std::filesystem::path& extraAuthority)
        : url(call.url), connections_(std::move(connections)), maxBytes_(call.maxBytes) {
        const std::optional<Url> address = Url::parse(call.url);
        if (!address) {
            fail(HttpFailure::BadCall, "not an http or https address");
        } else if (!setHeaders(call.headers)) {
            fail(HttpFailure::BadCall, "a header holds a line break");
        } else {
            start(call, *address, extraAuthority);
        }
    }
    ~HttpExchange() { release(); }
    HttpExchange(const HttpExchange&) = delete;
    HttpExchange& operator=(const HttpExchange&) = delete;

    bool running() const { return easy_ != nullptr; }

    float progress() const {
        if (!running()) return 1;
        curl_off_t length = 0;
        curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        const auto received = static_cast<float>(body.size());
        return std::min(1.0f, received / (length > 0 ? static_cast<float>(length) : received + nominalLength));
    }

    void finish(CURLcode result) {
        long code = 0;
        const char* finalUrl = nullptr;
        curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
        curl_easy_getinfo(easy_, CURLINFO_EFFECTIVE_URL, &finalUrl);
        status = static_cast<int>(code);
        if (finalUrl) url = finalUrl;
        for (curl_header* header = nullptr; (header = curl_easy_nextheader(easy_, CURLH_HEADER, -1, header));) {
            headers.emplace_back(asciiLower(header->name), header->value);
        }
        if (result != CURLE_OK) fail(failureOf(result), curl_easy_strerror(result));
        if (status >= firstErrorStatus) fail(HttpFailure::Status, fmt::format("HTTP {}", status));
        release();
    }

    /// The first failure is the one that ended the call.
    void fail(HttpFailure kind, std::string detail) {
        if (failure != HttpFailure::None) return;
        failure = kind;
        error = std::move(detail);
    }

    void release() {
        if (!easy_) return;
        curl_multi_remove_handle(connections_->multi, easy_);
        curl_easy_cleanup(std::exchange(easy_, nullptr));
        --connections_->running;
    }

    std::string url;
    HttpFailure failure = HttpFailure::None;
    std::string error;
    std::string body;
    HttpFields headers;
    int status = 0;

private:
    bool setHeaders(const HttpFields& fields) {
        // Without this libcurl waits for the server's leave before it sends a long form.
        addHeader("Expect:");
        // The local server keeps a connection only for a client that asks.
        addHeader("Connection: keep-alive");
        for (const auto& [name, value] : fields) {
            const std::string line = name + ": " + value;
            if (line.find_first_of("\r\n") != std::string::npos) return false;
            addHeader(line);
        }
        return true;
    }

    void addHeader(const std::string& line) {
        requestHeaders_.reset(curl_slist_append(requestHeaders_.release(), line.c_str()));
    }

    void start(const HttpCall& call, const Url& address, const std::filesystem::path& extraAuthority) {
        easy_ = curl_easy_init();
        curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy_, CURLOPT_URL, call.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, maxRedirects);
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, address.scheme == "https" ? "https" : "http,https");
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, requestHeaders_.get());
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpExchange::receive);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        // The pool outlives every connection it holds, and so does its watcher.
        curl_easy_setopt(easy_, CURLOPT_OPENSOCKETFUNCTION, &HttpConnections::openSocket);
        curl_easy_setopt(easy_, CURLOPT_OPENSOCKETDATA, connections_.get());
        curl_easy_setopt(easy_, CURLOPT_CLOSESOCKETFUNCTION, &HttpConnections::closeSocket);
        curl_easy_setopt(easy_, CURLOPT_CLOSESOCKETDATA, connections_.get());
        if (address.isLoopback()) curl_easy_setopt(easy_, CURLOPT_PROXY, "");
        // The system's authorities stay trusted through libcurl's certificate folder.
        if (!extraAuthority.empty()) curl_easy_setopt(easy_, CURLOPT_CAINFO, extraAuthority.c_str());
        // A connection is kept for the next call, so that a command need not wait its turn among strangers' new
        // connections; it is let go before the server would close it, so that none is closed under a request.
        curl_easy_setopt(easy_, CURLOPT_MAXAGE_CONN, keptSeconds);
        if (call.form) {
            curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, encodeForm(*call.form).c_str());
            // libcurl sends a request again on a new connection when a kept one dies before any reply, and a post
            // must not be carried out twice: it is sent once, and broken off if that connection dies.
            curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &HttpExchange::aboutToSend);
            curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
        }
        curl_multi_add_handle(connections_->multi, easy_);
        ++connections_->running;
    }

    static int aboutToSend(void* self, char*, char*, int, int) {
        auto& exchange = *static_cast<HttpExchange*>(self);
        // A redirect's request is a new one; the same again is not.
        long redirects = 0;
        curl_easy_getinfo(exchange.easy_, CURLINFO_REDIRECT_COUNT, &redirects);
        if (exchange.sentAfter_ == redirects) {
            exchange.fail(HttpFailure::BrokenOff, "the connection broke off before the reply");
            return CURL_PREREQFUNC_ABORT;
        }
        exchange.sentAfter_ = redirects;
        return CURL_PREREQFUNC_OK;
    }

    static std::size_t receive(char* data, std::size_t, std::size_t size, void* self) {
        auto& exchange = *static_cast<HttpExchange*>(self);
        if (exchange.body.size() + size > exchange.maxBytes_) {
            exchange.fail(HttpFailure::BadReply, "the reply is too long");
            return CURL_WRITEFUNC_ERROR;
        }
        exchange.body.append(data, size);
        return size;
    }

    std::shared_ptr<HttpConnections> connections_;
    std::size_t maxBytes_;
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> requestHeaders_{nullptr, curl_slist_free_all};
    CURL* easy_ = nullptr;
    /// The redirects followed when the post last went out; none before it did.
    long sentAfter_ = -1;
};

HttpTransfer::HttpTransfer(std::unique_ptr<HttpExchange> exchange) : exchange_(std::move(exchange)) {}
HttpTransfer::HttpTransfer(HttpTransfer&&) noexcept = default;
HttpTransfer& HttpTransfer::operator=(HttpTransfer&&) noexcept = default;
HttpTransfer::~HttpTransfer() = default;

bool HttpTransfer::done() const {
    return !exchange_->running();
}
bool HttpTransfer::succeeded() const {
    return done() && error().empty();
}
const std::string& HttpTransfer::error() const {
    return exchange_->error;
}
HttpFailure HttpTransfer::failure() const {
    return exchange_->failure;
}
float HttpTransfer::progress() const {
    return exchange_->progress();
}
int HttpTransfer::status() const {
    return exchange_->status;
}
const std::string& HttpTransfer::body() const {
    return exchange_->body;
}
const std::string& HttpTransfer::url() const {
    return exchange_->url;
}

std::optional<std::string> HttpTransfer::header(std::string_view name) const {
    const std::string wanted = asciiLower(name);
    std::optional<std::string> found;
    for (const auto& [key, value] : exchange_->headers) {
        if (key == wanted) found = value;
    }
    return found;
}

void HttpTransfer::abort() {
    if (done()) return;
    exchange_->fail(HttpFailure::Aborted, "aborted");
    exchange_->release();
}

HttpClient::HttpClient() : connections_(std::make_shared<HttpConnections>()) {}

void HttpClient::watchSockets(std::function<void(int socket, bool open)> watcher) {
    connections_->sockets = std::move(watcher);
}
HttpClient::~HttpClient() = default;

HttpTransfer HttpClient::send(const HttpCall& call) {
    for (const auto& observer : observers_) observer(call);
    return HttpTransfer(std::make_unique<HttpExchange>(connections_, call, extraAuthority_));
}

void HttpClient::beginFrame() {
    if (inFlight() == 0) return;
    int remaining = 0;
    for (int pass = 0; pass < maxPassesPerFrame; ++pass) {
        curl_multi_perform(connections_->multi, &remaining);
        if (remaining == 0 || !connections_->awaitActivity(0)) break;
    }
    while (const CURLMsg* message = curl_multi_info_read(connections_->multi, &remaining)) {
        HttpExchange* exchange = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &exchange);
        exchange->finish(message->data.result);
    }
}

void HttpClient::wait(std::chrono::milliseconds limit) {
    if (inFlight() > 0) connections_->awaitActivity(static_cast<int>(limit.count()));
    beginFrame();
}

int HttpClient::inFlight() const {
    return connections_->running;
}

bool HttpClient::isReachable(std::string_view url) {
    if (const std::optional<Url> address = Url::parse(url); address && address->isLoopback()) return true;
    ifaddrs* first = nullptr;
    // When the system will not say, trying the call is the only way to know.
    if (getifaddrs(&first) != 0) return true;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(first, freeifaddrs);
    for (const ifaddrs* interface = first; interface; interface = interface->ifa_next) {
        if ((interface->ifa_flags & IFF_RUNNING) && !(interface->ifa_flags & IFF_LOOPBACK)) return true;
    }
    return false;
}

} // namespace grelo
