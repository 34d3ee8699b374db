#include "engine/base/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace grelo::log {
namespace {

spdlog::level::level_enum toLibraryLevel(Level level) {
    constexpr std::array levels{spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    return levels[static_cast<std::size_t>(level)];
}

spdlog::logger makeLogger() {
    spdlog::logger logger("grelo", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger.set_pattern("%T.%e %^%l%$ %v");
    if (const char* level = std::getenv("GRELO_LOG")) logger.set_level(spdlog::level::from_str(level));
    return logger;
}

spdlog::logger& logger() {
    // Never destroyed: a thread or a destructor may still log while the process's statics are being torn down.
    static spdlog::logger& instance = *new spdlog::logger(makeLogger());
    return instance;
}

} // namespace

void setLevel(Level level) {
    logger().set_level(toLibraryLevel(level));
}

void write(Level level, std::string_view line) {
    logger().log(toLibraryLevel(level), line);
}

} // namespace grelo::log
