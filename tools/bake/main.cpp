/*
 * Runs the baker from the command line: it fills the content folder and, if asked, draws a contact
 * sheet as well. The folders get defaults from the place of the program, which the options may
 * then replace. Errors gather in one report, which is printed at the end and decides the exit
 * status.
 */
#include <CLI/CLI.hpp>

#include "bake/bake.h"
#include "bake/sheets.h"

using namespace grelo::bake;

namespace {

/// The program lies in build/<preset>/bin.
Workshop usualWorkshop() {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    // For /r/build/p/bin/tool this is /r/build/p, and two levels further up, /r holds the assets.
    const fs::path build = program.parent_path().parent_path();
    return {build.parent_path().parent_path() / "assets", build / "content", build / "bake-cache",
            hashOf(readFile(program))};
}

} // namespace

int main(int argc, char** argv) {
    Workshop workshop = usualWorkshop();
    SheetRequest sheet;
    fs::path sheetFile = "sheet.png";

    CLI::App app("Makes the game's content from its sources. See docs/content.md.");
    app.add_option("--assets", workshop.assets, "The folder of sources")->check(CLI::ExistingDirectory);
    app.add_option("--content", workshop.content, "The folder to fill");
    app.add_option("--cache", workshop.cache, "Where drawings are kept between runs")->envname("GRELO_BAKE_CACHE");
    app.add_option("--sheet", sheet.pictures, "Draw a contact sheet of the matching pictures");
    app.add_option("--film", sheet.animations, "Draw a contact sheet of the matching animations");
    app.add_option("--zoom", sheet.zoom, "The sheet's magnification")->check(CLI::Range(0.1, 8.0));
    app.add_option("--out", sheetFile, "The sheet's file");
    // Returns from `main` at once on a bad option or `--help`, before anything is written.
    CLI11_PARSE(app, argc, argv);

    Report report;
    report.attempt("bake", [&] {
        if (const std::size_t written = bakeContent(workshop, report)) fmt::print("bake: {} files written\n", written);
        // Leaves only the attempt, so the errors below are still printed.
        if (sheet.pictures.empty() && sheet.animations.empty()) return;
        const Cache cache(workshop.cache, workshop.version);
        writeFile(sheetFile, drawSheet(Assets::read(workshop.assets, report), cache, sheet).toPng());
    });
    for (const std::string& error : report.errors()) fmt::print(stderr, "{}\n", error);
    return report.errors().empty() ? 0 : 1;
}
