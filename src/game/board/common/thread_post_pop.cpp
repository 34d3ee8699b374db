#include "game/board/common/thread_post_pop.h"

#include "game/board/common/bbs_all_response.h"
#include "game/core/text.h"
#include "game/ui/messages.h"

namespace grelo {

ThreadPostPop::ThreadPostPop(BBSScreen& base)
    : Popup({.size = {0.98535f, 0.75291f}, .frame = "window_008", .depth = 5, .hidesMenu = true}), parentBase(base) {}

ThreadPostPop::~ThreadPostPop() = default;

ThreadPlate& ThreadPostPop::buildPost(const View& view, std::string_view namePrefix) {
    auto& base = view.picture(std::string(namePrefix) + "listBase", "parts_cmn_001").at(0.5f, 0.8f);
    if (const BBSAllResponse* shown = thread()) base.scaled(shown->listScale());
    plate_ = std::make_unique<ThreadPlate>(base.inside(), "");
    listBase = base;

    profileBtn = view.button("profileBtn", "button_271", bind(&ThreadPostPop::OnProfile))
                     .atPoint(base.bounds().at({0, 0}), Anchor::UpperLeft)
                     .moved(0, -8)
                     .sound("tap")
                     .hidden();
    reportBtn = view.button("reportBtn", "button_311", bind(&ThreadPostPop::OnReport)).at(0.2f, 0.4f).sound("tap");
    goodOtherBtn =
        view.button("goodOtherBtn", "button_308", bind(&ThreadPostPop::OnGoodOther)).at(0.5f, 0.4f).sound("ok");
    deleteBtn = view.button("deleteBtn", "button_310", bind(&ThreadPostPop::OnDelete)).at(0.8f, 0.4f).sound("tap");
    endBtn = view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back");
    showActions({});
    return *plate_;
}

void ThreadPostPop::showActions(const PostActions& actions) {
    profileBtn->show(actions.profile);
    goodOtherBtn->show(actions.good);
    reportBtn->show(actions.report);
    deleteBtn->show(actions.remove);
}

void ThreadPostPop::fillWriter() {
    // A writer whom the thread does not know is shown without face or marks.
    plate_->setWriter(writer_.userId != 0 ? &writer_ : nullptr, bind(&ThreadPostPop::OnTapBlacklistIcon));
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

void ThreadPostPop::openReport(BBSScene scene, int idx, const std::string& name, const std::string& time,
                               const std::string& text, BBSStateKind state) {
    (void)scene, (void)idx, (void)name, (void)time, (void)text, (void)state;
    BBSScreen::notBuilt();
}

void ThreadPostPop::openDeleteTopic(const BoardTopicInfo& topic) {
    (void)topic;
    BBSScreen::notBuilt();
}

void ThreadPostPop::openDeleteReply(const BoardTopicReplyInfo& reply) {
    (void)reply;
    BBSScreen::notBuilt();
}

void ThreadPostPop::OnTapBlacklistIcon() {
    showWarning(T::_(blacklistKey()));
}

} // namespace grelo
