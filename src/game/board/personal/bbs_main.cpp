/*
 * Shows one player's board: the owner's room, figure and greeting beside a scrolling list of
 * topics. A load asks for a page, getRequestBBList stores the reply in the members, and setBtn and
 * setList draw from those members, so storing has to come first. Further pages are appended when
 * the list reaches its end, while a reload replaces the rows. Topics, watch marks and row texts
 * share one index, which the tap handlers rely on. A lesson fills the same members from a sample
 * and takes the same drawing path without a request.
 */
#include "game/board/personal/bbs_main.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/gfx/pictures.h"
#include "engine/io/strings.h"
#include "game/avatar/preview/popups.h"
#include "game/board/gains.h"
#include "game/board/personal/bbs_main_list_pop.h"
#include "game/board/post_plate.h"
#include "game/board/post_texts.h"
#include "game/board/relation_kinds.h"
#include "game/board/shared/bbs_define_text.h"
#include "game/board/shared/bbs_greeting_edit.h"
#include "game/core/date_time.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_preview.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/marriage.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/device_messages.h"
#include "game/ui/greeting_colors.h"
#include "game/ui/item_animations.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sex_colors.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// In fractions of the design rectangle; the background leaves the topic window open onto the room behind it.
constexpr Vec2 scrollBGCorner{0.3133f, 0.1083f};
constexpr Vec2 scrollBGSize{0.6356f, 0.7363f};
/// Where a row's name starts, in fractions of the row plate.
constexpr Vec2 nameAt{0.2883f, 0.7329f};
// A longer greeting is cut to this many UTF-16 units on the board.
constexpr int greetingUnits = 45;
/// Frames that a finger rests on a row's text before the text is copied.
constexpr int copyFrames = 15;

constexpr DeletedKeys deletedKeys{"BBSMain#1069", "BBSMain#1070", "BBSMain#1071"};
constexpr TextErrorKeys textErrorKeys{"BBSMain#2543", "BBSMain#2546", "BBSMain#2549"};

// Taken from the row picture, so spacing and plate stay in step when the picture changes.
float rowHeight() {
    return pictures().get("parts_193").size().y;
}

const char* watchFace(int watch) {
    return watch == 1 ? "button_boardicon_on" : "button_boardicon_off";
}

// Returns null when the reply named no such user. The pointer leads into the vector and holds only
// until that vector changes.
const OtherUserData* writerOf(const std::vector<OtherUserData>& users, int userId) {
    const auto found = std::ranges::find(users, userId, &OtherUserData::userId);
    return found == users.end() ? nullptr : &*found;
}

} // namespace

BBSMain::BBSMain(BBSScreen& base) : parentBase(base) {}

// An own board counts as such even when the friend flag is set. The kind decides whether a row
// shows its watch mark and goes along to the topic pop-up.
int BBSMain::getTopicKind(const BoardTopicListInfo& topic, const OtherUserData& writer) const {
    const BBSRelation board = ownBoard()     ? BBSRelation::Player
                              : isFriendFlag ? BBSRelation::Friend
                                             : BBSRelation::Other;
    return topicKind(board, relationOf(topic.userId, writer));
}

// A closed board has nothing to refresh, and a lesson's topics do not come from the server.
void BBSMain::reload() {
    if (!isOpen() || sample_) return;
    loading_ = start(load(false));
}

// The sample is stored before open(), because InitView already asks for it when it decides on the
// menu buttons and the keyboard's rules. The rest sets what a reply would set and then draws in
// the same way.
void BBSMain::showSample(Sample sample) {
    sample_ = std::move(sample);
    open();
    userStatus = sample_->owner;
    ouid = userStatus.id;
    OUserComment = userStatus.comment;
    wearAvatar = sample_->outfit;
    // Makes setBtn show the write and phrase buttons whoever owns the sample board.
    isFriendFlag = true;
    BBSInfoList = sample_->topics;
    bbListUser = sample_->writers;
    page = 0;
    // There is no further page, so reaching the end of the list must not start a load.
    addReadLogFlag = false;
    commonBBSNewReply = 0;
    setBtn();
    setList(false);
}

void BBSMain::InitView(const View& view) {
    // A lesson keeps the menu's buttons away.
    if (!sample_) uiHooks().showMenuButtons(true);
    // The room lies behind everything, and the topic window is open onto it.
    const Vec2 corner = view.at(scrollBGCorner.x, scrollBGCorner.y);
    const Vec2 size = view.size() * scrollBGSize;
    const Rect window{corner.x, corner.y, size.x, size.y};
    // The owner's room, a little wider than the window, which the background leaves open onto it.
    const Vec2 roomSize{1.33f * 0.55f * size.x / scrollBGSize.x, 1.335f * 0.55f * size.y / scrollBGSize.y};
    // Dividing by scrollBGSize gives back the view's full size, so the room is 1.33 × 0.55, about
    // 0.73 of the view's width, against the window's 0.64.
    interiorPreview = view.add<InteriorPreview>("interiorPreview", Rect::around(window.centre(), roomSize), Action{});
    interiorPreview->node().position.z = 30;
    // The room takes no touches, as it lies beneath the list.
    interiorPreview->SetColliderEnable(false);

    auto& background = view.picture("background", "window_006").at(0.5f, 0.5f);
    const Vec2 wb = background.size();
    list_ = view.add<Scroller>("List3D",
                               ScrollerStyle{.area = window, .markSlack = 0.3f * rowHeight(), .barOnCorners = true});
    list_->onReachEnd = bind(&BBSMain::OnReachEnd);
    explainListText = view.text("explainListText", "", 56).atPoint(window.centre() - Vec2(0, 0.1f * wb.y));

    // The owner's figure stands on a plate in the colour of their sex.
    const float plateWidth = 0.24705f * wb.x;
    // Keeps the plate's proportions: a width of 156 gives a height of 175.
    const Vec2 plateSize{plateWidth, plateWidth * 175 / 156};
    avatarBG = view.picture("avatarBG", "parts_014").sized(plateSize).at(0.053f, 0.365f, Anchor::MiddleLeft);
    avatarBG->moved(0, 0.23275f * wb.y);
    // The plate's bounds are captured here by value, so the plate has to be in its final place
    // already. Each holder starts inactive and appears once its parts are loaded.
    const auto holder = [&view, at = avatarBG->bounds()](const char* name) {
        AnimControl& made = AnimControl::InstantiateAnimation("", view.node());
        view.within(at).adopt(made.node()).name = name;
        made.node().scale = Vec2(0.335f);
        made.node().setActive(false);
        return Handle<AnimControl>(made);
    };
    // The figure is created between the two holders, so that back parts lie behind it and front
    // parts before it.
    avatarObjBG = holder("avatarObjBG");
    avatar = view.picture("avatar", "ava_white").sized(plateSize).on(*avatarBG).onTap(bind(&BBSMain::OnAvatarTap));
    avatarObjFT = holder("avatarObjFT");

    comment = view.text("comment", "", commentFontSize)
                  .at(0.0551f, 0.3325f, Anchor::UpperLeft)
                  .moved(0.005f * wb.x, -0.015f * wb.y)
                  .verbatim()
                  .wrapped(0.2441f * wb.x);
    commentContinue = view.text("commentContinue", T::_("BBSMain#648"), 38)
                          .at(0.2981f, 0.1083f, Anchor::LowerRight)
                          .moved(-0.005f * wb.x, 0.005f * wb.y)
                          .hidden();
    greetingBtn =
        view.touchArea("greetingBtn",
                       Rect{view.at(0.0551f, 0.1125f).x, view.at(0.0551f, 0.1125f).y, 0.2417f * wb.x, 0.2479f * wb.y},
                       bind(&BBSMain::OnGreeting))
            .tagged(static_cast<int>(ButtonKind::Greeting))
            .sound("tap");
    buildHeader(view);
    keyBoard = view.add<KeyboardInput>("keyBoard", KeyboardRules{.keepsCancelled = true, .hidesMenu = !sample_});
    // A draft from a cancelled keyboard does not outlive the view it was typed in.
    keptText_.clear();
}

// The left buttons hang in a chain, each on the upper right corner of the one before, starting at
// the name plate. A change in the plate's width therefore moves the whole chain.
void BBSMain::buildHeader(const View& view) {
    plate = view.picture("plate", "parts_143_0").at(0, 1, Anchor::UpperLeft);
    plateName = view.text("plateName", "", 50).on(*plate).fitted(0.86f * plate->width());
    updateBtn = view.button("updateBtn", "button_055", bind(&BBSMain::OnUpdate))
                    .tagged(static_cast<int>(ButtonKind::Update))
                    .on(*plate, 1, 1, Anchor::UpperLeft)
                    .sound("tap");
    writeBtn = view.button("writeBtn", "button_056", bind(&BBSMain::OnWrite))
                   .tagged(static_cast<int>(ButtonKind::Write))
                   .on(*updateBtn, 1, 1, Anchor::UpperLeft)
                   .hidden();
    fixedPhraseBtn = view.button("fixedPhraseBtn", "button_166", bind(&BBSMain::OnFixedPhrase))
                         .tagged(static_cast<int>(ButtonKind::Fixed))
                         .on(*writeBtn, 1, 1, Anchor::UpperLeft)
                         .sound("tap")
                         .hidden();
    friendBtn = view.button("friendBtn", "button_295", bind(&BBSMain::OnFriend))
                    .tagged(static_cast<int>(ButtonKind::Friend))
                    .at(1, 1, Anchor::UpperRight)
                    .sound("tap")
                    .hidden();
    // This place is provisional; setBtn moves the button according to whose board it is.
    profileBtn0 = view.button("profileBtn0", "button_091", bind(&BBSMain::OnProfile))
                      .tagged(static_cast<int>(ButtonKind::Profile))
                      .on(*friendBtn, 1, 1, Anchor::UpperRight)
                      .sound("tap")
                      .hidden();
    // Where the common board's button would stand, which is the friend button's place.
    bbsThreadIcon = view.picture("bbsThreadIcon", "icon_014").on(*friendBtn).hidden();
    bbsThreadIcon->moved(-0.5f * bbsThreadIcon->width(), -0.6f * bbsThreadIcon->height());
}

// Stops a running load, so that its reply does not draw into a closed board, and lets go of the
// handles to the rows.
void BBSMain::onClosed() {
    loading_.stop();
    avatarDLFinish.reset();
    watchList.clear();
    commentText.clear();
}

// An owner without placed interiors gets an empty arrangement, which also replaces the room of the
// previous owner.
void BBSMain::showRoom() {
    if (interiorPreview) interiorPreview->setInteriorView(userStatus.interior.value_or(PlacedInteriors{}));
}

// Fetches the first page, or the one after the last received when addPage is set. The part after
// co_await runs once the reply is there; other results show the error and lead to the title.
Task BBSMain::load(bool addPage) {
    CommonFunc::loadScreenIndicator(true);
    Command list = command("board.topic_list").otherwise(T::_("BBSMain#2413"), goTo("Title"));
    const int selected = AppFunc::getGameData().m_selectUserId;
    // A selection of 0 means that no user was picked, and the request then names none.
    if (selected != 0) list.with("ouid", selected);
    // page holds the number from the last reply: after page 0 this asks for 1.
    if (addPage) list.with("p", page + 1);
    const Json reply = co_await list;
    getRequestBBList(reply, addPage);
}

// Stores the reply before it draws, as setBtn and setList read nothing but members. Owner and
// outfit change only when the reply brings them, so a page without them keeps the values already
// shown.
void BBSMain::getRequestBBList(const Json& reply, bool addPage) {
    CommonFunc::loadScreenIndicator(false);
    if (const Json owner = reply["owner"]) setBoardOwner(userStatus, owner);
    ouid = userStatus.id;
    OUserComment = userStatus.comment;
    if (const Json outfit = reply["owner_avatar"]) setWearAvatar(wearAvatar, outfit);
    page = reply["page"].asInt(0);
    // Pages count from 0: of 3 pages, 0 and 1 leave more to load and 2 does not. A total of 0
    // gives false as well.
    addReadLogFlag = page < reply["total_pages"].asInt(0) - 1;
    isFriendFlag = reply["is_friend"].asBool(false);
    // An added page keeps the earlier topics and writers, since the rows already built refer to
    // them by index and user id.
    if (!addPage) {
        BBSInfoList.clear();
        bbListUser.clear();
    }
    if (const Json topics = reply["topics"]) setBoardLog(BBSInfoList, topics);
    if (const Json users = reply["users"]) setOtherUserData(bbListUser, users);
    // Topics take their names from the user list. One whose writer is not listed keeps the name it
    // has.
    for (auto& topic : BBSInfoList) {
        if (const OtherUserData* writer = writerOf(bbListUser, topic.userId)) topic.name = writer->name;
    }
    commonBBSNewReply = reply["common_board_new_reply"].asInt(0);
    AppFunc::player().newTopic = reply["new_topic"].asInt(0);
    setBtn();
    setList(addPage);
}

// Hides the changing buttons first, so each case names only what it shows. On an own or a friend's
// board the profile button stands left of the friend button; on other boards it takes that
// button's place.
void BBSMain::setBtn() {
    for (auto* button : {&friendBtn, &profileBtn0, &writeBtn, &fixedPhraseBtn}) (*button)->hide();
    if (ownBoard() || isFriendFlag) {
        friendBtn->show();
        profileBtn0->on(*friendBtn, 0, 1, Anchor::UpperRight).show();
        writeBtn->show();
        fixedPhraseBtn->show();
    } else {
        profileBtn0->on(*friendBtn, 1, 1, Anchor::UpperRight).show();
    }
    bbsThreadIcon->show(commonBBSNewReply > 0);
}

// Stores the greeting as it was written and shows a shortened form of it. The colour number is
// stored even when the table has no shade for it.
void BBSMain::setComment(const std::string& text, int colour) {
    OUserComment = text;
    tempComment = text;
    userStatus.comment = text;
    userStatus.commentColor = colour;
    commentContinue->hide();
    // An owner can always open the greeting to edit it; for a visitor the area opens only when the
    // text was cut.
    greetingBtn->show(userStatus.id == AppFunc::player().id || ownBoard());
    // Line breaks go before counting, so a greeting of nothing but breaks falls back to the
    // default text.
    std::string shown = replaceAll(text, "\n", "");
    if (shown.empty()) shown = AppDefine::DEFAULT_BBSALLTATION();
    // A greeting of 50 units shows its first 45 with the ending added, and the touch area opens
    // the rest.
    if (utf16Length(shown) > greetingUnits) {
        shown = utf16Left(shown, greetingUnits) + T::_("BBSMain#859");
        commentContinue->show();
        greetingBtn->show();
    }
    comment->ChangeText(shown);
    // A colour number outside the table leaves the colour as it was.
    if (const auto shade = greetingColor(colour)) comment->ChangeColor(*shade);
}

// A fresh list redraws the owner's side and starts without rows; an added page leaves both alone
// and appends.
void BBSMain::setList(bool addPage) {
    if (!addPage) {
        // The handle lists are emptied together with the rows, or the next rows would get indexes
        // that do not match their topics.
        list_->clear();
        watchList.clear();
        commentText.clear();
        AppGameData& game = AppFunc::getGameData();
        game.m_naviKind = ownBoard() ? NaviKind::BBSOwn : isFriendFlag ? NaviKind::BBSFriend : NaviKind::BBSOther;
        setComment(OUserComment, userStatus.commentColor);
        avatarBG->tinted(CommonFunc::getSexBGColor(userStatus.sex));
        if (sample_ && !sample_->ownerFigure.empty()) {
            avatar->changeSprite(pictures().get(sample_->ownerFigure));
        } else {
            avatar->setUserAvatarTexture(userStatus.id, wearAvatar.hash, TextureSizeKind::M, userStatus.sex);
        }
        // A watcher of an earlier load no longer shows its parts, and the new ones show together once both are there.
        if (avatarDLFinish) avatarDLFinish->Invalid();
        for (const auto* part : {&avatarObjBG, &avatarObjFT}) (*part)->node().setActive(false);
        avatarDLFinish = std::make_unique<AvatarDLFinish>();
        // Both parts are registered before either is requested, so that one finishing at once is
        // not taken for the complete set.
        avatarDLFinish->AddDLObj(avatarObjBG, wearAvatar, AvatarCategoryEnum::Back);
        avatarDLFinish->AddDLObj(avatarObjFT, wearAvatar, AvatarCategoryEnum::Front);
        CommonFunc::setAvatarObject(avatarObjBG, wearAvatar.itemIds, AvatarCategoryEnum::Back, true,
                                    avatarDLFinish->report());
        CommonFunc::setAvatarObject(avatarObjFT, wearAvatar.itemIds, AvatarCategoryEnum::Front, true,
                                    avatarDLFinish->report());
        plateName->ChangeText(T::_("BBSMain#990", userStatus.name));
        showRoom();
    }
    // Starts at the number of rows already built: with 20 rows and 40 topics it adds 20 to 39.
    // This holds because buildRow appends exactly one watch mark per call.
    for (int i = static_cast<int>(watchList.size()); i < static_cast<int>(BBSInfoList.size()); ++i) buildRow(i);
    explainListText->ChangeText(BBSInfoList.empty() ? T::_("BBSMain#1344") : "");
}

// Adds exactly one entry each to watchList and commentText, which keeps both in step with
// BBSInfoList. Rows must therefore be built in index order and none skipped.
void BBSMain::buildRow(int index) {
    const BoardTopicListInfo& topic = BBSInfoList.at(static_cast<std::size_t>(index));
    // Rows follow one another without gaps, each as high as its plate.
    const View row = list_->append(fmt::format("row{}", index), rowHeight());
    auto& base = row.picture(fmt::format("listBase{}", index), "parts_193")
                     .at(0.5f, 0.5f)
                     .tagged(index)
                     .onTap(bind([this, index] { OnListReportTap(index); }));
    const View on = base.inside();
    auto& watch = on.button(fmt::format("watchBtn{}", index), watchFace(topic.watch),
                            bind([this, index] { OnListWatchTap(index); }))
                      .at(0.5264f, 0.7429f)
                      .tagged(index, topic.watch);
    watchList.emplace_back(watch);
    // A long name stops short of the watch mark.
    const float nameRoom = watch.bounds().x - on.at(nameAt.x, nameAt.y).x;
    on.text("nameText", topic.name, 42).at(nameAt.x, nameAt.y, Anchor::MiddleLeft).verbatim().fitted(nameRoom);
    on.text("timeText", topic.time, 42).at(0.72f, 0.7329f, Anchor::MiddleRight);
    // A deleted topic shows a red notice in place of its text, chosen by its state.
    const bool deleted = topic.state != BBSStateKind::None;
    auto& text = on.text("commentText", deleted ? deletedText(topic.state, deletedKeys) : topic.text, 35)
                     .at(0.2583f, 0.56f, Anchor::UpperLeft)
                     .verbatim()
                     .wrapped(0.45f * on.width());
    if (deleted) text.colored(Palette::red);
    commentText.emplace_back(text);

    // A missing writer is drawn with default user data, so the row still gets its marks.
    const OtherUserData* writer = writerOf(bbListUser, topic.userId);
    drawWriterMarks(
        on, writer ? *writer : OtherUserData{},
        {.face = {0.136f, 0.11f}, .faceScale = 1.15f, .lamp = {0.26f, 0.735f}, .coupleMark = {0.18f, 0.85f}});
    // In a lesson the owner may have a painted face. It replaces the one drawn for rows that the
    // owner wrote, found by node name and passed over when a node is not there.
    if (sample_ && !sample_->ownerFace.empty() && writer && writer->userId == userStatus.id) {
        Node* plate = on.node().child("listFaceBG");
        Node* face = on.node().child("listFace");
        if (plate && face) {
            plate->get<GUI3DTextureBase>()->tinted(CommonFunc::getSexBGColor(writer->sex));
            face->get<GUI3DTextureBase>()->changeSprite(pictures().get(sample_->ownerFace));
        }
    }
    // A count of 0 draws neither icon nor number.
    if (topic.replyNum >= 1) {
        on.picture("replyObj", "icon_029_1").at(0.7499f, 0.3646f);
        on.text("replyNum", std::to_string(topic.replyNum), 39).at(0.782f, 0.3646f, Anchor::MiddleLeft);
    }
    if (topic.goodNum >= 1) {
        on.picture("goodObj", "icon_030_1").at(0.7499f, 0.6329f);
        on.text("goodNum", std::to_string(topic.goodNum), 39).at(0.782f, 0.6329f, Anchor::MiddleLeft);
    }
    if (topic.newReply != 0) on.picture("newReply", "icon_035").at(0.5206f, 0.2646f);

    // The mark is hidden rather than left out, because its place in watchList has to stay filled.
    if (writer && !checkWatchIsActive(topic.state, getTopicKind(topic, *writer))) watch.hide();

    // This area lies over the row's text and takes its touches, so it repeats the row's tap beside
    // the long press.
    const Rect copy = Rect::around(on.at(0.5f + 0.065f, 0.5f - 0.14f), {0.62f * on.width(), 0.458f * on.height()});
    on.touchArea(fmt::format("copy{}", index), copy, bind([this, index] { OnListReportTap(index); }))
        .whileHeld(bind([this, index](int frames) { OnLongTap(index, frames); }));
}

// Starts the next page only when one is left, the list is below its cap and no load is running.
void BBSMain::OnReachEnd() {
    if (!addReadLogFlag || BBSInfoList.size() >= listCap || loading_.running()) return;
    // Cleared before the load starts, so that reaching the end again does not ask twice; the reply
    // sets it anew.
    addReadLogFlag = false;
    loading_ = start(load(true));
}

void BBSMain::OnUpdate() {
    reload();
}

void BBSMain::OnWrite() {
    if (keyBoard->isOpen()) return;
    // Hands the kept draft to the keyboard and empties it in the same step, so a draft is offered
    // once.
    keyBoard->open(std::exchange(keptText_, {}), bind(&BBSMain::takeWrite));
}

// Sorts out a cancelled entry first, then a lesson's, and posts what is left. An empty text is
// refused here without a request.
void BBSMain::takeWrite(const std::string& text) {
    // What a cancelled keyboard kept waits for the next write.
    if (keyBoard->tookCancelled()) {
        keptText_ = text;
        return;
    }
    if (sample_) return postSample(text);
    if (text.empty()) return showError(T::_("BBSMain#2156"));
    tempComment = text;
    AppGameData& game = AppFunc::getGameData();
    // load can leave the user out, but a post always names one, so a selection of 0 becomes the
    // player's own id.
    if (game.m_selectUserId == 0) game.m_selectUserId = AppFunc::player().id;
    const Action again = bind(&BBSMain::reload);
    command("board.post_topic", {{"ouid", game.m_selectUserId}, {"text", text}})
        .refusal(3, T::_("BBSMain#2502"))
        .refusal(4, T::_("BBSMain#2519"))
        .onRefusal(5, bind([again](const Json& reply) { showError(textErrorMessage(reply, textErrorKeys), again); }))
        .otherwise(T::_("BBSMain#2554"))
        .afterRefusal(again)
        .send(bind(&BBSMain::getRequestBBWrite));
}

// Puts the entry at the top of the sample's list without a request. The index is the size before
// the insert: with 3 topics the new one gets 3. It is marked as watched from the start.
void BBSMain::postSample(const std::string& text) {
    if (text.empty()) return showError(T::_("TutoBBS#262"), sample_->empty);
    const UserStatus& player = AppFunc::player();
    const DateTime now = DateTime::now();
    BBSInfoList.insert(BBSInfoList.begin(), {.userId = player.id,
                                             .idx = static_cast<int>(BBSInfoList.size()),
                                             .text = text,
                                             .time = fmt::format("{:02}/{:02} {:02}:{:02}", now.month(), now.day(),
                                                                 now.hour(), now.minute()),
                                             .name = player.name,
                                             .watch = 1});
    setList(false);
    // Called last, when the new row is already on the board.
    if (sample_->posted) sample_->posted();
}

// readGains goes first, since it also fills the pending level-up that the announcement may show.
// The reload fetches the new topic in its place.
void BBSMain::getRequestBBWrite(const Json& reply) {
    std::string text = readGains(reply, {"BBSMain#2478", "BBSMain#2480", "BBSMain#2482", "BBSMain#2484"});
    tempComment.clear();
    reload();
    parentBase.announce(std::move(text));
}

void BBSMain::OnFixedPhrase() {
    node().setActive(false);
    parentBase.bbsDefineText->setInfo(BBSScene::BBS, ouid, -1);
    parentBase.bbsDefineText->open();
}

void BBSMain::OnGreeting() {
    // Passes the full greeting, not the shortened form on the board.
    parentBase.bbsGreeting->setInfo(userStatus.id, userStatus.comment, 0, userStatus.commentColor);
    parentBase.bbsGreeting->open();
}

void BBSMain::OnProfile() {
    // Until a board has been loaded ouid may be 0, and the player's own profile is meant.
    goToProfile(ouid != 0 ? ouid : AppFunc::player().id);
}

void BBSMain::OnAvatarTap() {
    // Created on the first tap and used again later, so the owner's data is set anew each time.
    if (!avaPrevPopup) avaPrevPopup = node().spawn<AvatarPreview::PopupProfile>("AvaPrevPopupProfile");
    avaPrevPopup->setInfo(userStatus, wearAvatar);
    avaPrevPopup->setActiveState(true);
}

void BBSMain::OnFriend() {
    // Takes the selection back from the visited board, so that the friend list opens for the
    // player.
    AppFunc::getGameData().m_selectUserId = AppFunc::player().id;
    goToFriendList();
}

void BBSMain::OnListReportTap(int index) {
    // The release that ends a long press also arrives as a tap. Holding row 2 sets copiedRow_ to
    // 2, the tap that follows is swallowed and resets it to -1, and the next tap on row 2 opens
    // the topic.
    if (std::exchange(copiedRow_, -1) == index) return;
    if (index < 0 || index >= static_cast<int>(BBSInfoList.size())) return;
    // Remembered for setWatchUpdate, which works on the row chosen last.
    m_watchSelectIdx = index;
    const BoardTopicListInfo& topic = BBSInfoList[static_cast<std::size_t>(index)];
    const OtherUserData* found = writerOf(bbListUser, topic.userId);
    const OtherUserData writer = found ? *found : OtherUserData{};
    parentBase.bbsMainListPop->openTopic(index, writer, getTopicKind(topic, writer));
}

// Decides between watching and unwatching from the mark at the time of the tap, and carries that
// choice to the reply for its message. The request names the topic by its idx, not by its row.
void BBSMain::OnListWatchTap(int index) {
    if (index < 0 || index >= static_cast<int>(BBSInfoList.size())) return;
    m_watchSelectIdx = index;
    const BoardTopicListInfo& topic = BBSInfoList[static_cast<std::size_t>(index)];
    const bool adding = topic.watch == 0;
    const Action again = bind(&BBSMain::reload);
    Command watch = command(adding ? "board.add_watch" : "board.remove_watch", {{"topic", topic.idx}});
    if (adding) {
        constexpr std::array<const char*, 6> keys{"BBSMain#2603", "BBSMain#2606", "BBSMain#2609",
                                                  "BBSMain#2612", "BBSMain#2615", "BBSMain#2618"};
        // Codes start at 1 and keys at 0, so code 3 takes the third key, "BBSMain#2609".
        for (int code = 1; code <= 6; ++code) watch.refusal(code, T::_(keys[static_cast<std::size_t>(code - 1)]));
        watch.refusal(10, T::_("BBSMain#2621")).otherwise(T::_("BBSMain#2624"));
    } else {
        watch.refusal(1, T::_("BBSMain#2670"))
            .refusal(2, T::_("BBSMain#2673"))
            .refusal(11, T::_("BBSMain#2676"))
            .otherwise(T::_("BBSMain#2679"));
    }
    watch.afterRefusal(again).send(bind([this, adding](const Json& reply) { getRequestWatch(reply, adding); }));
}

void BBSMain::getRequestWatch(const Json& /*reply*/, bool added) {
    setWatchUpdate(true);
    showMessage(T::_(added ? "BBSMain#2587" : "BBSMain#2656", AppDefine::BBS_WATCH_NAME()));
}

// Repaints the mark of the chosen row, after turning its watch state over when flip is set. The
// topic changes before the mark is looked up, so the data is right even when no mark can be drawn.
void BBSMain::setWatchUpdate(bool flip) {
    if (m_watchSelectIdx < 0 || m_watchSelectIdx >= static_cast<int>(BBSInfoList.size())) return;
    BoardTopicListInfo& topic = BBSInfoList[static_cast<std::size_t>(m_watchSelectIdx)];
    if (flip) topic.watch = topic.watch == 0 ? 1 : 0;
    if (m_watchSelectIdx >= static_cast<int>(watchList.size())) return;
    const Handle<GUI3DTextureBase>& watch = watchList[static_cast<std::size_t>(m_watchSelectIdx)];
    if (!watch) return;
    watch->subId = topic.watch;
    watch->changeFaces(watchFace(topic.watch));
}

// Compares for equality, so one hold copies once, at frame 15, and not again on later frames. A
// drag of the list does not count as a hold.
void BBSMain::OnLongTap(int index, int frames) {
    if (frames != copyFrames || list_->isDraged()) return;
    if (index < 0 || index >= static_cast<int>(commentText.size()) || !commentText[index]) return;
    // Lets OnListReportTap ignore the tap that ends this hold.
    copiedRow_ = index;
    CommonFunc::setClipBoard(replaceAll(commentText[static_cast<std::size_t>(index)]->text(), "\n", ""));
}

} // namespace grelo
