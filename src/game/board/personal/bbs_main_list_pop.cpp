/*
 * Shows one board topic in a pop-up and carries out what the player picks there. Opening fixes the
 * topic's index, its writer and the relation kind; the view is then built from them, and the kind
 * decides which buttons appear. Handlers read the topic afresh through one accessor, because the
 * board's list can be reloaded while a command is under way. Replying, marking good and watching
 * go out as server commands, and a refusal closes the pop-up and reloads the board. Reporting,
 * deleting, the list of goods and the thread are handed to other parts of the same screen.
 */
#include "game/board/personal/bbs_main_list_pop.h"

#include <array>

#include "engine/io/strings.h"
#include "game/board/gains.h"
#include "game/board/personal/bbs_main.h"
#include "game/board/personal/bbs_reply.h"
#include "game/board/post_plate.h"
#include "game/board/post_texts.h"
#include "game/board/relation_kinds.h"
#include "game/board/shared/bbs_delete.h"
#include "game/board/shared/bbs_good_pop.h"
#include "game/board/shared/bbs_report.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

// Enforced through the keyboard's rules alone: takeReply sends what it receives without measuring
// it.
constexpr int replyUnits = 32;
constexpr DeletedKeys deletedKeys{"BBSMainListPop#617", "BBSMainListPop#618", "BBSMainListPop#619"};
constexpr TextErrorKeys textErrorKeys{"BBSMainListPop#1242", "BBSMainListPop#1245", "BBSMainListPop#1248"};

} // namespace

BBSMainListPop::BBSMainListPop(BBSScreen& base)
    : Popup({.size = {0.72535f, 0.85291f}, .hidesMenu = true}), parentBase(base) {}

// Everything the view reads has to be in place before open(): InitView and setButtons use the
// index, the writer and the kind. Clearing tempComment means a draft kept for one topic is not
// offered under another.
void BBSMainListPop::openTopic(int index, OtherUserData writer, int kind) {
    index_ = index;
    userData = std::move(writer);
    kind_ = kind;
    tempComment.clear();
    // The copy of an earlier opening must not stand in for this one.
    copy_ = {};
    // With the copy just reset, the accessor takes whatever row stands at the index, and that row
    // becomes the reference for later comparisons. An index outside the list leaves the copy
    // blank.
    copy_ = topic();
    open();
}

// Chooses between the live row and the copy by comparing idx, since a position alone says nothing
// once the list has changed. Opened at index 3 on idx 57, it returns the row while row 3 still has
// idx 57; if a reload puts idx 60 there, or leaves just two rows, it returns the copy. It must
// return a reference, because getRequestWatch compares addresses to learn which one it got.
const BoardTopicListInfo& BBSMainListPop::topic() const {
    if (index_ < 0) return copy_;
    const auto& list = parentBase.bbsMain->BBSInfoList;
    if (index_ >= static_cast<int>(list.size())) return copy_;
    const BoardTopicListInfo& shared = list[static_cast<std::size_t>(index_)];
    return shared.idx == copy_.idx || copy_.idx == 0 ? shared : copy_;
}

void BBSMainListPop::InitView(const View& view) {
    const BoardTopicListInfo& shown = topic();
    // Any state but None counts as deleted, and the notice for that state then takes the place of
    // the topic's own text.
    const bool deleted = shown.state != BBSStateKind::None;
    const std::string text = deleted ? deletedText(shown.state, deletedKeys) : shown.text;
    auto& plate = drawPostPlate(view, {0.5f, 0.8f},
                                {.name = userData.name,
                                 .time = shown.time,
                                 .text = text,
                                 .deleted = deleted,
                                 .replyNum = shown.replyNum,
                                 .goodNum = shown.goodNum,
                                 .blanks = {"BBSMainListPop#296", "BBSMainListPop#307", "BBSMainListPop#318"}},
                                userData);

    // The buttons that depend on the relation start hidden and are switched on by setButtons at
    // the end, so a new one needs a line there too.
    profileBtn = view.button("profileBtn", "button_271", bind(&BBSMainListPop::OnProfile))
                     .on(plate, 0, 0, Anchor::UpperLeft)
                     .sound("tap")
                     .hidden();
    watchBtn = view.button("watchBtn", shown.watch == 1 ? "button_boardwatch_on" : "button_boardwatch_off",
                           bind(&BBSMainListPop::OnWatch))
                   .on(plate, 1, 0, Anchor::UpperRight)
                   .sound("ok")
                   .hidden();
    replyBtn = view.button("replyBtn", "button_306", bind(&BBSMainListPop::OnReply)).at(0.2f, 0.5f).hidden();
    replyListBtn =
        view.button("replyListBtn", "button_307", bind(&BBSMainListPop::OnReplyList)).at(0.5f, 0.5f).sound("tap");
    // This button and goodOtherBtn share one position. They cannot overlap, as each is shown for a
    // different value of the single field actions.good.
    goodOwnBtn =
        view.button("goodOwnBtn", "button_309", bind(&BBSMainListPop::OnGoodOwn)).at(0.8f, 0.5f).sound("tap").hidden();
    goodOtherBtn = view.button("goodOtherBtn", "button_308", bind(&BBSMainListPop::OnGoodOther))
                       .at(0.8f, 0.5f)
                       .sound("ok")
                       .hidden();
    reportBtn =
        view.button("reportBtn", "button_311", bind(&BBSMainListPop::OnReport)).at(0.3f, 0.3f).sound("tap").hidden();
    deleteBtn =
        view.button("deleteBtn", "button_310", bind(&BBSMainListPop::OnDelete)).at(0.7f, 0.3f).sound("tap").hidden();
    view.button("endBtn", "button_193", bind([this] { Hide(); })).at(0.5f, 0.12f).sound("back");
    // A cancelled keyboard still hands over its text, which is why takeReply has to ask
    // tookCancelled before sending.
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.maxLength = replyUnits, .keepsCancelled = true});
    setButtons();
}

void BBSMainListPop::setButtons() {
    const BoardTopicListInfo& shown = topic();
    // Kinds 0 to 8 are the known ones. For another value, such as the initial -1, the thread and
    // profile buttons stay hidden.
    const bool known = kind_ >= 0 && kind_ <= 8;
    const TopicActions actions = topicActions(kind_, shown);
    replyListBtn->show(known);
    profileBtn->show(known);
    replyBtn->show(actions.reply);
    goodOwnBtn->show(actions.good == BBSGood::List);
    goodOtherBtn->show(actions.good == BBSGood::Give);
    deleteBtn->show(actions.remove);
    reportBtn->show(actions.report);
    watchBtn->show(actions.watch);
}

void BBSMainListPop::OnProfile() {
    goToProfile(topic().userId);
}

void BBSMainListPop::OnReport() {
    Hide();
    const BoardTopicListInfo& shown = topic();
    parentBase.bbsReport->setInfo(shown.idx, shown.name, shown.time, shown.text, shown.state, BBSScene::BBS,
                                  BBSScene::BBS);
    parentBase.bbsReport->open();
}

void BBSMainListPop::OnDelete() {
    Hide();
    parentBase.bbsDelete->setInfo(topic(), BBSScene::BBS, BBSScene::BBS);
    parentBase.bbsDelete->open();
}

void BBSMainListPop::OnGoodOwn() {
    // Out of sight but open, until the list brings it back.
    node().setActive(false);
    parentBase.bbsGoodPop->setInfo(topic().idx, BBSScene::BBS);
}

// Nothing is changed on the device before the server answers. Each refusal code picks its own
// message, and other codes fall to the general one.
void BBSMainListPop::OnGoodOther() {
    command("board.topic_good", {{"topic", topic().idx}})
        .refusal(1, T::_("BBSMainListPop#1345"))
        .refusal(2, T::_("BBSMainListPop#1348"))
        .refusal(3, T::_("BBSMainListPop#1351"))
        .refusal(4, T::_("BBSMainListPop#1354"))
        .refusal(5, T::_("BBSMainListPop#1357"))
        .refusal(6, T::_("BBSMainListPop#1360"))
        .otherwise(T::_("BBSMainListPop#1363"))
        .afterRefusal(bind(&BBSMainListPop::afterRefusal))
        .send(bind(&BBSMainListPop::getRequestTopicGood));
}

void BBSMainListPop::getRequestTopicGood(const Json& reply) {
    const std::string gains =
        readGains(reply, {"BBSMainListPop#1309", "BBSMainListPop#1311", "BBSMainListPop#1313", "BBSMainListPop#1315"});
    Hide();
    // The record's goodNum is not raised here; the new count arrives with the reloaded page.
    parentBase.bbsMain->reload();
    std::string text = T::_("BBSMainListPop#1305");
    // Gains go on a second line, and without them the line break is left out as well.
    if (!gains.empty()) text += "\n" + gains;
    parentBase.announce(std::move(text));
}

void BBSMainListPop::OnReplyList() {
    Hide();
    openThread();
}

// Also reached after a reply is accepted, when the pop-up is already hidden, so it relies on the
// index, copy and writer outliving Hide(). The board is made inactive rather than closed.
void BBSMainListPop::openThread() {
    const BoardTopicListInfo& shown = topic();
    BBSMain& board = *parentBase.bbsMain;
    parentBase.bbsReply->openThread(
        {shown.idx, shown.userId, board.ouid, board.userStatus, board.isFriendFlag, userData.sex});
    board.setActive(false);
}

void BBSMainListPop::OnWatch() {
    // Decided once, before sending, and captured for the answer, so the message matches what was
    // asked even if the flag has changed in the meantime.
    const bool adding = topic().watch == 0;
    Command watch = command(adding ? "board.add_watch" : "board.remove_watch", {{"topic", topic().idx}});
    if (adding) {
        constexpr std::array<const char*, 6> keys{"BBSMainListPop#1411", "BBSMainListPop#1414", "BBSMainListPop#1417",
                                                  "BBSMainListPop#1420", "BBSMainListPop#1423", "BBSMainListPop#1426"};
        // Codes start at 1 and the array at 0: code 3 takes keys[2], "BBSMainListPop#1417".
        for (int code = 1; code <= 6; ++code) watch.refusal(code, T::_(keys[static_cast<std::size_t>(code - 1)]));
        watch.refusal(10, T::_("BBSMainListPop#1429")).otherwise(T::_("BBSMainListPop#1432"));
    } else {
        watch.refusal(1, T::_("BBSMainListPop#1482"))
            .refusal(2, T::_("BBSMainListPop#1485"))
            .refusal(11, T::_("BBSMainListPop#1488"))
            .otherwise(T::_("BBSMainListPop#1491"));
    }
    watch.afterRefusal(bind(&BBSMainListPop::afterRefusal)).send(bind([this, adding](const Json&) {
        getRequestWatch(adding);
    }));
}

void BBSMainListPop::getRequestWatch(bool added) {
    // The flag lives in the board's row, which both show.
    if (&topic() != &copy_) {
        // The index must be set before setWatchUpdate, which flips and redraws the row it names.
        // The flip happens there, so changing the flag here as well would undo it.
        parentBase.bbsMain->m_watchSelectIdx = index_;
        parentBase.bbsMain->setWatchUpdate(true);
    } else {
        // The topic's row is no longer at that index, so the board is left alone and just the copy
        // changes.
        copy_.watch = copy_.watch == 0 ? 1 : 0;
    }
    // The answer may come after the pop-up was closed; the button is then left untouched, while
    // the message still appears.
    if (isOpen()) watchBtn->changeFaces(topic().watch == 1 ? "button_boardwatch_on" : "button_boardwatch_off");
    showMessage(T::_(added ? "BBSMainListPop#1395" : "BBSMainListPop#1466", AppDefine::BBS_WATCH_NAME()));
}

void BBSMainListPop::OnReply() {
    if (keyBoard->isOpen()) return;
    // Line breaks are dropped from the draft, so "ab\ncd" is offered as "abcd".
    std::string start = replaceAll(tempComment, "\n", "");
    keyBoard->open(start, bind(&BBSMainListPop::takeReply));
}

void BBSMainListPop::takeReply(const std::string& text) {
    // An empty reply goes out as it is; the server's refusal says why. What a cancelled keyboard kept waits for the
    // next opening of the keyboard.
    tempComment = text;
    if (keyBoard->tookCancelled()) return;
    command("board.post_reply", {{"topic", topic().idx}, {"text", text}})
        .refusal(1, T::_("BBSMainListPop#1220"))
        .refusal(2, T::_("BBSMainListPop#1223"))
        .refusal(3, T::_("BBSMainListPop#1226"))
        .refusal(4, T::_("BBSMainListPop#1229"))
        .refusal(5, T::_("BBSMainListPop#1232"))
        .refusal(6, T::_("BBSMainListPop#1235"))
        .onRefusal(7, bind([this](const Json& reply) {
                       showError(textErrorMessage(reply, textErrorKeys), bind(&BBSMainListPop::afterRefusal));
                   }))
        .refusal(8, T::_("BBSMainListPop#1253"))
        .otherwise(T::_("BBSMainListPop#1256"))
        .afterRefusal(bind(&BBSMainListPop::afterRefusal))
        .send(bind(&BBSMainListPop::getRequestReplyWrite));
}

// The thread opens with no reload of the board first, so the index still leads to the topic just
// answered unless the list changed during the request.
void BBSMainListPop::getRequestReplyWrite(const Json& reply) {
    std::string text =
        readGains(reply, {"BBSMainListPop#1186", "BBSMainListPop#1188", "BBSMainListPop#1190", "BBSMainListPop#1192"});
    Hide();
    parentBase.announce(std::move(text));
    openThread();
}

// A refusal can mean that the topic shown is out of date, so the pop-up does not stay open on it
// and the board is fetched again.
void BBSMainListPop::afterRefusal() {
    Hide();
    parentBase.bbsMain->reload();
}

} // namespace grelo
