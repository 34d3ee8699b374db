/*
 * Runs the server program as a child process whose clock, boot id and time zone are the test's.
 * The constructor prepares arguments and environment, forks, and reads the child's output until
 * its first line names the port, so a finished object has a server to send to. The child's error
 * stream goes to a file beside the clock file, where it can be read at any time. The destructor
 * ends the child and waits for it.
 */
#include "localserver/server_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace grelo::server {

namespace fs = std::filesystem;

namespace {

// An empty path stands for a program that is not built, which callers test with empty().
fs::path ifBuilt(const char* path) {
    return fs::exists(path) ? fs::path(path) : fs::path();
}

/// A kernel's boot id whose first 15 hex digits, which the server keeps, are `boot`.
std::string bootId(std::int64_t boot) {
    // The 15 and 17 hex digits make the 32 of a UUID, cut 8-4-4-4-12. Boot 1 gives
    // 00000000-0000-0010-0000-000000005eed. `boot` must be from 0 to below 2^60, or the first part
    // outgrows its 15 digits and shifts the rest.
    const std::string digits = fmt::format("{:015x}{:017x}", boot, 0x5eed);
    return fmt::format("{}-{}-{}-{}-{}", digits.substr(0, 8), digits.substr(8, 4), digits.substr(12, 4),
                       digits.substr(16, 4), digits.substr(20));
}

} // namespace

fs::path serverProgram() {
    return ifBuilt(GRELO_SERVER_PROGRAM);
}

fs::path machineClockLibrary() {
    return ifBuilt(GRELO_MACHINE_CLOCK_LIBRARY);
}

ServerProcess::ServerProcess(const fs::path& data, const MachineClockFile& clock, std::int64_t boot,
                             const std::string& zone, ZoneBy zoneBy, int port)
    : errors_(clock.path().string() + ".said") {
    const fs::path program = serverProgram(), library = machineClockLibrary();
    if (program.empty() || library.empty()) throw std::runtime_error("grelo-server or its clock library is not built");
    const fs::path idFile = clock.path().string() + ".boot_id";
    std::ofstream(idFile) << bootId(boot) << '\n';
    std::vector<std::string> words = {program.string(), "--port", std::to_string(port), "--data-dir", data.string()};
    if (zoneBy == ZoneBy::Flag) words.insert(words.end(), {"--time-zone", zone});
    std::vector<std::string> environment;
    for (char** each = environ; *each != nullptr; ++each) {
        const std::string_view entry = *each;
        // The test's own values are left out, as a lookup that stops at the first match would find
        // them before those added below.
        if (!entry.starts_with("TZ=") && !entry.starts_with("LD_PRELOAD=")) environment.emplace_back(entry);
    }
    environment.push_back("LD_PRELOAD=" + library.string());
    environment.push_back("GRELO_MACHINE_CLOCK=" + clock.path().string());
    environment.push_back("GRELO_MACHINE_BOOT_ID=" + idFile.string());
    // The machine's own zone, where the world is not told one.
    environment.push_back("TZ=" + (zoneBy == ZoneBy::Environment ? zone : std::string("UTC")));
    // A sanitized server's runtime would have itself loaded first.
    environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
    // These point into the strings above, so neither vector may change from here on. All is built
    // before the fork because the child of a threaded process should not allocate memory.
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    for (std::string& entry : environment) envp.push_back(entry.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    int out[2];
    // Both ends close at the exec, but the copy that dup2 makes does not inherit the flag, so the
    // child's standard output stays open.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        // Emptied at each start, so said() tells only of this run. If it cannot be opened, the
        // test's own error stream stays in use.
        const int errors = ::open(errors_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errors >= 0) dup2(errors, STDERR_FILENO);
        // None of the test's sockets and worlds.
        close_range(STDERR_FILENO + 1, ~0U, 0);
        execve(argv[0], argv.data(), envp.data());
        // Reached only if execve fails. _exit leaves the exit handlers and buffered output copied
        // from the test alone.
        _exit(127);
    }
    // While the parent held this end too, a child that died would never bring the read below to
    // its end.
    close(out[1]);
    // "Serving. Play with: grelo --server http://127.0.0.1:PORT"
    std::string heard;
    std::array<char, 256> piece{};
    while (heard.find('\n') == std::string::npos) {
        // A read may bring only part of the line, so pieces are joined until a newline comes or
        // the output ends.
        const ssize_t got = ::read(out[0], piece.data(), piece.size());
        if (got <= 0) break;
        heard.append(piece.data(), static_cast<std::size_t>(got));
    }
    close(out[0]);
    const auto colon = heard.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(heard.c_str() + colon + 1);
    if (port_ <= 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error(fmt::format("grelo-server did not start: {}{}", heard, said()));
    }
}

ServerProcess::~ServerProcess() {
    // A failed fork leaves no process, and -1 would name all.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Waits until the process is gone, so that its port and world are free when a test starts
        // the next one.
        waitpid(pid_, &status, 0);
        pid_ = -1;
        // Where a history broke, what the program logged tells more.
        if (std::getenv("GRELO_SERVER_SAID") != nullptr) fmt::print(stderr, "[ended {}] {}", status, said());
    }
}

std::string ServerProcess::said() const {
    // Read anew at each call; a file that is empty or absent gives an empty text.
    std::ifstream in(errors_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::int64_t ServerProcess::bytesMoved() const {
    std::ifstream in(fmt::format("/proc/{}/io", pid_));
    std::int64_t moved = 0;
    for (std::string name; in >> name;) {
        std::int64_t value = 0;
        in >> value;
        // The file holds pairs of a name and a number; "rchar: 300" and "wchar: 200" give 500, and
        // the other pairs are passed over. It exists only while the process does, and without it
        // the sum is 0.
        if (name == "rchar:" || name == "wchar:") moved += value;
    }
    return moved;
}

} // namespace grelo::server
