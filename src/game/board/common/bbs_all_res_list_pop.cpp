/*
 * Shows one reply of a common board's thread with the actions allowed on it, and carries them out.
 * `setInfo` stores the reply, its writer and the kind, and `fill` draws from these copies, so the
 * action handlers work on the reply last set. Reporting and deleting hand over to shared pop-ups,
 * while a good is sent from here and ends in a reload of the thread.
 */
#include "game/board/common/bbs_all_res_list_pop.h"

#include "engine/io/json.h"
#include "game/board/common/bbs_all_response.h"
#include "game/board/gains.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"

namespace grelo {
namespace {

constexpr DeletedKeys deletedKeys{"BBSAllResListPop#473", "BBSAllResListPop#474", "BBSAllResListPop#475"};
constexpr GainKeys goodGains{"BBSAllResListPop#796", "BBSAllResListPop#798", "BBSAllResListPop#800",
                             "BBSAllResListPop#802"};

} // namespace

BBSAllResListPop::BBSAllResListPop(BBSScreen& base) : ThreadPostPop(base) {}

// May come before or after opening: a closed pop-up only stores the values, and `InitView` draws
// them later.
void BBSAllResListPop::setInfo(const BoardTopicReplyInfo& reply, const OtherUserData& writer, int kind) {
    BBSInfo = reply;
    writer_ = writer;
    kind_ = kind;
    if (isOpen()) fill();
}

void BBSAllResListPop::InitView(const View& view) {
    buildButtons(view);
    fill();
}

void BBSAllResListPop::fill() {
    const PostPlate post{.name = writer_.name,
                         .time = BBSInfo.time,
                         .text = shownText(BBSInfo.state, BBSInfo.text, deletedKeys),
                         .deleted = isDeleted(BBSInfo.state),
                         .goodNum = BBSInfo.goodNum,
                         .blanks = {"BBSAllResListPop#260", "BBSAllResListPop#271", "BBSAllResListPop#282"}};
    drawPost(post, nullptr, postActions(kind_, BBSInfo.state, BBSInfo.good));
}

void BBSAllResListPop::OnProfile() {
    goToProfile(BBSInfo.writeUserId);
}

// The first scene names the kind of post, a reply, and the second the screen to go back to. The
// stored text is passed, not the wording `fill` shows for a deleted post.
void BBSAllResListPop::OnReport() {
    Hide();
    openReport(BBSScene::Reply, BBSScene::Response, BBSInfo.idx, BBSInfo.name, BBSInfo.time, BBSInfo.text,
               BBSInfo.state);
}

void BBSAllResListPop::OnDelete() {
    Hide();
    openDeleteReply(BBSInfo);
}

// Each known refusal has its own message, and any other code gets the last one. After a refusal
// the pop-up closes and reloads as well, so the thread shows the current state.
void BBSAllResListPop::OnGoodOther() {
    command("board.reply_good", {{"reply", BBSInfo.idx}})
        .refusal(1, T::_("BBSAllResListPop#832"))
        .refusal(2, T::_("BBSAllResListPop#835"))
        .refusal(3, T::_("BBSAllResListPop#838"))
        .refusal(4, T::_("BBSAllResListPop#841"))
        .refusal(5, T::_("BBSAllResListPop#844"))
        .refusal(6, T::_("BBSAllResListPop#847"))
        .refusal(7, T::_("BBSAllResListPop#850"))
        .refusal(8, T::_("BBSAllResListPop#853"))
        .otherwise(T::_("BBSAllResListPop#856"))
        .afterRefusal(bind(&BBSAllResListPop::closeAndReload))
        .send(bind(&BBSAllResListPop::getRequestReplyGood));
}

void BBSAllResListPop::getRequestReplyGood(const Json& reply) {
    const std::string gains = readGains(reply, goodGains);
    // The pop-up closes before the announcement, which belongs to the scene and not to this
    // pop-up.
    closeAndReload();
    std::string message = T::_("BBSAllResListPop#792");
    // Gains go on a line of their own; without any, the message stays a single line.
    if (!gains.empty()) message += "\n" + gains;
    parentBase.announce(std::move(message));
}

} // namespace grelo
