/*
 * Shows one topic of the common board above its replies and lets the player read on, write a
 * reply, copy a text or act on a post. `load` asks the server for a page, `getRequestReplyList`
 * stores the answer in `BBSInfo`, `BBSInfoList` and `bbListUser`, and `setList` then draws from
 * those records. A first page starts the lists afresh, while a further page builds only the rows
 * that are not there yet. A posted reply ends in `reload`, so the thread is drawn from the
 * server's answer and not patched locally. Taps on the head or on a row fill a pop-up reached
 * through `parentBase`.
 */
#include "game/board/common/bbs_all_response.h"

#include <fmt/format.h>

#include "engine/io/json.h"
#include "engine/io/strings.h"
#include "game/board/bbs_screen.h"
#include "game/board/common/bbs_all_res_list_pop.h"
#include "game/board/common/bbs_all_top_list_pop.h"
#include "game/board/common/thread_posts.h"
#include "game/board/gains.h"
#include "game/board/shared/bbs_define_text.h"
#include "game/core/save_keyboard_text.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

// The reply window, in fractions of the screen: its lower-left corner and its size.
constexpr Vec2 windowCorner{0.0308f, 0.0843f};
// On a screen of 1000 by 2000 the window starts at (30.8, 168.6) and measures 939.26 by 1181.24,
// so its top lies at 1349.84, below both rows of header buttons.
constexpr Vec2 windowSize{0.93926f, 0.59062f};
// Height of the buttons that act on the thread or leave the board; `listHeadY` is for the three
// that switch to another board scene.
constexpr float headY = 0.9406f;
constexpr float listHeadY = 0.9306f;
/// Replies are read as one short line.
constexpr int replyTextMax = 32;
/// Frames that a finger rests on a text before it is copied.
constexpr int copyFrames = 15;

constexpr DeletedKeys headDeleted{"BBSAllResponse#885", "BBSAllResponse#886", "BBSAllResponse#887"};
constexpr DeletedKeys rowDeleted{"BBSAllResponse#1054", "BBSAllResponse#1055", "BBSAllResponse#1056"};
constexpr GainKeys writeGains{"BBSAllResponse#2134", "BBSAllResponse#2136", "BBSAllResponse#2138",
                              "BBSAllResponse#2140"};

// The result points into `users` and is good only until that vector changes; it is null when the
// id is absent. With duplicate ids the first record wins.
const OtherUserData* findUser(const std::vector<OtherUserData>& users, int userId) {
    for (const auto& user : users) {
        if (user.userId == userId) return &user;
    }
    return nullptr;
}

} // namespace

BBSAllResponse::BBSAllResponse(BBSScreen& base) : parentBase(base) {}

BBSAllResponse::~BBSAllResponse() = default;

void BBSAllResponse::setInfo(int topicIdx, int genre, bool firstViewFlag, bool refresh) {
    topicIdx_ = topicIdx;
    m_genre = genre;
    firstViewFlag_ = firstViewFlag;
    m_refresh = refresh;
}

// The choice is stored first because both ways on, reloading an open page and opening a closed
// one, work from these fields.
void BBSAllResponse::SetList(int topicIdx, int genre, bool refresh) {
    setInfo(topicIdx, genre, false, refresh);
    if (isOpen()) return reload();
    openPage();
}

// Also brings back the view that `OnFixedPhrase` switched off. The running load is stopped before
// the new one starts, so that a late further page is not added to a list that is being fetched
// afresh.
void BBSAllResponse::reload() {
    node().setActive(true);
    loading_.stop();
    loading_ = start(load(false));
}

void BBSAllResponse::phraseCopied() {
    tempComment.clear();
    reload();
}

// Returns a copy, which a pop-up can keep after a reload has emptied `bbListUser`.
OtherUserData BBSAllResponse::writer(int userId) const {
    const OtherUserData* user = findUser(bbListUser, userId);
    if (user) return *user;
    OtherUserData blank;
    blank.coupleIdx = -1;
    return blank;
}

// With 99 replies held another page may be asked for, with 100 none. The check for an empty list
// also protects `load`, which reads the last reply to say where the page begins.
bool BBSAllResponse::mayPage() const {
    return addReadLogFlag && !BBSInfoList.empty() && std::ssize(BBSInfoList) < mostReplies;
}

void BBSAllResponse::InitView(const View& view) {
    AppGameData& game = AppFunc::getGameData();
    // Holds until the first page is drawn; `setList` then changes it to `NaviKind::BBSReply`.
    game.m_naviKind = game.m_selectUserId == AppFunc::player().id ? NaviKind::BBSOwn : NaviKind::BBSFriend;
    SaveKeyBoardText::Instance().reset();
    keptText_.clear();
    view.frame("background", "wnd_thread_002");

    const Vec2 corner = view.at(windowCorner.x, windowCorner.y);
    const Rect window = Rect::between(corner, corner + view.size() * windowSize);
    // A press that wandered is a tap again within a tenth of the screen's height.
    list_ = view.add<Scroller>("List3D", ScrollerStyle{.area = window,
                                                       .background = "parts_052",
                                                       .markSlack = 0,
                                                       .tapReach = 0.1f * view.height(),
                                                       .barOnCorners = true});
    list_->onReachEnd = bind(&BBSAllResponse::OnReachEnd);
    explainListText = view.text("explainListText", "", 56).atPoint(window.centre());

    buildHeader(view);
    buildHead(view.within(window));
    // A cancelled text is still delivered, and `takeText` tells it from one to be posted.
    keyBoard_ = view.add<KeyboardInput>("keyBoard", KeyboardRules{.keepsCancelled = true});
    // The menu stands aside while the player types.
    keyBoard_->onClosed = bind([this] {
        if (parentBase.shortMenu) parentBase.shortMenu->shortMenuActive(true);
    });
    // The list was just made and has no rows. `setList` takes the size of `commentText` as the
    // number of rows built, so a leftover entry would make it skip replies.
    commentText.clear();
    if (parentBase.shortMenu) parentBase.shortMenu->shortMenuActive(true);
}

void BBSAllResponse::onClosed() {
    loading_.stop();
    commentText.clear();
    SaveKeyBoardText::Instance().reset();
}

void BBSAllResponse::buildHeader(const View& view) {
    // Places a button by fractions of the view and gives it the tap sound; the result can still be
    // adjusted, as the scaled and the silent button below do.
    const auto header = [&](std::string name, std::string_view picture, void (BBSAllResponse::*handler)(), float x,
                            float y) -> GUI3DTextureBase& {
        return view.button(std::move(name), picture, bind(handler)).at(x, y).sound("tap");
    };
    // The friend button's picture carries a longer label for the divorce notice, so it is drawn smaller here.
    header("friendBtn", "button_cmd_013", &BBSAllResponse::OnFriend, 0.9146f, headY).scaled(0.75f);
    header("farmBtn", "button_cmd_012", &BBSAllResponse::OnFarm, 0.7887f, headY);
    header("fixedPhraseBtn", "button_cmd_011", &BBSAllResponse::OnFixedPhrase, 0.6619f, headY);
    // The keyboard plays its own sound.
    header("writeBtn", "button_cmd_016", &BBSAllResponse::OnWrite, 0.5352f, headY).silent();
    header("updateBtn", "button_cmd_008", &BBSAllResponse::OnUpdate, 0.4075f, headY);
    bbsAllBtn = header("bbsAllBtn", "button_boardrist", &BBSAllResponse::OnBBSAll, 0.2354f, listHeadY);
    bbsAllBtn->show(!firstViewFlag_);
    header("firstViewBtn", "button_boardtop", &BBSAllResponse::OnFirstViewBtn, 0.0554f, listHeadY);
    header("watchBtn", "button_boardwatch", &BBSAllResponse::OnWatch, 0.1454f, listHeadY);
}

void BBSAllResponse::buildHead(const View& window) {
    head_ = window.group("head");
    // The head stands on the window's top edge, overlapping it a little; the rows are as large as it.
    const Vec2 plate = window.picture("topBase", threadLayout().picture).hidden().size();
    // The hidden plate is there only to be measured; `fillHead` clears the group before it draws
    // the real one.
    m_listScale = window.width() / plate.x;
    rowHeight_ = plate.y * m_listScale;
    // With a row height of 200 the centre lies 84.38 above the window's top edge, so the lower
    // 15.62 of the head overlap the window.
    headCentre_ = {window.box().centre().x, window.box().yMax() + rowHeight_ * (0.5f - 0.0781f)};
    fillHead();
}

// Runs as a task that waits for the answer, and touches the stored thread only once it has come.
// Until then the old posts stay in place.
Task BBSAllResponse::load(bool more) {
    CommonFunc::loadScreenIndicator(true);
    Command request = command("board.topic", {{"topic", topicIdx_}});
    if (more) {
        // The last reply held marks where the next page starts. `back()` needs a reply to be
        // there, which `mayPage` has checked before `OnReachEnd` starts this.
        request.with("first", BBSInfoList.back().idx);
    } else if (std::exchange(m_refresh, false)) {
        // The exchange spends the wish for a fresh copy, so later reloads of the same thread ask
        // in the ordinary way. A further page does not use it up.
        request.with("f", 1);
    }
    // A failure here restarts the board, since there is no thread to fall back on.
    const Json reply =
        co_await request.otherwise(T::_("BBSAllResponse#2075"), [] { BBSScreen::restart(BBSKind::All); });
    CommonFunc::loadScreenIndicator(false);
    getRequestReplyList(reply, more);
}

void BBSAllResponse::getRequestReplyList(const Json& reply, bool more) {
    // An answer without this field counts as the last page.
    addReadLogFlag = reply["more"].asBool(false);
    if (!more) {
        BBSInfoList.clear();
        bbListUser.clear();
    }
    if (const Json topic = reply["topic"]) setBoardTopicInfo(BBSInfo, topic);
    if (const Json replies = reply["replies"]) setBoardTopicReplyInfo(BBSInfoList, replies, replyTextMax);
    if (const Json users = reply["users"]) setOtherUserData(bbListUser, users);
    // Names are filled in after the users have been read, and for all rows held, not just the new
    // ones. A writer missing from the users keeps the name that the post's record already has.
    if (const OtherUserData* user = findUser(bbListUser, BBSInfo.writeUserId)) BBSInfo.name = user->name;
    for (auto& row : BBSInfoList) {
        if (const OtherUserData* user = findUser(bbListUser, row.writeUserId)) row.name = user->name;
    }
    AppFunc::player().newAllBbsReply = reply["new_allbbs_reply"].asInt(0);
    setList(more);
}

void BBSAllResponse::setList(bool more) {
    if (!list_) return;
    // A further page leaves the head as the last full build drew it.
    if (!more) {
        // The old rows and their text handles go together; clearing `commentText` also makes the
        // loop below start again at row 0.
        AppFunc::getGameData().m_naviKind = NaviKind::BBSReply;
        list_->clear();
        commentText.clear();
        fillHead();
    }
    if (more) hideSpentHeadCounts();
    // Builds only what is missing: with 20 rows shown and 40 replies held it adds rows 20 to 39.
    for (int i = static_cast<int>(commentText.size()); i < std::ssize(BBSInfoList); ++i) buildRow(i);
    explainListText->ChangeText(BBSInfoList.empty() ? T::_("BBSAllResponse#1226") : "");
    appManager().loadMaskActive(false);
}

void BBSAllResponse::fillHead() {
    if (!head_) return;
    head_.clear();
    const PostPlate post{.name = BBSInfo.name,
                         .time = BBSInfo.time,
                         .text = shownText(BBSInfo.state, BBSInfo.text, headDeleted),
                         .deleted = isDeleted(BBSInfo.state),
                         .replyNum = BBSInfo.replyNum,
                         .goodNum = BBSInfo.goodNum};
    const std::string genre = AppFunc::getGameData().getAppBBSGenre(m_genre).name;
    // `headCentre_` is in design units, while the post is placed by fractions of its group, hence
    // the subtraction and division by the group's size.
    const ThreadPost head =
        drawThreadPost(head_, (headCentre_ - head_.box().min()) / head_.size(), post, writer(BBSInfo.writeUserId),
                       {.genre = &genre,
                        .inThread = true,
                        .onFace = bind(&BBSAllResponse::OnTopicUserTap),
                        .onBlacklist = bind(&BBSAllResponse::OnTapBlacklistIcon)});
    head.plate->scaled(m_listScale).onTap(bind(&BBSAllResponse::OnListTopicTap)).sound("tap");
    topComment_ = head.text;
    topBase_ = head.plate;
    // The text has a touch area of its own inside the plate, so it needs its own tap handler;
    // `OnCopyTapAsUp` passes a plain tap on to the plate's handler.
    head.plate->inside()
        .touchArea("topCopy", head.textArea())
        .onTap(bind(&BBSAllResponse::OnCopyTapAsUp))
        .whileHeld(bind(&BBSAllResponse::OnCopyTap))
        .sound("tap");
}

// The numbers are not redrawn: a good count that fell from 5 to 3 still reads 5 until a reload,
// but one that fell to 0 disappears.
void BBSAllResponse::hideSpentHeadCounts() {
    if (!topBase_) return;
    const auto hide = [this](std::initializer_list<std::string_view> names) {
        for (const std::string_view name : names) {
            // Parts are found by name on the plate that `fillHead` drew last; one that is not
            // there is skipped.
            if (Node* part = topBase_->node().child(name)) part->setActive(false);
        }
    };
    if (BBSInfo.replyNum < 1) hide({"replyObjList", "replyNumList"});
    if (BBSInfo.goodNum < 1) hide({"goodObjList", "goodNumList"});
}

// Rows must be built in reply order, without gaps, because the same index names the row, its reply
// and its entry in `commentText`.
void BBSAllResponse::buildRow(int index) {
    const BoardTopicReplyInfo& reply = BBSInfoList[index];
    const View row = list_->append(fmt::format("row{}", index), rowHeight_);
    const PostPlate post{.name = reply.name,
                         .time = reply.time,
                         .text = shownText(reply.state, reply.text, rowDeleted),
                         .deleted = isDeleted(reply.state),
                         .goodNum = reply.goodNum};
    const ThreadPost shown = drawThreadPost(row, {0.5f, 0.5f}, post, writer(reply.writeUserId),
                                            {.inThread = true,
                                             .onFace = bind(&BBSAllResponse::OnListUserTap, reply.writeUserId),
                                             .onBlacklist = bind(&BBSAllResponse::OnTapBlacklistIcon)});
    shown.plate->sized(row.size()).tagged(index).onTap(bind(&BBSAllResponse::OnListReportTap, index)).sound("tap");
    // Exactly one entry per row, even if the handle is empty; `OnLongTap` checks the handle before
    // reading it.
    commentText.push_back(shown.text);
    shown.plate->inside()
        .touchArea("listCopy", shown.textArea())
        .onTap(bind(&BBSAllResponse::OnLongTapAsUp, index))
        .whileHeld(bind(&BBSAllResponse::OnLongTap, index))
        .sound("tap");
}

void BBSAllResponse::OnReachEnd() {
    if (!mayPage() || loading_.running()) return;
    // Cleared before the request so that reaching the end again does not ask twice; the answer
    // sets it anew.
    addReadLogFlag = false;
    loading_ = start(load(true));
}

void BBSAllResponse::OnBBSAll() {
    leave(BBSScene::Thread);
}

void BBSAllResponse::OnFirstViewBtn() {
    leave(BBSScene::FirstView);
}

void BBSAllResponse::OnWatch() {
    leave(BBSScene::Watch);
}

// The load is stopped first, so that its answer does not draw into a thread that is no longer
// shown.
void BBSAllResponse::leave(BBSScene to) {
    loading_.stop();
    parentBase.switchTo(BBSScene::Response, to);
}

void BBSAllResponse::OnFixedPhrase() {
    if (list_) list_->scrollTo(list_->offset());
    // The picker steps over the thread, which keeps its view.
    node().setActive(false);
    parentBase.bbsDefineText->setInfo(BBSScene::Response, 0, topicIdx_);
    parentBase.bbsDefineText->open();
}

void BBSAllResponse::OnUpdate() {
    reload();
}

void BBSAllResponse::OnFriend() {
    goToFriendList();
}

void BBSAllResponse::OnFarm() {
    goToOwnFarm(FarmType::Single);
}

void BBSAllResponse::OnWrite() {
    if (keyBoard_->isOpen()) return;
    if (list_) list_->scrollTo(list_->offset());
    if (parentBase.shortMenu) parentBase.shortMenu->shortMenuActive(false);
    // The kept text is handed over and forgotten at once; if the player cancels again, `takeText`
    // stores it anew. The menu hidden above comes back through the keyboard's `onClosed`.
    keyBoard_->open(std::exchange(keptText_, {}), bind(&BBSAllResponse::takeText));
}

void BBSAllResponse::takeText(const std::string& text) {
    // What a cancelled keyboard kept waits for the next write; it is not posted.
    if (keyBoard_->tookCancelled()) {
        keptText_ = text;
        return;
    }
    // Checked after the cancelled case, so closing an empty keyboard raises no error.
    if (text.empty()) return showError(T::_("BBSAllResponse#1844"));
    tempComment = text;
    getServerReplyWrite(text);
}

void BBSAllResponse::getServerReplyWrite(std::string text) {
    CommonFunc::loadScreenIndicator(true);
    // Line breaks are dropped without a space in their place: "ab", a break and "cd" are sent as
    // "abcd". Refusals 1 and 2 leave the thread for the first view. Refusal 7 gets the whole
    // reply, because its message depends on a reason found there. The indicator is put out on
    // refusal here and on success in `getRequestReplyWrite`.
    command("board.post_reply", {{"topic", topicIdx_}, {"text", replaceAll(text, "\n", "")}})
        .refusal(1, T::_("BBSAllResponse#2175"), bind(&BBSAllResponse::leaveForFirstView))
        .refusal(2, T::_("BBSAllResponse#2178"), bind(&BBSAllResponse::leaveForFirstView))
        .refusal(3, T::_("BBSAllResponse#2181"))
        .refusal(4, T::_("BBSAllResponse#2184"))
        .refusal(5, T::_("BBSAllResponse#2187"))
        .refusal(6, T::_("BBSAllResponse#2190"))
        .onRefusal(7, bind(&BBSAllResponse::showWriteError))
        .refusal(8, T::_("BBSAllResponse#2208"))
        .otherwise(T::_("BBSAllResponse#2211"))
        .afterRefusal(bind(&BBSAllResponse::reload))
        .whenRefused([] { CommonFunc::loadScreenIndicator(false); })
        .send(bind(&BBSAllResponse::getRequestReplyWrite));
}

void BBSAllResponse::showWriteError(const Json& reply) {
    // A reason that this game does not know leaves the message empty, as the topic forms do.
    showError(textErrorMessage(reply, {"BBSAllResponse#2197", "BBSAllResponse#2200", "BBSAllResponse#2203"}),
              bind(&BBSAllResponse::reload));
}

void BBSAllResponse::leaveForFirstView() {
    leave(BBSScene::FirstView);
}

void BBSAllResponse::getRequestReplyWrite(const Json& reply) {
    // Put out before `reload`, whose own load shows the indicator again; the other way round the
    // reload would run without it.
    CommonFunc::loadScreenIndicator(false);
    std::string gains = readGains(reply, writeGains);
    tempComment.clear();
    reload();
    parentBase.announce(std::move(gains));
}

// `OnCopyTap` sets the mark during the hold, and the release reads and clears it here. A press of
// 10 frames has copied nothing and opens the pop-up; one of 15 has copied and opens none.
void BBSAllResponse::OnCopyTapAsUp() {
    // A press whose hold has copied the text is not also a tap.
    if (!std::exchange(copied_, false)) OnListTopicTap();
}

void BBSAllResponse::OnLongTapAsUp(int index) {
    if (!std::exchange(copied_, false)) OnListReportTap(index);
}

void BBSAllResponse::OnListTopicTap() {
    list_->scrollTo(list_->offset());
    const OtherUserData user = writer(BBSInfo.writeUserId);
    BBSAllTopListPop& pop = *parentBase.bbsAllTopListPop;
    pop.setActive(true);
    // The pop-up gets only the writer and whose topic it is; the topic itself it reads from this
    // thread.
    pop.setInfo(user, user.userId == AppFunc::player().id ? 0 : 1);
    pop.Rise();
}

void BBSAllResponse::OnTopicUserTap() {
    // A writer whom the thread does not know has no profile to go to.
    if (const OtherUserData* user = findUser(bbListUser, BBSInfo.writeUserId)) goToProfile(user->userId);
}

void BBSAllResponse::OnListReportTap(int index) {
    // The index was bound when the row was built, so it is checked against the replies held now.
    if (index < 0 || index >= std::ssize(BBSInfoList)) return;
    list_->scrollTo(list_->offset());
    const BoardTopicReplyInfo& reply = BBSInfoList[index];
    const OtherUserData user = writer(reply.writeUserId);
    BBSAllResListPop& pop = *parentBase.bbsAllResListPop;
    pop.setActive(true);
    // Unlike the topic's pop-up this one is given the reply itself, since a reload empties the
    // list that the reference points into.
    pop.setInfo(reply, user, user.userId == AppFunc::player().id ? 0 : 1);
    pop.Rise();
}

void BBSAllResponse::OnListUserTap(int userId) {
    if (userId != 0) goToProfile(userId);
}

// Called through the hold with the number of frames so far. Frame 0 clears a mark left by an
// earlier press whose release never reached the tap handler.
void BBSAllResponse::OnLongTap(int index, int frames) {
    if (frames == 0) copied_ = false;
    // Once copied, the rest of the hold does nothing. A finger that drags the list is scrolling
    // and copies nothing.
    if (copied_ || list_->isDraged() || frames < copyFrames) return;
    if (index < 0 || index >= std::ssize(commentText) || !commentText[index]) return;
    copied_ = true;
    CommonFunc::setClipBoard(commentText[index]->text());
}

// The same for the topic's text, without the drag check, as the head is not part of the scrolling
// list.
void BBSAllResponse::OnCopyTap(int frames) {
    if (frames == 0) copied_ = false;
    if (copied_ || frames < copyFrames) return;
    copied_ = true;
    if (topComment_) CommonFunc::setClipBoard(topComment_->text());
}

void BBSAllResponse::OnTapBlacklistIcon() {
    showWarning(T::_("BBSAllResponse#1764"));
}

} // namespace grelo
