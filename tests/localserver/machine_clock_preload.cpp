// Preloaded into a server's process (LD_PRELOAD), this answers the machine's calendar, its boot clock and its boot's
// id from what a test writes, so that the program players run can be played on a clock gone wrong. GRELO_MACHINE_CLOCK
// names the file of readings (machine_clock_file.h); GRELO_MACHINE_BOOT_ID a file read in place of the kernel's id.
// Without them every call goes to the system as it would.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "localserver/machine_clock_file.h"

namespace {

using grelo::server::MachineClockReadings;

const MachineClockReadings* readings = nullptr;
const char* bootIdFile = nullptr;
constexpr const char* kBootIdPath = "/proc/sys/kernel/random/boot_id";

__attribute__((constructor)) void mapReadings() {
    bootIdFile = std::getenv("GRELO_MACHINE_BOOT_ID");
    const char* path = std::getenv("GRELO_MACHINE_CLOCK");
    if (path == nullptr) return;
    const int file = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC));
    if (file < 0) return;
    void* mapped = mmap(nullptr, sizeof(MachineClockReadings), PROT_READ, MAP_SHARED, file, 0);
    close(file);
    if (mapped != MAP_FAILED) readings = static_cast<const MachineClockReadings*>(mapped);
}

/// The system's own calendar, never the one answered here.
timespec systemClock() {
    timespec at{};
    syscall(SYS_clock_gettime, CLOCK_REALTIME, &at);
    return at;
}

/// The calendar or the boot clock as last written: they stand between the test's writes.
timespec read(bool calendar) {
    for (;;) {
        const std::uint64_t before = readings->version.load(std::memory_order_acquire);
        if (before % 2 != 0) continue;
        const std::int64_t seconds = calendar ? readings->calendar : readings->boot;
        std::atomic_thread_fence(std::memory_order_acquire);
        if (readings->version.load(std::memory_order_relaxed) == before) return {static_cast<time_t>(seconds), 0};
    }
}

const char* instead(const char* path) {
    return bootIdFile != nullptr && path != nullptr && std::strcmp(path, kBootIdPath) == 0 ? bootIdFile : path;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

time_t time(time_t* into) {
    const time_t now = readings != nullptr ? read(true).tv_sec : systemClock().tv_sec;
    if (into != nullptr) *into = now;
    return now;
}

int clock_gettime(clockid_t clock, timespec* at) {
    if (readings != nullptr) {
        if (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE) {
            *at = read(true);
            return 0;
        }
        if (clock == CLOCK_BOOTTIME) {
            *at = read(false);
            return 0;
        }
    }
    return static_cast<int>(syscall(SYS_clock_gettime, clock, at));
}

int gettimeofday(timeval* at, void* zone) {
    if (readings == nullptr) return static_cast<int>(syscall(SYS_gettimeofday, at, zone));
    const timespec now = read(true);
    at->tv_sec = now.tv_sec;
    at->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    return 0;
}

FILE* fopen(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    return real(instead(path), mode);
}

FILE* fopen64(const char* path, const char* mode) {
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(instead(path), mode);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, instead(path), flags, mode));
}

int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, instead(path), flags, mode));
}

int openat(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return static_cast<int>(syscall(SYS_openat, folder, instead(path), flags, mode));
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    return static_cast<int>(syscall(SYS_openat, folder, instead(path), flags, mode));
}

} // extern "C"
