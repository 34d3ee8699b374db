#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace grelo::server {

/// The machine's readings that a preloaded server answers (machine_clock_preload.cpp), in a file both map. A reader
/// takes them whole: the writer makes `version` odd while it writes.
struct MachineClockReadings {
    std::atomic<std::uint64_t> version;
    /// Unix seconds of the calendar, and seconds of the boot clock.
    std::int64_t calendar;
    std::int64_t boot;
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

/// The test's side: the file, and what it makes the machine read.
class MachineClockFile {
public:
    explicit MachineClockFile(std::filesystem::path path) : path_(std::move(path)) {
        const int file = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file < 0 || ftruncate(file, sizeof(MachineClockReadings)) != 0)
            throw std::runtime_error("The machine's clock file cannot be made: " + path_.string());
        void* mapped = mmap(nullptr, sizeof(MachineClockReadings), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        ::close(file);
        if (mapped == MAP_FAILED) throw std::runtime_error("The machine's clock file cannot be mapped");
        readings_ = static_cast<MachineClockReadings*>(mapped);
    }
    ~MachineClockFile() {
        munmap(readings_, sizeof(MachineClockReadings));
        std::filesystem::remove(path_);
    }
    MachineClockFile(const MachineClockFile&) = delete;
    MachineClockFile& operator=(const MachineClockFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// Both clocks stand at these readings until written again.
    void set(std::int64_t calendar, std::int64_t boot) {
        readings_->version.fetch_add(1, std::memory_order_acq_rel);
        readings_->calendar = calendar;
        readings_->boot = boot;
        readings_->version.fetch_add(1, std::memory_order_release);
    }
    std::int64_t calendar() const { return readings_->calendar; }
    std::int64_t boot() const { return readings_->boot; }

private:
    std::filesystem::path path_;
    MachineClockReadings* readings_ = nullptr;
};

} // namespace grelo::server
