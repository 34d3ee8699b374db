#pragma once
// A program forked from the test's own that keeps whole requests waiting at the door, as another program on the
// machine would, until it is let go.
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace grelo::server {

/// Keeps `commands` whole requests waiting, each on a connection of its own, and holds `files` more, until it is let
/// go. It holds none of this process's files, whose server's ends would keep its connections open past their close,
/// and calls only what a child of a process of many threads may. It is a program apart, in a job of its own, or a
/// fork of the job that `group` leads: a fork of the test's that stayed in its job would be the test's program.
class WaitingProgram {
public:
    WaitingProgram(int port, int commands, std::string_view request, int files = 0, pid_t group = 0) {
        int told[2];
        EXPECT_EQ(pipe(told), 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        pid_ = fork();
        // Both ends set its job, so that it is in it before either goes on.
        setpgid(pid_ == 0 ? 0 : pid_, group);
        if (pid_ == 0) {
            dup2(told[0], STDIN_FILENO);
            close_range(STDERR_FILENO + 1, ~0U, 0);
            for (int i = 0; i < files; ++i) {
                if (dup(STDERR_FILENO) < 0) _exit(3);
            }
            for (int i = 0; i < commands; ++i) {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
                    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
                    _exit(2);
                }
            }
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(STDIN_FILENO, &byte, 1);
            _exit(0);
        }
        close(told[0]);
        go_ = told[1];
    }
    ~WaitingProgram() {
        close(go_);
        int status = 0;
        waitpid(pid_, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the waiting program ended with " << status;
    }
    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int go_ = -1;
};

} // namespace grelo::server
