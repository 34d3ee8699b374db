/*
 * Shows one post above the buttons that act on it, and passes the player's choice on.
 * `buildButtons` must run first: until then `post_` is empty and `drawPost` returns at once.
 * `drawPost` reads the writer from `writer_`, so a subclass fills that before it draws. Reports
 * and deletions go to the screen's shared pop-ups, which are given their subject and then opened,
 * and changes to the thread are fetched anew.
 */
#include "game/board/common/thread_post_pop.h"

#include "game/board/common/bbs_all_response.h"
#include "game/board/shared/bbs_delete.h"
#include "game/board/shared/bbs_report.h"
#include "game/core/text.h"
#include "game/ui/messages.h"

namespace grelo {

ThreadPostPop::ThreadPostPop(BBSScreen& base)
    : Popup({.size = {0.98535f, 0.75291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), parentBase(base) {}

ThreadPostPop::~ThreadPostPop() = default;

void ThreadPostPop::buildButtons(const View& view) {
    // The post has a group of its own, so that `drawPost` can clear and redraw it while the
    // buttons stay.
    post_ = view.group("post");
    profileBtn = view.button("profileBtn", "button_271", bind(&ThreadPostPop::OnProfile)).sound("tap").hidden();
    reportBtn = view.button("reportBtn", "button_311", bind(&ThreadPostPop::OnReport)).at(0.2f, 0.4f).sound("tap");
    goodOtherBtn =
        view.button("goodOtherBtn", "button_308", bind(&ThreadPostPop::OnGoodOther)).at(0.5f, 0.4f).sound("ok");
    deleteBtn = view.button("deleteBtn", "button_310", bind(&ThreadPostPop::OnDelete)).at(0.8f, 0.4f).sound("tap");
    endBtn = view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
    // The four action buttons stay hidden until a post says which of them apply; the close button
    // is not touched.
    showActions({});
}

void ThreadPostPop::drawPost(const PostPlate& post, const std::string* genre, const PostActions& actions) {
    if (!post_) return;
    post_.clear();
    const ThreadPost shown = drawThreadPost(post_, {0.5f, 0.8f}, post, writer_,
                                            {.genre = genre, .onBlacklist = bind(&ThreadPostPop::OnTapBlacklistIcon)});
    // The scale is set before the profile button is placed, because that button takes its position
    // from the plate's bounds. With the thread gone, the plate keeps the size it was drawn at.
    if (const BBSAllResponse* behind = thread()) shown.plate->scaled(behind->listScale());
    listBase = shown.plate;
    // The profile button hangs below the plate's left end.
    profileBtn->atPoint(shown.plate->bounds().min(), Anchor::UpperLeft);
    showActions(actions);
}

// Each flag hides as well as shows, so a second call with fewer actions takes away the buttons
// that the first one had shown.
void ThreadPostPop::showActions(const PostActions& actions) {
    profileBtn->show(actions.profile);
    goodOtherBtn->show(actions.good);
    reportBtn->show(actions.report);
    deleteBtn->show(actions.remove);
}

BBSAllResponse* ThreadPostPop::thread() const {
    return parentBase.bbsAllResponse.get();
}

void ThreadPostPop::reloadThread() const {
    parentBase.reload(BBSScene::Response);
}

void ThreadPostPop::closeAndReload() {
    Hide();
    reloadThread();
}

void ThreadPostPop::openReport(BBSScene scene, BBSScene prev, int idx, const std::string& name, const std::string& time,
                               const std::string& text, BBSStateKind state) {
    parentBase.bbsReport->setInfo(idx, name, time, text, state, scene, prev);
    parentBase.bbsReport->open();
}

void ThreadPostPop::openDeleteTopic(const BoardTopicInfo& topic) {
    parentBase.bbsDelete->setInfo(topic, BBSScene::BBS, BBSScene::Response);
    parentBase.bbsDelete->open();
}

void ThreadPostPop::openDeleteReply(const BoardTopicReplyInfo& reply) {
    parentBase.bbsDelete->setInfo(reply, BBSScene::Reply, BBSScene::Response);
    parentBase.bbsDelete->open();
}

void ThreadPostPop::OnTapBlacklistIcon() {
    showWarning(T::_(blacklistKey()));
}

} // namespace grelo
