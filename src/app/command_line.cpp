#include "app/command_line.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/base/fault.h"
#include "engine/io/image.h"
#include "engine/io/parse.h"
#include "engine/io/strings.h"

namespace grelo {
namespace {

constexpr int smallestSide = 160;

Vec2 parseSize(const std::string& text) {
    std::vector<int> sides;
    for (const std::string& part : split(text, 'x')) sides.push_back(parseInt(part).value_or(0));
    const auto fits = [](int side) { return side >= smallestSide && side <= Image::maxSide; };
    if (sides.size() != 2 || !std::ranges::all_of(sides, fits)) {
        throw Fault(
            fmt::format("--size takes WxH, each from {} to {}, such as 1136x640.", smallestSide, Image::maxSide));
    }
    return Vec2(sides[0], sides[1]);
}

} // namespace

std::optional<CommandLine> CommandLine::parse(Program program, int argc, const char* const* argv) {
    const bool driver = program == Program::Driver;
    CLI::App app(driver ? "Plays a journey script against Grelo, without a window. See docs/journeys.md."
                        : "Grelo, a farming and match-making game.",
                 driver ? "grelo-drive" : "grelo");
    CommandLine line;
    std::string size = "1136x640";
    app.set_version_flag("--version", "Grelo " GRELO_VERSION);
    app.add_option("--server", line.game.server, "Play against this server, not the local one")->type_name("URL");
    app.add_option("--content-server", line.game.contentServer, "Download packages from here")->type_name("URL");
    app.add_option("--data-dir", line.game.dataDir, "Keep data, cache and pictures in this folder")->type_name("DIR");
    app.add_option("--size", size, "The size in pixels; 1136x640 unless given")->type_name("WxH");
    app.add_option("--time-zone", line.game.timeZone,
                   "The zone the local server's new world counts its days in, such as Asia/Taipei; by default the "
                   "machine's. A world keeps its zone")
        ->type_name("ZONE");
    if (driver) {
        app.add_option("--out", line.outDir, "Write screenshots into this folder")->type_name("DIR");
        app.add_option("script", line.script, "The journey; standard input unless given")->type_name("FILE");
    } else {
        app.add_flag("--fullscreen", line.fullscreen, "Fill the display");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& request) {
        app.exit(request);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        throw Fault(fmt::format("{} (--help lists the options).", error.what()));
    }
    line.game.size = parseSize(size);
    return line;
}

} // namespace grelo
