/*
 * Shows the replies to one topic as a chat list over a room, with buttons to write, yell or open a
 * single reply. A fresh load or an older page runs through load into getRequestReplyList, which
 * updates BBSInfo, BBSInfoList and bbListUser and then has setBtn and setList redraw from them.
 * Rows, their touch handlers and shownTexts share the indexes of BBSInfoList, which stay valid
 * because older replies go in at the back. Posting a reply inserts no row; it loads the thread
 * again.
 */
#include "game/board/personal/bbs_reply.h"

#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "engine/io/strings.h"
#include "game/board/gains.h"
#include "game/board/personal/bbs_main.h"
#include "game/board/personal/bbs_reply_list_pop.h"
#include "game/board/personal/bbs_reply_topic_pop.h"
#include "game/board/post_texts.h"
#include "game/board/relation_kinds.h"
#include "game/board/shared/bbs_define_text.h"
#include "game/contests/yell_confirm.h"
#include "game/contests/yell_result.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/jump.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/interior/interior_manager.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// In fractions of the design rectangle.
constexpr Vec2 scrollBGSize{0.8856f, 0.7663f};
// With the height of 0.7663 the list ends at 0.8666 of the screen, which leaves a strip above it
// for the name plate and the upper buttons.
constexpr float scrollBGBottom = 0.1003f;
// Used both for the probe that measures a reply and for the text finally drawn; if the two
// differed, the bubble would no longer fit its text.
constexpr int textFont = 46;
/// The rims of the bubbles around their text, in units: left, bottom, right, top. The tail lies in the lower corner.
constexpr float otherRim[4] = {32, 30, 22, 14};
// The wider side is the one towards the face. Both rims add the same in total: 16 + 38 or 32 + 22
// makes 54 in width, and 30 + 14 makes 44 in height.
constexpr float ownRim[4] = {16, 30, 38, 14};
// How many frames a text must be held before it is copied.
constexpr int copyFrames = 15;

constexpr DeletedKeys deletedKeys{"BBSReply#1148", "BBSReply#1149", "BBSReply#1150"};
constexpr TextErrorKeys textErrorKeys{"BBSReply#2836", "BBSReply#2839", "BBSReply#2842"};

} // namespace

BBSReply::BBSReply(BBSScreen& base) : parentBase(base) {}

// Everything of the previous thread is dropped before the page opens. The new info has to be in
// place by then, because InitView takes the owner and sex from it and load takes the topic.
void BBSReply::openThread(ThreadOpening opening) {
    info = std::move(opening);
    m_interior_dttm.clear();
    BBSInfoList.clear();
    bbListUser.clear();
    BBSInfo = {};
    openPage();
}

void BBSReply::reload() {
    // Command answers and the reply popup end up here too, and by then the page may have been
    // closed and have no list to fill.
    if (!isOpen()) return;
    loading_ = start(load(false));
}

void BBSReply::comeBack() {
    BBSPage::comeBack();
    // OnFixedPhrase switches the room's node off together with the page; this switches it on
    // again.
    if (parentBase.interiorManager) parentBase.interiorManager->node().setActive(true);
}

void BBSReply::phraseCopied() {
    tempComment.clear();
    BBSPage::phraseCopied();
}

// Gives the first record with this id, or null if the server sent none. The pointer leads into
// bbListUser, so it must not be kept across a load, which may clear or grow that vector.
const OtherUserData* BBSReply::userOf(int userId) const {
    const auto found = std::ranges::find(bbListUser, userId, &OtherUserData::userId);
    return found == bbListUser.end() ? nullptr : &*found;
}

// Combines three relations to the player: that of the board, of the topic's writer and of the
// reply's writer. The own board is tested before the friend flag. A writer without a record is
// passed as an empty one, but still with the real user id.
int BBSReply::replyKindOf(const BoardTopicReplyInfo& reply) const {
    const BBSRelation board = parentBase.isOwnBoard() ? BBSRelation::Player
                              : info.isFriendFlag     ? BBSRelation::Friend
                                                      : BBSRelation::Other;
    const OtherUserData* topicWriter = userOf(BBSInfo.writeUserId);
    const OtherUserData* replyWriter = userOf(reply.writeUserId);
    return replyKind(board, relationOf(BBSInfo.writeUserId, topicWriter ? *topicWriter : OtherUserData{}),
                     relationOf(reply.writeUserId, replyWriter ? *replyWriter : OtherUserData{}));
}

// Builds the page from info, so openThread must have filled it. The parent's interiorManager must
// exist by now, as it is used here without a test.
void BBSReply::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    // The board's kind holds only until the first list arrives; setList then changes it to
    // BBSReply.
    game.m_naviKind = parentBase.isOwnBoard() ? NaviKind::BBSOwn : NaviKind::BBSFriend;
    uiHooks().showMenuButtons(true);

    // The room behind the list is built anew for this owner.
    InteriorManager& room = *parentBase.interiorManager;
    room.setInfo(info.ouid, info.sex, info.ouid == AppFunc::player().id);
    room.setActive(true);
    // The room's bar stays off while the thread is in front. OnInterior turns it on.
    room.setBtn(false);

    // The list is centred across the screen: a width of 0.8856 leaves 0.0572 free on either side.
    const Vec2 size = view.size() * scrollBGSize;
    const Rect window{view.at(0.5f, 0).x - size.x / 2, view.at(0, scrollBGBottom).y, size.x, size.y};
    list_ = view.add<Scroller>(
        "List3D", ScrollerStyle{.area = window, .markSlack = 0.1f * size.y, .anchorEnd = true, .barOnCorners = true});
    // The oldest reply is at the top, so reaching the start of the list is the moment to ask for
    // an older page.
    list_->onReachStart = bind(&BBSReply::OnReachStart);
    explainListText =
        view.text("explainListText", "", 56).atPoint({window.centre().x, window.y + 0.35f * window.height}).outlined();
    buildButtons(view);
    fadeFlg = true;
    // With keepsCancelled the typed text arrives in takeWrite after a cancel as well, which is why
    // takeWrite has to ask tookCancelled first.
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.keepsCancelled = true, .hidesMenu = true});
    // A text left over from another showing is not offered in this one.
    keptText_.clear();
}

// The left-hand buttons form a chain: interiorBtn hangs on the plate, writeBtn on interiorBtn and
// fixedPhraseBtn on writeBtn. They must be made in this order, and moving one moves those after
// it. All three start hidden until setBtn knows the topic's state.
void BBSReply::buildButtons(const View& view) {
    auto& plate = view.picture("plate", "parts_143_0").at(0, 1, Anchor::UpperLeft);
    plateName = view.text("plateName", "", 50).on(plate).verbatim().fitted(0.86f * plate.width());
    bbsBtn = view.button("bbsBtn", "button_115", bind(&BBSReply::OnBBS)).at(1, 1, Anchor::UpperRight).sound("tap");
    updateBtn = view.button("updateBtn", "button_055", bind(&BBSReply::OnUpdate))
                    .on(*bbsBtn, 0, 1, Anchor::UpperRight)
                    .sound("tap");
    interiorBtn = view.button("interiorBtn", "button_357", bind(&BBSReply::OnInterior))
                      .on(plate, 1, 1, Anchor::UpperLeft)
                      .sound("tap")
                      .hidden();
    writeBtn = view.button("writeBtn", "button_056", bind(&BBSReply::OnWrite))
                   .on(*interiorBtn, 1, 1, Anchor::UpperLeft)
                   .hidden();
    fixedPhraseBtn = view.button("fixedPhraseBtn", "button_166", bind(&BBSReply::OnFixedPhrase))
                         .on(*writeBtn, 1, 1, Anchor::UpperLeft)
                         .sound("tap")
                         .hidden();
    topicBtn = view.button("topicBtn", "button_365", bind(&BBSReply::OnTopicPop)).sound("tap");
    topicBtn->scaled(0.7f).at(0, 0.16f, Anchor::MiddleLeft);

    // The yells for the owner's room in a room contest, beside the write button.
    const View yells = view.group("yellBlock");
    yellBlock = &yells.node();
    yellEffectPoint_ = yells.at(0, 0.65f);
    yellBtn = yells.button("yellBtn", "button_405", bind(&BBSReply::OnYell)).at(0.08f, 0.8f).sound("tap");
    // Lies in the same place as yellBtn; setYellBlock shows one of the two at a time.
    yellRecoverBtn =
        yells.button("yellRecoverBtn", "button_405", bind(&BBSReply::OnYellRecover)).on(*yellBtn).sound("tap").hidden();
    // Beside the button, clear of the name plate above it.
    yellBG = &yells.picture("yellBG", "parts_127_1").rightOf(*yellBtn, 8);
    yellObj = yells.text("yellObj", T::_("BBSReply#804"), 50).on(*yellBG).fitted(0.9f * yellBG->width());
    auto& countBG = yells.picture("yellCountBG", "parts_189").below(*yellBtn, -0.1f * yellBtn->height());
    yellCountNum = yells.text("yellCountNum", "", 46).on(countBG).moved(8, 0);
    yellHeartJump = yells.picture("yellHeart", "parts_179").scaled(0.6f).on(countBG, 0.14f, 0.44f).node().add<Jump>();
    // The whole group stays hidden until setYellBlock finds a contest to show it for.
    yells.show(false);
}

// Stopping the task keeps a late answer from building rows in a closed page. The fader is emptied
// because its materials were gathered from the list's content.
void BBSReply::onClosed() {
    loading_.stop();
    fader_.ClearMaterials();
    shownTexts.clear();
}

// Sends board.topic and goes on with the answer once it is there. If the request fails, the
// fallback restarts the board screen instead of leaving a page without a topic.
Task BBSReply::load(bool older) {
    CommonFunc::loadScreenIndicator(true);
    Command topic = command("board.topic", {{"topic", info.topicIdx}}).otherwise(T::_("BBSReply#2726"), [] {
        BBSScreen::restart(BBSKind::Normal);
    });
    // The list runs newest first, so back() is the oldest reply held: with 50, 49 and 48 loaded,
    // 48 is sent. OnReachStart has already made sure that the list isn't empty.
    if (older) topic.with("first", BBSInfoList.back().idx);
    listAddFlag = older;
    const Json reply = co_await topic;
    getRequestReplyList(reply, older);
}

// Takes one answer into the held data and redraws. A fresh load clears the lists first, while an
// older page adds to them. A part missing from the answer is skipped, so a fresh load without
// replies leaves an empty list and setList shows the explaining text.
void BBSReply::getRequestReplyList(const Json& reply, bool older) {
    CommonFunc::loadScreenIndicator(false);
    addReadLogFlag = reply["more"].asBool(false);
    if (!older) {
        BBSInfoList.clear();
        bbListUser.clear();
    }
    if (const Json topic = reply["topic"]) setBoardTopicInfo(BBSInfo, topic);
    if (const Json replies = reply["replies"]) setBoardTopicReplyInfo(BBSInfoList, replies, textUnits);
    if (const Json users = reply["users"]) setOtherUserData(bbListUser, users);
    UserStatus& player = AppFunc::player();
    player.newReply = reply["new_reply"].asInt(0);
    player.newTopic = reply["new_topic"].asInt(0);
    if (!older) {
        // A stamp that is new to the one before (a missing one counts as empty) loads the room again. The opening
        // empties the stamp, so the first load that carries one loads the room of this thread's owner.
        const std::string stamp = reply["interior_updated"].asText("");
        const bool changed = !stamp.empty() && stamp != m_interior_dttm;
        m_interior_dttm = stamp;
        if (changed && parentBase.interiorManager) parentBase.interiorManager->setInteriorUpdate();
    }
    // Names are taken from the user records, so this has to come after the users are read and
    // before the rows are built. A writer without a record keeps the name already held.
    if (const OtherUserData* writer = userOf(BBSInfo.writeUserId)) BBSInfo.name = writer->name;
    for (auto& each : BBSInfoList) {
        if (const OtherUserData* writer = userOf(each.writeUserId)) each.name = writer->name;
    }
    RankingYellManager::instance().readContest(reply);
    setBtn();
    setList(older);
}

// The room button is for the player's own board only. Writing needs the own board or a friend's,
// and a topic whose state is None; a deleted topic can still be read but not answered.
void BBSReply::setBtn() {
    const bool own = parentBase.isOwnBoard();
    const bool live = BBSInfo.state == BBSStateKind::None;
    interiorBtn->show(own);
    writeBtn->show((own || info.isFriendFlag) && live);
    fixedPhraseBtn->show((own || info.isFriendFlag) && live);
}

// A fresh list goes from the last index down to 0, appending each row, so that index 0, the
// newest, ends at the bottom. An older page builds only what is new: with 20 rows built and 40
// replies held, rows 20 to 39 are prepended in turn and 39 ends at the top.
void BBSReply::setList(bool older) {
    // The size of shownTexts stands for the number of rows already built, so it must be read
    // before the resize below.
    const int built = static_cast<int>(shownTexts.size());
    if (!older) {
        AppFunc::getGameData().m_naviKind = NaviKind::BBSReply;
        list_->clear();
        shownTexts.clear();
        plateName->ChangeText(T::_("BBSReply#992", info.userStatus.name));
        // Oldest at the top, so each row goes below the one before.
        shownTexts.resize(BBSInfoList.size());
        for (int i = static_cast<int>(BBSInfoList.size()) - 1; i >= 0; --i) buildRow(i, false);
        list_->scrollToEnd();
    } else {
        shownTexts.resize(BBSInfoList.size());
        for (int i = built; i < static_cast<int>(BBSInfoList.size()); ++i) buildRow(i, true);
    }
    explainListText->ChangeText(BBSInfoList.empty() ? T::_("BBSReply#1387") : "");
    // The flag is taken down as it is tested, so one request fades one list. This has to follow
    // the building of the rows, since the fader gathers what lies under the content at this
    // moment.
    if (!older && std::exchange(fadeFlg, false)) {
        fader_.ClearMaterials();
        fader_.addAllUnder(list_->content().node());
        fader_.Start(false);
        fader_.Update();
    }
    fadeFlg = false;
    setYellBlock();
}

// Measures the reply, adds a row of that height and then fills it. The caller must have resized
// shownTexts beyond index. Own replies have the face on the right, others on the left.
void BBSReply::buildRow(int index, bool above) {
    const BoardTopicReplyInfo& reply = BBSInfoList.at(static_cast<std::size_t>(index));
    // Users come page by page; a row takes the latest record of its writer.
    const auto latest = std::ranges::find(bbListUser | std::views::reverse, reply.writeUserId, &OtherUserData::userId);
    const OtherUserData* found = latest == std::ranges::end(bbListUser | std::views::reverse) ? nullptr : &*latest;
    const bool own = reply.writeUserId == AppFunc::player().id;
    const bool deleted = reply.state != BBSStateKind::None;
    // The notice of a deleted reply replaces its text in the bubble and in shownTexts alike, so a
    // long press copies the notice and not the deleted words.
    const std::string text = deleted ? deletedText(reply.state, deletedKeys) : reply.text;
    shownTexts[static_cast<std::size_t>(index)] = text;

    const View& content = list_->content();
    const float width = content.width();
    // The bubble is as large as its text, so the text is laid out first to measure the row.
    auto& probe = content.text("probe", text, textFont).verbatim().wrapped(0.65f * width);
    const Vec2 textSize = probe.size();
    probe.node().destroy();
    // 84 units: the width of the face's column and the least height of a row.
    const float faceSize = 80 * 1.05f;
    auto& nameProbe = content.text("probe", reply.name, 40).verbatim().fitted(0.4f * width);
    const float nameHeight = nameProbe.size().y;
    nameProbe.node().destroy();
    if (timeBGHeight_ <= 0) {
        auto& timeProbe = content.picture("probe", "wnd_chat_003");
        auto& goodProbe = content.picture("probe", "icon_030_1");
        timeBGHeight_ = timeProbe.height();
        goodHeight_ = goodProbe.height();
        timeProbe.node().destroy();
        goodProbe.node().destroy();
    }
    const float* rim = own ? ownRim : otherRim;
    // A text of 200 by 50 gets a bubble of 254 by 94.
    const Vec2 bubble = textSize + Vec2(rim[0] + rim[2], rim[1] + rim[3]);
    // The name stands on top of the bubble, so their heights add up: a bubble of 94 under a name
    // of 40 needs 134, more than the face's 84. The time and the good mark are stacked too and can
    // decide the height for a short text.
    const float height = std::max({faceSize, bubble.y + nameHeight, timeBGHeight_ + goodHeight_});

    const std::string name = fmt::format("row{}", index);
    const View row = above ? list_->prepend(name, height) : list_->append(name, height);
    const Rect box = row.box();
    const float left = box.x;
    const float right = box.xMax();
    const float bottom = box.y;
    const float faceX = own ? right - faceSize / 2 : left + faceSize / 2;
    // The bubble starts where the face's column ends. For an own row that ends at 800, a bubble of
    // 254 begins at 800 - 84 - 254 = 462.
    const float bubbleX = own ? right - faceSize - bubble.x : left + faceSize;

    // The touch areas first, so that everything drawn stands in front of them.
    const Rect touch{own ? bubbleX : left, bottom, faceSize + bubble.x, height};
    // The handler keeps the index and looks the reply up when tapped. A pointer into BBSInfoList
    // could dangle once an older page makes the vector grow.
    row.touchArea(fmt::format("listBase{}", index), touch, bind([this, index] { OnListReportTap(index); }));

    auto& faceBG =
        row.picture("listFaceBG", "parts_017").sized(faceSize, faceSize).atPoint({faceX, bottom}, Anchor::LowerCenter);
    auto& face = row.picture("listFace", "Image/null").sized(faceSize, faceSize).on(faceBG);
    // Without a record of the writer the row keeps the empty face and gets neither the couple icon
    // nor the login lamp.
    if (found) {
        showFace(faceBG, face, found->userId, found->sex, found->avatar.hash);
        // A negative coupleIdx draws no icon. The player and the player's partner share one index,
        // so both get icon_010 and other couples get icon_011.
        if (found->coupleIdx >= 0) {
            const bool ours = found->coupleIdx == AppFunc::player().coupleIdx;
            row.picture("listMarriageIcon", ours ? "icon_010" : "icon_011").scaled(0.8f).on(faceBG, 0.16f, 0.84f);
        }
    }

    const Rect bubbleBox{bubbleX, bottom, bubble.x, bubble.y};
    row.frame("listPartsBase", own ? "wnd_chat_002" : "wnd_chat_001", bubbleBox);
    auto& comment = row.text("listComment", text, textFont)
                        .verbatim()
                        .wrapped(0.65f * width)
                        .atPoint({bubbleBox.x + rim[0], bubbleBox.yMax() - rim[3]}, Anchor::UpperLeft);
    if (deleted) comment.colored(Palette::red);
    // A second area over the text, 15 by 7.5 units larger than it, listens for the long press. It
    // has the same tap handler as the row, so a short tap on the text still opens the reply.
    auto& copy = row.touchArea(fmt::format("listCopy{}", index),
                               Rect::around(comment.bounds().centre(), textSize + Vec2(15, 7.5f)),
                               bind([this, index] { OnListReportTap(index); }));
    copy.whileHeld(bind([this, index](int frames) { OnLongTap(index, frames); }));

    // The name begins 1.3 face sizes, or 109.2 units, from the row's edge, which is 25.2 beyond
    // the face.
    auto& nameText = row.text("listName", reply.name, 40).verbatim().fitted(0.4f * width);
    if (own) {
        nameText.atPoint({right - 1.3f * faceSize, bubbleBox.yMax()}, Anchor::LowerRight);
    } else {
        nameText.atPoint({left + 1.3f * faceSize, bubbleBox.yMax()}, Anchor::LowerLeft);
    }
    if (found) {
        // The lamp's right edge is tied to the name's left edge, so on own rows it shifts with the
        // length of the name.
        auto& lamp = row.picture("listLoginLamp", Lamp::getTextureName(found->lastLoginDttm)).scaled(0.8f);
        lamp.on(nameText, 0, 0.5f, Anchor::MiddleRight).moved(-0.05f * lamp.width(), 0);
    }

    // The time and the good mark stand on the far side of the bubble from the face.
    const float farX = own ? bubbleBox.x : bubbleBox.xMax();
    auto& timeBG =
        row.picture("listTimeBG", "wnd_chat_003").atPoint({farX, bottom}, own ? Anchor::LowerRight : Anchor::LowerLeft);
    row.text("listTime", reply.time, 34).on(timeBG, 0.46428f, 0.64285f);
    if (reply.goodNum >= 1) {
        auto& good = row.picture("listGoodObj", "icon_030_1");
        // Its edge lines up with the time's on the bubble's side.
        if (own) {
            good.on(timeBG, 1, 1, Anchor::LowerRight);
        } else {
            good.on(timeBG, 0, 1, Anchor::LowerLeft);
        }
        // The space stands between the count and its mark, on the side away from the bubble.
        const std::string number = std::to_string(reply.goodNum);
        auto& count = row.text("listGoodNum", own ? number + " " : " " + number, 52);
        if (own) {
            count.on(good, 0, 0.5f, Anchor::MiddleRight);
        } else {
            count.on(good, 1, 0.5f, Anchor::MiddleLeft);
        }
    }
}

// A contestId of -1 means there is no contest to show. The block is also hidden in the player's
// own room, where only others can yell.
void BBSReply::setYellBlock() {
    const InteriorContestInfo& contest = parentBase.interiorContestInfo;
    const bool shown = contest.contestId != -1 && info.ouid != AppFunc::player().id;
    yellBlock->setActive(shown);
    if (!shown) return;
    // Without tickets the button buys them instead, and its plate and text go with it.
    yellBtn->show(contest.ticket >= 1);
    yellBG->show(contest.ticket >= 1);
    yellObj->show(contest.ticket >= 1);
    yellRecoverBtn->show(contest.ticket < 1);
    yellBtn->changeFaces(contest.limit >= 2 ? "button_419" : "button_405");
    yellObj->ChangeText(T::_("BBSReply#1452", contest.ticket));
    // The score is shown no lower than 0 and no higher than the display limit; the held value
    // isn't changed.
    yellCountNum->ChangeText(std::to_string(std::clamp(contest.score, 0, AppDefine::YELL_SHOW_UPPER_LIMIT_FARM)));
    // The heart hops when the tickets have moved since this owner's room was last shown.
    static struct {
        int owner = 0;
        int ticket = 0;
    } lastShown;
    // With a day_ticket of 5, going from 4 to 3 for the same owner makes the heart hop, but a
    // return to 5 doesn't. The record is static and outlives the page; a different owner only
    // overwrites it.
    if (lastShown.owner == info.ouid && lastShown.ticket != contest.ticket && contest.ticket < contest.day_ticket) {
        yellHeartJump->startJump();
    }
    lastShown = {info.ouid, contest.ticket};
}

// The cap is tested before asking, not after, so the list can pass it once: with 90 replies held a
// page is still requested, and 20 more make 110.
void BBSReply::OnReachStart() {
    if (!addReadLogFlag || BBSInfoList.empty() || BBSInfoList.size() >= listCap || loading_.running()) return;
    // Taken down before the request, so that further dragging at the top doesn't ask again; the
    // answer's "more" sets it anew.
    addReadLogFlag = false;
    loading_ = start(load(true));
}

void BBSReply::OnBBS() {
    backToBoard();
}

// Also the way out when a post is refused with code 1 or 2.
void BBSReply::backToBoard() {
    parentBase.interiorManager->setActive(false);
    parentBase.bbsMain->openPage();
    setActive(false);
}

void BBSReply::onStep() {
    fader_.Update();
}

void BBSReply::OnUpdate() {
    list_->scrollTo(list_->offset());
    // Must be set before reload, so that setList finds it when the answer comes. The other callers
    // of reload don't set it, and their list appears without a fade.
    fadeFlg = true;
    reload();
}

// Only the nodes are switched off, so the rows are still there when OnInteriorBack switches them
// on again.
void BBSReply::OnInterior() {
    InteriorManager& room = *parentBase.interiorManager;
    if (parentBase.shortMenu) parentBase.shortMenu->node().setActive(false);
    node().setActive(false);
    room.setBtn(true);
    room.setGUIBBSFunc(bind(&BBSReply::OnInteriorBack));
}

void BBSReply::OnInteriorBack() {
    playSE("back");
    InteriorManager& room = *parentBase.interiorManager;
    room.setEndBtn();
    room.setBtn(false);
    if (parentBase.shortMenu) parentBase.shortMenu->node().setActive(true);
    node().setActive(true);
}

void BBSReply::OnWrite() {
    // Tested before the exchange below, which empties keptText_: a second tap on an open keyboard
    // would otherwise lose the kept text.
    if (keyBoard->isOpen()) return;
    keyBoard->open(std::exchange(keptText_, {}), bind(&BBSReply::takeWrite));
}

// Sends what was typed unless the keyboard was cancelled or the text is blank. Codes 1 and 2 lead
// back to the board, code 7 makes its message from the answer itself, and the reload is handed
// over as the step after a refusal.
void BBSReply::takeWrite(const std::string& text) {
    // What a cancelled keyboard kept waits for the next write.
    if (keyBoard->tookCancelled()) {
        keptText_ = text;
        return;
    }
    if (looksBlank(text)) return showError(T::_("BBSReply#2448"));
    tempComment = text;
    const Action again = bind(&BBSReply::reload);
    const Action back = bind(&BBSReply::backToBoard);
    command("board.post_reply", {{"topic", info.topicIdx}, {"text", text}})
        .refusal(1, T::_("BBSReply#2814"), back)
        .refusal(2, T::_("BBSReply#2817"), back)
        .refusal(3, T::_("BBSReply#2820"))
        .refusal(4, T::_("BBSReply#2823"))
        .refusal(5, T::_("BBSReply#2826"))
        .refusal(6, T::_("BBSReply#2829"))
        .onRefusal(7, bind([again](const Json& reply) { showError(textErrorMessage(reply, textErrorKeys), again); }))
        .refusal(8, T::_("BBSReply#2847"))
        .otherwise(T::_("BBSReply#2850"))
        .afterRefusal(again)
        .send(bind(&BBSReply::getRequestReplyWrite));
}

void BBSReply::getRequestReplyWrite(const Json& reply) {
    // The gains are read from this answer first and announced last, after the reload has been
    // started.
    std::string text = readGains(reply, {"BBSReply#2785", "BBSReply#2787", "BBSReply#2789", "BBSReply#2791"});
    tempComment.clear();
    reload();
    parentBase.announce(std::move(text));
}

// Both the page and the room are switched off while a phrase is chosen; comeBack shows the room
// again.
void BBSReply::OnFixedPhrase() {
    node().setActive(false);
    parentBase.interiorManager->node().setActive(false);
    parentBase.bbsDefineText->setInfo(BBSScene::Reply, info.tuid, info.topicIdx);
    parentBase.bbsDefineText->open();
}

void BBSReply::OnTopicPop() {
    const OtherUserData* writer = userOf(BBSInfo.writeUserId);
    parentBase.bbsReplyTopicPop->openTopic(BBSInfo, writer ? *writer : OtherUserData{});
}

// A beginner gets a notice and nothing is sent. Otherwise the heart hops at once, without waiting
// for the answer.
void BBSReply::OnYell() {
    RankingYellManager& manager = RankingYellManager::instance();
    if (isYellBeginner()) return manager.showBeginnerNotice(info.ouid);
    const Vec3 button = yellBtn->node().worldPosition();
    // Worked out now and kept for getRequestVoteUser: x and z are the button's, while y is the
    // effect point turned from the block's units into world units.
    yellEffectPos = {button.x, yellBlock->worldTransform().apply(yellEffectPoint_).y, button.z};
    yellHeartJump->startJump();
    const int needed = AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
    command("contest.vote", {{"id", manager.interiorContestInfo.contestId}, {"tid", BBSInfo.ownerUserId}})
        .refusal(1, T::_("BBSReply#1877"))
        .refusal(2, T::_("BBSReply#1880"))
        .refusal(3, T::_("BBSReply#1883"))
        .refusal(4, T::_("BBSReply#1886"))
        .refusal(5, T::_("BBSReply#1889"))
        .refusal(6, T::_("BBSReply#1892", AppDefine::LEVEL_FARM_NAME(), needed))
        .refusal(7, T::_("BBSReply#1895"))
        .refusal(8, AppDefine::YELL_LIMIT_COUNT_TEXT())
        .otherwise(T::_("BBSReply#1901"))
        .afterRefusal([] {
            if (const auto& result = RankingYellManager::instance().interiorYellResult) result->Hide();
        })
        .send(bind(&BBSReply::getRequestVoteUser));
}

// Plays the effect only if the answer carries a reward. If the last load was for an older page,
// setList finds no unbuilt rows, so it redraws the yell block and leaves the list where it is.
void BBSReply::getRequestVoteUser(const Json& reply) {
    RankingYellManager& manager = RankingYellManager::instance();
    if (reply["reward"]) manager.playEffect(yellEffectPos, LayerName::GUI);
    const std::string gains = readGains(reply, {"BBSReply#1848", "BBSReply#1850", "BBSReply#1852", "BBSReply#1854"});
    manager.takeVote(reply, true);
    // The rows are built again from what is held: after a fresh load that puts the list back at the newest reply.
    setList(listAddFlag);
    if (manager.interiorYellResult) manager.interiorYellResult->Hide();
    parentBase.announce(gains);
}

void BBSReply::OnYellRecover() {
    yellBtn->changeFaces("button_405");
    // The reload is passed on as the callback, so the tickets are drawn again from a new answer.
    RankingYellManager::instance().showRecover(bind(&BBSReply::reload));
}

void BBSReply::OnListReportTap(int index) {
    // After a long press has copied row 3, the tap that follows on row 3 is swallowed and the mark
    // goes back to -1, so the next tap opens the reply. A tap on another row clears the mark too,
    // but is carried out.
    if (std::exchange(copiedRow_, -1) == index) return;
    if (index < 0 || index >= static_cast<int>(BBSInfoList.size()) || !parentBase.bbsReplyListPop) return;
    const BoardTopicReplyInfo& reply = BBSInfoList[static_cast<std::size_t>(index)];
    const OtherUserData* writer = userOf(reply.writeUserId);
    parentBase.bbsReplyListPop->openReply(reply, writer ? *writer : OtherUserData{}, replyKindOf(reply));
}

void BBSReply::OnLongTap(int index, int frames) {
    // Tested for equality, so holding on past frame 15 doesn't copy again. A finger that is
    // dragging the list copies nothing.
    if (frames != copyFrames || list_->isDraged()) return;
    if (index < 0 || index >= static_cast<int>(shownTexts.size())) return;
    copiedRow_ = index;
    // Line breaks are removed, not replaced: "ab" and "cd" on two lines are copied as "abcd".
    CommonFunc::setClipBoard(replaceAll(shownTexts[static_cast<std::size_t>(index)], "\n", ""));
}

} // namespace grelo
