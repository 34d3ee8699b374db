#include "game/board/common/open_thread.h"

namespace grelo {

void openThread(BBSScreen& base, BBSScene from, int topic, int genre, bool refresh) {
    (void)base;
    (void)from;
    (void)topic;
    (void)genre;
    (void)refresh;
    BBSScreen::notBuilt();
}

void openFixedPhrase(BBSScreen& base, BBSScene from) {
    (void)base;
    (void)from;
    BBSScreen::notBuilt();
}

} // namespace grelo
