/*
 * Shows one reply in a popup, with the buttons that replyActions allows for it. openReply stores
 * the reply, its writer and the relation kind, and the handlers work from these members, not from
 * the thread's list. Reporting, deleting and listing good marks are passed on to other dialogs of
 * the parent screen, while giving a good mark is sent from here. Whether that request succeeds or
 * is refused, the popup closes and the thread is loaded again.
 */
#include "game/board/personal/bbs_reply_list_pop.h"

#include <array>

#include "engine/io/strings.h"
#include "game/board/bbs_screen.h"
#include "game/board/gains.h"
#include "game/board/personal/bbs_reply.h"
#include "game/board/post_plate.h"
#include "game/board/post_texts.h"
#include "game/board/relation_kinds.h"
#include "game/board/shared/bbs_delete.h"
#include "game/board/shared/bbs_good_pop.h"
#include "game/board/shared/bbs_report.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr int shownUnits = 32;
constexpr DeletedKeys deletedKeys{"BBSReplyListPop#514", "BBSReplyListPop#518", "BBSReplyListPop#522"};

} // namespace

BBSReplyListPop::BBSReplyListPop(BBSScreen& base)
    : Popup({.size = {0.72535f, 0.85291f}, .hidesMenu = true}), parentBase(base) {}

// The members are filled before open(), because InitView draws from them. BBSReply works out the
// kind with replyKindOf.
void BBSReplyListPop::openReply(BoardTopicReplyInfo reply, OtherUserData writer, int kind) {
    BBSInfo = std::move(reply);
    userData = std::move(writer);
    kind_ = kind;
    open();
}

void BBSReplyListPop::InitView(const View& view) {
    const bool deleted = BBSInfo.state != BBSStateKind::None;
    std::string text = deleted ? deletedText(BBSInfo.state, deletedKeys) : BBSInfo.text;
    // Counted in UTF-16 units: a text of 32 is shown whole, while one of 33 is cut to 31 and gets
    // the ending. The notice of a deleted reply is never cut.
    if (!deleted && utf16Length(text) > shownUnits)
        text = utf16Left(text, shownUnits - 1) + T::_("BBSReplyListPop#529");
    auto& plate = drawPostPlate(view, {0.5f, 0.8f},
                                {.name = userData.name,
                                 .time = BBSInfo.time,
                                 .text = text,
                                 .deleted = deleted,
                                 .goodNum = BBSInfo.goodNum,
                                 .blanks = {"BBSReplyListPop#259", "BBSReplyListPop#270", "BBSReplyListPop#281"}},
                                userData);

    // All the buttons are created and the actions decide which are shown. The two good buttons
    // share one place, which works because actions.good holds a single value: with Give only
    // goodOtherBtn appears.
    const ReplyActions actions = replyActions(kind_, BBSInfo);
    view.button("profileBtn", "button_271", bind(&BBSReplyListPop::OnProfile))
        .on(plate, 0, 0, Anchor::UpperLeft)
        .sound("tap")
        .shown(actions.profile);
    view.button("reportBtn", "button_311", bind(&BBSReplyListPop::OnReport))
        .at(0.3f, 0.3f)
        .sound("tap")
        .shown(actions.report);
    view.button("deleteBtn", "button_310", bind(&BBSReplyListPop::OnDelete))
        .at(0.7f, 0.3f)
        .sound("tap")
        .shown(actions.remove);
    view.button("goodOwnBtn", "button_309", bind(&BBSReplyListPop::OnGoodOwn))
        .at(0.5f, 0.5f)
        .sound("tap")
        .shown(actions.good == BBSGood::List);
    view.button("goodOtherBtn", "button_308", bind(&BBSReplyListPop::OnGoodOther))
        .at(0.5f, 0.5f)
        .sound("ok")
        .shown(actions.good == BBSGood::Give);
    view.button("endBtn", "button_193", bind([this] { Hide(); })).at(0.5f, 0.12f).sound("back");
}

void BBSReplyListPop::OnProfile() {
    goToProfile(BBSInfo.writeUserId);
}

// The report gets the full text held in BBSInfo, not the shortened one on the plate.
void BBSReplyListPop::OnReport() {
    Hide();
    parentBase.bbsReport->setInfo(BBSInfo.idx, BBSInfo.name, BBSInfo.time, BBSInfo.text, BBSInfo.state, BBSScene::Reply,
                                  BBSScene::Reply);
    parentBase.bbsReport->open();
}

void BBSReplyListPop::OnDelete() {
    Hide();
    parentBase.bbsDelete->setInfo(BBSInfo, BBSScene::Reply, BBSScene::Reply);
    parentBase.bbsDelete->open();
}

void BBSReplyListPop::OnGoodOwn() {
    // Only the node is switched off here; unlike for a report or a deletion, Hide isn't called.
    node().setActive(false);
    parentBase.bbsGoodPop->setInfo(BBSInfo.idx, BBSScene::Reply);
}

void BBSReplyListPop::OnGoodOther() {
    Command good = command("board.reply_good", {{"reply", BBSInfo.idx}});
    constexpr std::array<const char*, 8> keys{"BBSReplyListPop#1147", "BBSReplyListPop#1150", "BBSReplyListPop#1153",
                                              "BBSReplyListPop#1156", "BBSReplyListPop#1159", "BBSReplyListPop#1162",
                                              "BBSReplyListPop#1165", "BBSReplyListPop#1168"};
    // The order of the keys is the order of the refusal codes: code 1 takes keys[0] and code 8
    // takes keys[7]. A new code needs both a key in its place and a higher bound.
    for (int code = 1; code <= 8; ++code) good.refusal(code, T::_(keys[static_cast<std::size_t>(code - 1)]));
    good.otherwise(T::_("BBSReplyListPop#1171"))
        .afterRefusal(bind(&BBSReplyListPop::afterRefusal))
        .send(bind(&BBSReplyListPop::getRequestReplyGood));
}

// The thread is loaded again so that its row shows the new count. The gains go on a line of their
// own below the message, and without gains no empty line is added.
void BBSReplyListPop::getRequestReplyGood(const Json& reply) {
    const std::string gains = readGains(
        reply, {"BBSReplyListPop#1111", "BBSReplyListPop#1113", "BBSReplyListPop#1115", "BBSReplyListPop#1117"});
    Hide();
    parentBase.bbsReply->reload();
    std::string text = T::_("BBSReplyListPop#1107");
    if (!gains.empty()) text += "\n" + gains;
    parentBase.announce(std::move(text));
}

// A refusal can mean that the reply held here is out of date, so the thread is fetched anew.
void BBSReplyListPop::afterRefusal() {
    Hide();
    parentBase.bbsReply->reload();
}

} // namespace grelo
