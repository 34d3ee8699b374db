#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "localserver/machine_clock_file.h"

namespace grelo::server {

/// The `grelo-server` program of this build and the library that gives it a machine clock of the test's, or empty
/// paths where either is not built.
std::filesystem::path serverProgram();
std::filesystem::path machineClockLibrary();

/// How a process finds the zone a new world counts its days in.
enum class ZoneBy { Flag, Environment };

/// `grelo-server` run as a process of its own on the world in `data`, reading `clock` as the machine's calendar and
/// boot clock, in boot number `boot` (its boot's id begins with it, so that it is the boot the server counts). Ended
/// with SIGTERM, as a machine that shuts down. On `port`, or a free one where 0.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& data, const MachineClockFile& clock, std::int64_t boot,
                  const std::string& zone, ZoneBy zoneBy, int port = 0);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    /// What it has said on its error stream.
    std::string said() const;
    /// The bytes it has read and written through the system, sockets and files alike: work, counted.
    std::int64_t bytesMoved() const;

private:
    std::filesystem::path errors_;
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace grelo::server
