/*
 * Logs each fault and also keeps it in one list, which a mutex guards so that several threads may
 * report, until takeFaults hands the list over and leaves it empty.
 */
#include "engine/base/fault.h"

#include <filesystem>
#include <mutex>

#include "engine/base/log.h"

namespace grelo {
namespace {

// A player's game never collects its faults, and a faulty step raises one every frame.
constexpr std::size_t maxKeptFaults = 100;

std::mutex faultsMutex;
std::vector<std::string> faults;

} // namespace

void reportFault(std::string_view message, std::source_location where) {
    const std::string file = std::filesystem::path(where.file_name()).filename();
    std::string line = fmt::format("{} ({}:{})", message, file, where.line());
    log::error("fault: {}", line);

    const std::lock_guard lock(faultsMutex);
    if (faults.size() == maxKeptFaults) faults.erase(faults.begin());
    faults.push_back(std::move(line));
}

void reportCurrentException(std::source_location where) {
    try {
        // Rethrows the exception being handled to learn its type; with none, the process would
        // terminate. Fault is caught before its base std::exception because it carries the place
        // that raised it.
        throw;
    } catch (const Fault& fault) {
        reportFault(fault.what(), fault.where);
    } catch (const std::exception& error) {
        reportFault(error.what(), where);
    } catch (...) {
        reportFault("unknown exception", where);
    }
}

std::vector<std::string> takeFaults() {
    const std::lock_guard lock(faultsMutex);
    return std::exchange(faults, {});
}

} // namespace grelo
