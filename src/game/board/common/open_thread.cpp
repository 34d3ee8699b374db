#include "game/board/common/open_thread.h"

#include "game/board/common/bbs_all_response.h"

namespace grelo {

void openThread(BBSScreen& base, BBSScene from, int topic, int genre, bool refresh) {
    if (!base.bbsAllResponse) return BBSScreen::notBuilt();
    base.bbsAllResponse->SetList(topic, genre, refresh);
    if (BBSPage* left = base.page(from); left && left != base.page(BBSScene::Response)) left->setActive(false);
}

void openFixedPhrase(BBSScreen& base, BBSScene from) {
    (void)base;
    (void)from;
    BBSScreen::notBuilt();
}

} // namespace grelo
