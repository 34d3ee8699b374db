/*
 * Runs an httplib server on a thread of its own, plain or with TLS, and answers GET and POST from
 * a table of replies. A constructor makes the server, then listen registers the handler, binds a
 * free port, builds the origin that url needs and starts the thread. The test fills the table and
 * reads the log while the server's threads use both, so one mutex guards the two.
 */
#include "support/stub_server.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <mutex>
#include <thread>

namespace grelo {
namespace {

constexpr const char* host = "127.0.0.1";

std::unique_ptr<httplib::Server> makeSecureServer(const std::filesystem::path& certificateFile) {
    constexpr long hour = 3600;
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -hour);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), hour);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(host), -1, -1, 0);
    // Issuer and subject are the same and the certificate's own key signs it, so a client that is
    // given the written file can verify the server. Signing comes last because it covers the
    // fields set above.
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    const std::unique_ptr<BIO, decltype(&BIO_free)> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free);
    PEM_write_bio_X509(file.get(), certificate.get());
    return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

} // namespace

struct StubServer::State {
    void answer(const httplib::Request& request, httplib::Response& response) {
        const std::lock_guard lock(mutex);
        // Logged before the lookup, so a request that ends in a 404 is remembered too. The path
        // carries no query: /a?x=1 is looked up as /a.
        requests.push_back({request.path, request.get_header_value("Cookie"), request.body});
        const Reply reply = replies.contains(request.path) ? replies.at(request.path) : Reply{.status = 404};
        response.status = reply.status;
        response.body = reply.body;
        response.headers.insert(reply.headers.begin(), reply.headers.end());
    }

    std::unique_ptr<httplib::Server> server;
    std::string origin;
    std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::vector<Request> requests;
    // Declared last, so it is joined first, while the server, the mutex and the table that it uses
    // still exist.
    std::jthread thread;
};

StubServer::StubServer() : state_(std::make_unique<State>()) {
    state_->server = std::make_unique<httplib::Server>();
    listen("http");
}

StubServer::StubServer(const std::filesystem::path& certificateFile) : state_(std::make_unique<State>()) {
    state_->server = makeSecureServer(certificateFile);
    listen("https");
}

StubServer::~StubServer() {
    // Makes listen_after_bind return; without it the join in the state's destructor would never
    // end.
    state_->server->stop();
}

void StubServer::listen(const std::string& scheme) {
    httplib::Server& server = *state_->server;
    const auto answer = std::bind_front(&State::answer, state_.get());
    server.Get(".*", httplib::Server::Handler(answer)).Post(".*", httplib::Server::Handler(answer));
    // One request for each connection, so that no idle connection holds up the stop.
    server.set_keep_alive_max_count(1);
    state_->origin = scheme + "://" + host + ":" + std::to_string(server.bind_to_any_port(host));
    state_->thread = std::jthread([&server] { server.listen_after_bind(); });
    // A server that is not running yet would miss its stop.
    while (!server.is_running()) std::this_thread::yield();
}

void StubServer::serve(const std::string& path, Reply reply) {
    const std::lock_guard lock(state_->mutex);
    state_->replies[path] = std::move(reply);
}

std::string StubServer::url(const std::string& path) const {
    return state_->origin + path;
}

std::vector<StubServer::Request> StubServer::requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

} // namespace grelo
