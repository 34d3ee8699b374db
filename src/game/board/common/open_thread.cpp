#include "game/board/common/open_thread.h"

#include "game/board/common/bbs_all_response.h"
#include "game/board/shared/bbs_define_text.h"

namespace grelo {

void openThread(BBSScreen& base, BBSScene from, int topic, int genre, bool refresh) {
    base.bbsAllResponse->SetList(topic, genre, refresh);
    if (BBSPage* left = base.page(from); left && left != base.page(BBSScene::Response)) left->setActive(false);
}

void openFixedPhrase(BBSScreen& base, BBSScene from) {
    // The picker steps over the list, which keeps its view and its rows.
    if (BBSPage* list = base.page(from)) list->node().setActive(false);
    base.bbsDefineText->setInfo(from, -1, -1);
    base.bbsDefineText->open();
}

} // namespace grelo
