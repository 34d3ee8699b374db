#pragma once

#include "game/board/bbs_screen.h"

namespace grelo {

/// Leaves the list `from` for the thread of that topic, which fetches its first page. `refresh` tells the thread
/// that the topic has just been written.
void openThread(BBSScreen& base, BBSScene from, int topic, int genre, bool refresh);

/// Steps over the list `from` for the fixed phrases, which go back to it.
void openFixedPhrase(BBSScreen& base, BBSScene from);

} // namespace grelo
