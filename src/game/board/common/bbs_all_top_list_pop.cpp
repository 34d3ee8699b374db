/*
 * Shows the open thread's topic enlarged and carries out the player's choice on it: profile,
 * report, deletion, a good or the watch mark. It keeps the topic's index and not its record, and
 * `topic()` fetches the record from the thread at each use, giving null once the thread holds
 * another topic. A good is followed by closing and reloading, so the new count comes from the
 * server. A change of the watch mark is written into the thread's record instead, and the pop-up
 * stays open.
 */
#include "game/board/common/bbs_all_top_list_pop.h"

#include "engine/io/json.h"
#include "game/board/common/bbs_all_response.h"
#include "game/board/gains.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr DeletedKeys deletedKeys{"BBSAllTopListPop#577", "BBSAllTopListPop#578", "BBSAllTopListPop#579"};
constexpr GainKeys goodGains{"BBSAllTopListPop#928", "BBSAllTopListPop#930", "BBSAllTopListPop#932",
                             "BBSAllTopListPop#934"};

} // namespace

BBSAllTopListPop::BBSAllTopListPop(BBSScreen& base) : ThreadPostPop(base) {}

// The index is taken before `fill`, which finds its topic by it. While the pop-up is closed
// nothing is drawn, as `InitView` fills it on opening.
void BBSAllTopListPop::setInfo(const OtherUserData& writer, int kind) {
    writer_ = writer;
    kind_ = kind;
    const BBSAllResponse* shown = thread();
    topicIdx_ = shown ? shown->topic().idx : 0;
    if (isOpen()) fill();
}

// Ask again after any wait instead of keeping the pointer: a reload overwrites the record in
// place, and the thread may by then show another topic.
BoardTopicInfo* BBSAllTopListPop::topic() const {
    BBSAllResponse* shown = thread();
    if (!shown || shown->topic().idx != topicIdx_) return nullptr;
    return &shown->topicRecord();
}

void BBSAllTopListPop::InitView(const View& view) {
    buildButtons(view);
    // The watch button answers a tap only: it shows no pressed face.
    watchBtn = view.faces("watchBtn", {"button_boardwatch_off_0", "button_boardwatch_off_1"})
                   .blocking()
                   .onTap(bind(&BBSAllTopListPop::OnWatch))
                   .sound("ok");
    fill();
}

void BBSAllTopListPop::fill() {
    const BoardTopicInfo* shown = topic();
    // Leaves the plate alone before the watch button is built, or when the thread has moved on to
    // another topic.
    if (!watchBtn || !shown) return;
    const PostPlate post{.name = writer_.name,
                         .time = shown->time,
                         .text = shownText(shown->state, shown->text, deletedKeys),
                         .deleted = isDeleted(shown->state),
                         .replyNum = shown->replyNum,
                         .goodNum = shown->goodNum,
                         .blanks = {"BBSAllTopListPop#283", "BBSAllTopListPop#294", "BBSAllTopListPop#305"}};
    const std::string genre = AppFunc::getGameData().getAppBBSGenre(shown->genre).name;
    drawPost(post, &genre, postActions(kind_, shown->state, shown->good));
    // The watch button hangs below the plate's right end.
    const Rect plate = listBase->bounds();
    watchBtn->atPoint({plate.xMax(), plate.y}, Anchor::UpperRight);
    showWatch(shown->watch);
}

void BBSAllTopListPop::showWatch(int watch) {
    // Only 1 shows as watched; other values get the off face.
    watchBtn->changeFaces(watch == 1 ? "button_boardwatch_on" : "button_boardwatch_off");
}

void BBSAllTopListPop::OnProfile() {
    if (const BoardTopicInfo* shown = topic()) goToProfile(shown->writeUserId);
}

void BBSAllTopListPop::OnReport() {
    // Looked up before hiding. If the topic has changed meanwhile, the pop-up just closes and no
    // report opens.
    const BoardTopicInfo* shown = topic();
    Hide();
    if (!shown) return;
    openReport(BBSScene::BBS, BBSScene::BBS, shown->idx, shown->name, shown->time, shown->text, shown->state);
}

void BBSAllTopListPop::OnDelete() {
    const BoardTopicInfo* shown = topic();
    Hide();
    if (!shown) return;
    openDeleteTopic(*shown);
}

// Refusals close the pop-up and reload too, so a topic that changed on the server is shown as it
// now stands.
void BBSAllTopListPop::OnGoodOther() {
    command("board.topic_good", {{"topic", topicIdx_}})
        .refusal(1, T::_("BBSAllTopListPop#964"))
        .refusal(2, T::_("BBSAllTopListPop#967"))
        .refusal(3, T::_("BBSAllTopListPop#970"))
        .refusal(4, T::_("BBSAllTopListPop#973"))
        .refusal(5, T::_("BBSAllTopListPop#976"))
        .refusal(6, T::_("BBSAllTopListPop#979"))
        .otherwise(T::_("BBSAllTopListPop#982"))
        .afterRefusal(bind(&BBSAllTopListPop::closeAndReload))
        .send(bind(&BBSAllTopListPop::getRequestThreadGood));
}

void BBSAllTopListPop::getRequestThreadGood(const Json& reply) {
    const std::string gains = readGains(reply, goodGains);
    closeAndReload();
    std::string message = T::_("BBSAllTopListPop#924");
    // The gains, if there are some, follow the thanks on a line of their own; without them no
    // empty line is added.
    if (!gains.empty()) message += "\n" + gains;
    parentBase.announce(std::move(message));
}

void BBSAllTopListPop::OnWatch() {
    const BoardTopicInfo* shown = topic();
    if (!shown) return;
    // The mark held by the thread decides which command is sent. The two commands have their own
    // refusal codes and texts, hence two separate chains.
    const bool watched = shown->watch != 0;
    if (watched) {
        command("board.remove_watch", {{"topic", topicIdx_}})
            .refusal(1, T::_("BBSAllTopListPop#1094"))
            .refusal(2, T::_("BBSAllTopListPop#1097"))
            .refusal(11, T::_("BBSAllTopListPop#1100"))
            .otherwise(T::_("BBSAllTopListPop#1103"))
            .afterRefusal(bind(&BBSAllTopListPop::closeAndReload))
            .send(bind(&BBSAllTopListPop::getRequestWatch, false));
        return;
    }
    command("board.add_watch", {{"topic", topicIdx_}})
        .refusal(1, T::_("BBSAllTopListPop#1029"))
        .refusal(2, T::_("BBSAllTopListPop#1032"))
        .refusal(3, T::_("BBSAllTopListPop#1035"))
        .refusal(4, T::_("BBSAllTopListPop#1038"))
        .refusal(5, T::_("BBSAllTopListPop#1041"))
        .refusal(6, T::_("BBSAllTopListPop#1044"))
        .refusal(10, T::_("BBSAllTopListPop#1047"))
        .otherwise(T::_("BBSAllTopListPop#1050"))
        .afterRefusal(bind(&BBSAllTopListPop::closeAndReload))
        .send(bind(&BBSAllTopListPop::getRequestWatch, true));
}

void BBSAllTopListPop::getRequestWatch(bool added, const Json&) {
    // The thread may have changed while the request ran. In that case no mark is flipped and no
    // message is shown.
    BoardTopicInfo* shown = topic();
    if (!shown) return;
    // Flips the stored mark, 0 to 1 and other values to 0, so the thread and the next opening
    // agree with the button.
    shown->watch = shown->watch == 0 ? 1 : 0;
    showWatch(shown->watch);
    showMessage(T::_(added ? "BBSAllTopListPop#1013" : "BBSAllTopListPop#1078", AppDefine::BBS_WATCH_NAME()));
}

} // namespace grelo
