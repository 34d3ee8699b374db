#pragma once

#include <sys/resource.h>

#include <csignal>

namespace grelo {

/// While it lives, no file of this process grows beyond a size: to the game and its server, the disk is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : usualHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &usual_);
        const rlimit lowered{bytes, usual_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &usual_);
        std::signal(SIGXFSZ, usualHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit usual_{};
    void (*usualHandler_)(int);
};

} // namespace grelo
