// Turns the master data's sources into the XML lists that the game carries for its tutorial, which is played before
// anything has been fetched from a server.

#include <filesystem>

#include <fmt/format.h>

#include "engine/io/files.h"
#include "engine/io/json.h"
#include "game/data/master/master_categories.h"
#include "game/data/master/master_lists.h"

namespace {

void convert(const grelo::MasterCategory& category, const std::filesystem::path& source,
             const std::filesystem::path& outFolder) {
    grelo::MasterLists data;
    if (exists(source)) category.readRows(data, grelo::Json::parse(grelo::readFile(source)), true);
    for (const auto& list : category.lists) {
        grelo::writeFile(outFolder / (list->file + ".xml"), list->toXml(data), grelo::Flush::Later);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fmt::print(stderr, "usage: tutorial-data MASTER_FOLDER OUT_FOLDER\n");
        return 2;
    }
    for (const grelo::MasterCategory& category : grelo::masterCategories()) {
        const auto source = std::filesystem::path(argv[1]) / fmt::format("{}.json", category.replyKey);
        try {
            convert(category, source, argv[2]);
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}: {}\n", source.string(), error.what());
            return 1;
        }
    }
}
