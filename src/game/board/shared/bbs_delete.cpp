/*
 * Asks before deleting a post, sends the command and tells the host how it ended. setInfo copies
 * what is needed from one of three kinds of post through take, so it has to run before open().
 * OnYes then sends the command that sceneView calls for. Success leads to getRequestDelete, which
 * swaps the question for the closing note and reports to afterDelete; a refusal leads to
 * afterRefusal, which closes the pop-up and may restart the board that prevScene points to.
 */
#include "game/board/shared/bbs_delete.h"

#include "game/board/post_texts.h"
#include "game/core/text.h"
#include "game/data/records/boards.h"
#include "game/net/command.h"

namespace grelo {
namespace {

/// The text of a post, or what says who deleted it.
std::string shownText(BBSStateKind state, const std::string& text, const DeletedKeys& keys) {
    return state == BBSStateKind::None ? text : deletedText(state, keys);
}

} // namespace

BBSDelete::BBSDelete(Host host) : Popup({.size = {0.47535f, 0.87291f}, .hidesMenu = true}), host_(std::move(host)) {}

// Works for a type with idx, name, time, state and text. The wording of a deleted post is settled
// here, so InitView needs neither the state nor the keys.
template <class Post>
void BBSDelete::take(const Post& post, const DeletedKeys& deletedKeys, bool commonTopic, BBSScene scene,
                     BBSScene prev) {
    idx_ = post.idx;
    name_ = post.name;
    time_ = post.time;
    text_ = shownText(post.state, post.text, deletedKeys);
    commonTopic_ = commonTopic;
    sceneView = scene;
    prevScene = prev;
}

void BBSDelete::setInfo(const BoardTopicListInfo& topic, BBSScene scene, BBSScene prev) {
    take(topic, {"BBSDelete#331", "BBSDelete#332", "BBSDelete#333"}, false, scene, prev);
}

void BBSDelete::setInfo(const BoardTopicReplyInfo& reply, BBSScene scene, BBSScene prev) {
    take(reply, {"BBSDelete#355", "BBSDelete#356", "BBSDelete#357"}, false, scene, prev);
}

// Scene BBS with prev Response marks a common topic and selects the explanation BBSDelete#392;
// another pair leaves BBSDelete#253.
void BBSDelete::setInfo(const BoardTopicInfo& topic, BBSScene scene, BBSScene prev) {
    take(topic, {"BBSDelete#379", "BBSDelete#380", "BBSDelete#381"},
         scene == BBSScene::BBS && prev == BBSScene::Response, scene, prev);
}

void BBSDelete::InitView(const View& view) {
    const auto heading = [&](const char* name, std::string text, float y) {
        view.text(name, std::move(text), 58).at(0.5f, y, Anchor::UpperCenter).colored(Palette::label);
    };
    heading("nameTitle", T::_("BBSDelete#194"), 0.95f);
    view.text("nameText", name_, 58).at(0.5f, 0.875f, Anchor::UpperCenter).verbatim().fitted(0.9f * view.width());
    heading("timeTitle", T::_("BBSDelete#216"), 0.8f);
    view.text("timeText", time_, 58).at(0.5f, 0.725f, Anchor::UpperCenter);
    heading("commentTitle", T::_("BBSDelete#234"), 0.65f);
    view.text("commentText", text_, 58)
        .at(0.5f, 0.575f, Anchor::UpperCenter)
        .verbatim()
        .wrapped(static_cast<float>(static_cast<int>(0.95f * view.width())));
    explainText = view.text("explainText", T::_(commonTopic_ ? "BBSDelete#392" : "BBSDelete#253"), 50)
                      .at(0.5f, 0.4f, Anchor::UpperCenter)
                      .wrapped(0.9f * view.width());
    // The closing note and the end button are built hidden, level with the question's parts, so
    // that a successful answer only has to switch visibility.
    explainText1 = view.text("explainText1", T::_("BBSDelete#261"), 54)
                       .at(0.5f, 0.4f, Anchor::UpperCenter)
                       .wrapped(0.9f * view.width())
                       .hidden();
    yesBtn = view.button("yesBtn", "button_022", bind(&BBSDelete::OnYes)).at(0.75f, 0.15f).sound("ok");
    noBtn = view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.25f, 0.15f).sound("back");
    endBtn = view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.15f).sound("back").hidden();
}

void BBSDelete::OnYes() {
    const bool topic = sceneView == BBSScene::BBS;
    // A topic is deleted under BBS and a reply under Reply; with another scene a yes sends nothing
    // and the pop-up stays as it is.
    if (!topic && sceneView != BBSScene::Reply) return;
    Command remove =
        topic ? command("board.delete_topic", {{"topic", idx_}}) : command("board.delete_reply", {{"reply", idx_}});
    if (topic) {
        remove.refusal(1, T::_("BBSDelete#581"))
            .refusal(2, T::_("BBSDelete#584"))
            .refusal(3, T::_("BBSDelete#587"))
            .otherwise(T::_("BBSDelete#590"));
    } else {
        remove.refusal(1, T::_("BBSDelete#650"))
            .refusal(2, T::_("BBSDelete#653"))
            .refusal(3, T::_("BBSDelete#656"))
            .otherwise(T::_("BBSDelete#659"));
    }
    // Success needs nothing from the reply's body, so the handler drops it.
    remove.afterRefusal(bind(&BBSDelete::afterRefusal)).send(bind([this](const Json&) { getRequestDelete(); }));
}

void BBSDelete::getRequestDelete() {
    // If the pop-up is no longer open when the answer comes, its widgets are left alone, yet the
    // host is still told that the post is gone.
    if (isOpen()) {
        yesBtn->hide();
        noBtn->hide();
        endBtn->show();
        explainText->hide();
        explainText1->show();
    }
    // The list behind loads again while the note is read.
    if (host_.afterDelete) host_.afterDelete(sceneView, prevScene);
}

void BBSDelete::afterRefusal() {
    Hide();
    // A common thread restarts as All, a personal board or its replies as Normal; from another
    // scene the pop-up merely closes.
    const bool common = prevScene == BBSScene::Response;
    const bool personal = prevScene == BBSScene::BBS || prevScene == BBSScene::Reply;
    if (!common && !personal) return;
    if (host_.restart) host_.restart(common ? BBSKind::All : BBSKind::Normal);
}

} // namespace grelo
