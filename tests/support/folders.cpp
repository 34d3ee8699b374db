#include "support/folders.h"

namespace grelo {

std::filesystem::path journeysFolder() {
    return GRELO_TESTS_DIR "/journeys";
}

std::filesystem::path shotsFolder() {
    return GRELO_BUILD_DIR "/shots";
}

} // namespace grelo
