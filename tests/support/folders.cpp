/*
 * Joins the two directories given as build macros into the paths that tests use; none of the
 * folders is created here.
 */
#include "support/folders.h"

namespace grelo {

std::filesystem::path journeysFolder() {
    return GRELO_TESTS_DIR "/journeys";
}

std::filesystem::path projectFolder() {
    return std::filesystem::path(GRELO_TESTS_DIR).parent_path();
}

std::filesystem::path bakedContentFolder() {
    return GRELO_BUILD_DIR "/content";
}

std::filesystem::path shotsFolder() {
    return GRELO_BUILD_DIR "/shots";
}

} // namespace grelo
