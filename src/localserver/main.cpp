/*
 * Turns the command line into server options, runs one server and parks the main thread until
 * SIGINT or SIGTERM. Flags overwrite preset defaults, while the content folder follows from the
 * executable's place. A failed start arrives as an exception and becomes a line on stderr and a
 * failing exit code.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>

#include "localserver/local_server.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDefaultPort = 8470;

// An empty XDG_DATA_HOME counts as unset; without HOME the path is relative to the working
// directory.
fs::path defaultDataDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / "grelo-server";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share/grelo-server";
}

void serveUntilInterrupted(const grelo::server::ServerOptions& options) {
    // Blocked before the server's threads start, so that they inherit the mask and only sigwait sees the signals.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const grelo::server::LocalServer server(options);
    fmt::print("Serving. Play with: grelo --server {}\n", server.url());
    // Piped output is buffered in full, so without this the address would stay unseen while
    // sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    // Returning destroys the server, which stops its gate before main exits.
    sigwait(&signals, &received);
}

} // namespace

int main(int argc, char** argv) {
    grelo::server::ServerOptions options{.dataDir = defaultDataDir(), .port = kDefaultPort};
    CLI::App app("Grelo's stand-in game server. It listens on 127.0.0.1 only.");
    app.add_option("--port", options.port, "Port; 0 takes a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--data-dir", options.dataDir, "Where the world is saved")->capture_default_str();
    app.add_option("--time-zone", options.timeZone,
                   "The zone a new world counts its days in, such as Asia/Taipei; by default the machine's. A world "
                   "keeps its zone");
    CLI11_PARSE(app, argc, argv);

    try {
        // For example, /opt/g/bin/grelo-server gives /opt/g/content.
        options.contentDir = fs::canonical("/proc/self/exe").parent_path().parent_path() / "content";
        serveUntilInterrupted(options);
        return EXIT_SUCCESS;
    } catch (const std::exception& error) {
        fmt::print(stderr, "grelo-server: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
