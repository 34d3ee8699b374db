/*
 * Fetches a page of topics and lays it out as rows that open threads and carry a watch mark. A
 * request goes out through `getServerBBList`; its reply fills `BBSInfoList` and `bbListUser`, and
 * `setList` then rebuilds the rows from both. A row's index is the key throughout: it picks the
 * topic in `BBSInfoList` and the mark in `watchList`, so these two must stay in step. The header's
 * buttons lead to the pop-ups and to other scenes.
 */
#include "game/board/common/topic_list_base.h"

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "engine/io/strings.h"
#include "game/board/common/open_thread.h"
#include "game/board/common/topic_create.h"
#include "game/board/common/topic_search.h"
#include "game/core/define_names.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/master_lists.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// The list window fills the frame's opening, clear of the menu bar below, in fractions of the design rectangle.
constexpr Vec2 windowCorner{0.0308f, 0.0843f};
constexpr Vec2 windowSize{0.93926f, 0.68281f};
constexpr float headerY = 0.9406f;
constexpr Vec2 pagePlace{0.7746f, 0.8078f};
constexpr float pageArrowY = 0.8109f;
constexpr float prevX = 0.6936f;
constexpr float nextX = 0.8626f;

constexpr const char* ownRow = "parts_list_001";
constexpr const char* otherRow = "parts_list_002";

/// The text that a row shows for a topic: a deletion notice in red, or the topic cut to a short line.
std::string rowText(const BoardTopicListInfo& topic) {
    switch (topic.state) {
    case BBSStateKind::Manager: return T::_("BBSAllMainBase#388");
    case BBSStateKind::Owner: return T::_("BBSAllMainBase#389");
    case BBSStateKind::Author: return T::_("BBSAllMainBase#390");
    case BBSStateKind::None: break;
    }
    return topic.text;
}

const char* watchPicture(int watch) {
    return watch == 1 ? "button_boardicon_on" : "button_boardicon_off";
}

// A row with the exact code wins wherever it stands, because the loop goes on after it has met the
// row with code 0. With rows for 0 and 2, code 2 gets its own key and code 7 gets that of row 0;
// without a row 0 the result is an empty key.
const char* refusalKey(std::span<const WatchRefusal> table, int code) {
    const char* fallback = "";
    for (const WatchRefusal& row : table) {
        if (row.code == code) return row.key;
        if (row.code == 0) fallback = row.key;
    }
    return fallback;
}

} // namespace

BBSAllMainBase::BBSAllMainBase(BBSScreen& base, BBSScene scene, TopicListKeys keys)
    : BBSPage({.frame = "wnd_thread_001",
               .layer = LayerName::GUI,
               .depth = 10,
               .curtain = Curtain::None,
               .entrance = Entrance::InPlace}),
      parentBase(base),
      scene_(scene),
      keys_(keys) {}

// Goes back to the first page, whichever page was showing.
void BBSAllMainBase::reload() {
    getServerBBList(0);
}

void BBSAllMainBase::InitView(const View& view) {
    if (parentBase.shortMenu) parentBase.shortMenu->shortMenuActive(true);
    CommonFunc::loadScreenIndicator(false);
    const Vec2 corner = view.at(windowCorner.x, windowCorner.y);
    const Vec2 size = view.size() * windowSize;
    const Rect window{corner.x, corner.y, size.x, size.y};
    list_ = view.add<Scroller>(
        "List3D", ScrollerStyle{.area = window, .background = "parts_052", .tapReach = 64, .barOnCorners = true});
    // Empty until a reply has come, so that a list still loading does not claim to have no topics.
    explainListText = view.text("explainListText", "", 56).atPoint(window.centre());
    buildHeader(view);
    watchList.clear();
}

// The marks go with the view, while the topics stay. A watch reply that comes after closing can
// therefore still update its topic, but finds no mark to change.
void BBSAllMainBase::onClosed() {
    watchList.clear();
}

void BBSAllMainBase::buildCommands(const View& view) {
    view.button("friendBtn", "button_295", bind(&BBSAllMainBase::OnFriend)).at(0.9146f, headerY).sound("tap");
    view.button("farmBtn", "button_096", bind(&BBSAllMainBase::OnFarm)).at(0.7887f, headerY).sound("tap");
    view.button("fixedPhraseBtn", "button_cmd_011", bind(&BBSAllMainBase::OnFixedPhrase))
        .at(0.6619f, headerY)
        .sound("tap");
    view.button("createBtn", "button_cmd_010", bind(&BBSAllMainBase::OnCreate)).at(0.5352f, headerY).sound("tap");
    view.button("updateBtn", "button_cmd_008", bind(&BBSAllMainBase::OnUpdate)).at(0.4075f, headerY).sound("tap");
    view.button("searchBtn", "button_cmd_007", bind(&BBSAllMainBase::OnSearch)).at(0.2816f, headerY).sound("tap");
}

void BBSAllMainBase::showPageButtons(const View& view) {
    // The plate is never drawn: it only holds the page text's place.
    auto& plate = view.picture("pageObjBG", "parts_127_0").at(pagePlace.x, pagePlace.y).hidden();
    pageObj = view.text("pageObj", "", 52).on(plate).bold();
    prevBtn = view.button("prevBtn", "btn_cmn_002", bind([this] { OnPage(-1); })).at(prevX, pageArrowY).hidden();
    nextBtn = view.button("nextBtn", "btn_cmn_003", bind([this] { OnPage(1); })).at(nextX, pageArrowY).hidden();
}

void BBSAllMainBase::getServerBBList(int page) {
    CommonFunc::loadScreenIndicator(true);
    // Holds the page asked for only until the reply, which puts the server's own page number in
    // its place.
    m_page = page;
    // Code 1 gets a text of its own; any other failure sends the player to the title scene.
    listRequest(page)
        .refusal(1, T::_(keys_.listMissing))
        .otherwise(T::_(keys_.listFailed), goTo("Title"))
        .send(bind(&BBSAllMainBase::getRequestBBList));
}

void BBSAllMainBase::getRequestBBList(const Json& reply) {
    CommonFunc::loadScreenIndicator(false);
    // Missing fields read as 0 or false, so a bare reply gives an empty list without pages. Page
    // numbers count from 0 here and from 1 on the screen.
    topicMax = reply["total_results"].asInt(0);
    m_page = reply["page"].asInt(0);
    m_totalPage = reply["total_pages"].asInt(0);
    isFriendFlag = reply["is_friend"].asBool(false);

    std::vector<BoardTopicListInfo> topics;
    std::vector<OtherUserData> users;
    if (const Json rows = reply["topics"]) setBoardLog(topics, rows);
    if (const Json rows = reply["users"]) setOtherUserData(users, rows);
    // The name comes from the list of users, joined by id. A topic whose writer is not in that
    // list keeps the name it already has.
    for (BoardTopicListInfo& topic : topics) {
        const auto writer = std::ranges::find(users, topic.userId, &OtherUserData::userId);
        if (writer != users.end()) topic.name = writer->name;
    }
    BBSInfoList = std::move(topics);
    bbListUser = std::move(users);
    afterList(reply);
    // A reply can arrive after the page has closed. Its data are kept, but no rows are built.
    if (isOpen()) setList();
}

void BBSAllMainBase::setList() {
    AppGameData& game = AppFunc::getGameData();
    const int own = AppFunc::player().id;
    // The player's own board is tested first, so `isFriendFlag` matters only when another user is
    // selected.
    game.m_naviKind = game.m_selectUserId == own ? NaviKind::BBSOwn
                      : isFriendFlag             ? NaviKind::BBSFriend
                                                 : NaviKind::BBSOther;
    list_->clear();
    // Cleared together with the rows. `buildRow` appends one mark per topic in order, so entry 3
    // belongs to row 3 only if the list starts empty.
    watchList.clear();
    showPages();
    for (int i = 0; i < static_cast<int>(BBSInfoList.size()); ++i) buildRow(i);
    explainListText->ChangeText(BBSInfoList.empty() ? T::_("BBSAllMainBase#603") : "");
    appManager().loadMaskActive(false, false);
}

void BBSAllMainBase::showPages() {
    setPageText();
}

void BBSAllMainBase::setPageText() {
    // The page text and its arrows exist only after `showPageButtons`; a list without them skips
    // this step.
    if (!pageObj) return;
    const bool paged = m_totalPage >= 2;
    // Page 0 of 3 reads "1/3" with only the next arrow, page 2 reads "3/3" with only the previous
    // one. A single page reads "1/1" and no pages "0/0", both without arrows.
    pageObj->ChangeText(fmt::format("{}/{}", m_totalPage < 1 ? 0 : m_page + 1, m_totalPage));
    prevBtn->show(paged && m_page > 0);
    nextBtn->show(paged && m_page < m_totalPage - 1);
}

void BBSAllMainBase::OnPage(int direction) {
    playSE("tap");
    // The inner `max` keeps the upper bound at 0 when there are no pages, since `std::clamp` needs
    // its bounds in order. On the last page a step forward stays there and fetches that page
    // again.
    m_page = std::clamp(m_page + direction, 0, std::max(m_totalPage - 1, 0));
    getServerBBList(m_page);
}

void BBSAllMainBase::buildRow(int index) {
    const BoardTopicListInfo& topic = BBSInfoList.at(static_cast<std::size_t>(index));
    const Rect& area = list_->content().box();
    // Both kinds of row take their proportions from this picture, so the player's own rows line up
    // with the others.
    const Picture plate = pictures().get(otherRow);
    // Two plates side by side fill the window's width; the height keeps the picture's proportions.
    const float w = area.width / columnCnt;
    const float h = w * plate.size().y / plate.size().x;
    const int line = index / columnCnt;
    const Rect box{area.x + w * static_cast<float>(index % columnCnt), area.yMax() - h * static_cast<float>(line + 1),
                   w, h};
    // The length grows with each new line: five topics make three lines and end at `3h`. The
    // second topic of a line adds nothing.
    list_->setLength(std::max(list_->length(), h * static_cast<float>(line + 1)));
    const View cell = list_->content().group(fmt::format("row{}", index), box);

    const bool mine = topic.userId == AppFunc::player().id;
    // The handler keeps the index and not a reference to the topic, because the next reply
    // replaces the whole of `BBSInfoList`.
    cell.button(fmt::format("listBase{}", index), mine ? ownRow : otherRow,
                bind([this, index] { OnListReportTap(index); }))
        .sized(w, h)
        .at(0.5f, 0.5f)
        .tagged(index);

    cell.text("nameText", topic.name, 56).at(0.0364f, 0.8333f, Anchor::MiddleLeft).verbatim().fitted(0.42f * w);
    cell.text("timeText", topic.time, 56).at(0.789f, 0.8333f);
    const bool deleted = topic.state != BBSStateKind::None;
    // A deletion notice goes through the same cut as a topic's text. The cut bounds the number of
    // characters, `fitted` the width on the plate.
    cell.text("commentText", utf16Left(rowText(topic), rowTextMax), 56)
        .at(0.2652f, 0.55f, Anchor::MiddleLeft)
        .verbatim()
        .colored(deleted ? Palette::red : Palette::ink)
        .fitted(0.72f * w);

    const float side = 0.625f * h;
    auto& faceBG =
        cell.picture("faceBG", "parts_017").sized(side, side).at(0.0294f, 0.05f, Anchor::LowerLeft).tagged(index);
    // A writer who is not among the users leaves the empty face plate alone, without lamp, couple
    // mark or black-list mark.
    const auto writer = std::ranges::find(bbListUser, topic.userId, &OtherUserData::userId);
    if (writer != bbListUser.end()) {
        auto& face = cell.picture("face", "Image/null").on(faceBG).sized(side, side);
        showFace(faceBG, face, writer->userId, writer->sex, writer->avatar.hash);
        cell.picture(fmt::format("loginLamp{}", index), Lamp::getTextureName(writer->lastLoginDttm)).at(0.265f, 0.25f);
        // A negative index means no couple. As that is ruled out first, a player without a partner
        // cannot match a writer without one and see the icon for the same couple.
        if (writer->coupleIdx >= 0) {
            const bool ours = writer->coupleIdx == AppFunc::player().coupleIdx;
            cell.picture("marriageIcon", ours ? "icon_010" : "icon_011").on(faceBG, 0, 0.85f).scaled(0.8f);
        }
        if (writer->isRegisteredBlacklist) {
            cell.button(fmt::format("BlacklistIcon{}", index), "button_blacklist_icon",
                        bind(&BBSAllMainBase::OnTapBlacklistIcon))
                .on(faceBG, 0.8f, 0.1f)
                .scaled(0.6f);
        }
    }

    auto& genreBG = cell.picture("listGenreBG", "parts_cmn_003").at(0.307f, 0.15f, Anchor::LowerLeft);
    genreBG.sized(genreBG.width() * scaleGenreBG, genreBG.height()).at(0.307f, 0.15f, Anchor::LowerLeft);
    cell.text("listGenre", AppFunc::getGameData().getAppBBSGenre(topic.genre).name, 52)
        .on(genreBG)
        .fitted(0.92f * genreBG.width());

    const bool replied = topic.replyNum >= 1;
    cell.picture("replyObjList", "icon_029_1").at(0.7852f, 0.25f).shown(replied);
    cell.text("replyNumList", std::to_string(topic.replyNum), 48).at(0.8184f, 0.25f, Anchor::MiddleLeft).shown(replied);
    cell.picture("newReplyList", "icon_035").at(0, 0, Anchor::LowerLeft).shown(topic.newReply != 0);

    auto& watch = cell.button(fmt::format("watchList{}", index), watchPicture(topic.watch),
                              bind([this, index] { OnListWatchTap(index); }))
                      .at(0.5364f, 0.8333f)
                      .tagged(index);
    // Appended for every row, deleted topics included, since a skipped row would shift the marks
    // of those after it.
    watchList.emplace_back(watch);
}

void BBSAllMainBase::OnListReportTap(int index) {
    // Dragging the list can end on a row, and that must not open its thread.
    if (list_->isDraged()) return;
    const BoardTopicListInfo& topic = BBSInfoList.at(static_cast<std::size_t>(index));
    playSE("tap");
    openThread(parentBase, scene_, topic.idx, topic.genre, false);
}

void BBSAllMainBase::OnListWatchTap(int index) {
    if (list_->isDraged()) return;
    const BoardTopicListInfo& topic = BBSInfoList.at(static_cast<std::size_t>(index));
    playSE("tap");
    CommonFunc::loadScreenIndicator(true);
    // The reply does not say which row it is for, so the index waits here until `setWatchUpdate`
    // reads it.
    m_watchSelectIdx = index;
    // Fixed at the tap and carried into the reply's handler, so that the message names what was
    // asked for even if the topic has changed meanwhile.
    const bool add = topic.watch == 0;
    watchCommand(add, topic.idx).send(bind([this, add](const Json&) { getRequestWatch(add); }));
}

// Rows with a code get their own text, and the row with code 0 serves all the rest, which is why
// the loop passes over it. After a refusal the list is fetched from its first page. The chained
// calls work on the local `sent`, which is then moved out to the caller.
Command BBSAllMainBase::watchCommand(bool add, int topic) {
    Command sent = command(add ? "board.add_watch" : "board.remove_watch", {{"topic", topic}});
    const auto& table = add ? keys_.addRefusals : keys_.removeRefusals;
    for (const WatchRefusal& row : table) {
        if (row.code != 0) sent.refusal(row.code, T::_(row.key));
    }
    // The marks show the server's state again.
    return std::move(sent.otherwise(T::_(refusalKey(table, 0))).afterRefusal(bind(&BBSAllMainBase::reload)));
}

void BBSAllMainBase::getRequestWatch(bool added) {
    CommonFunc::loadScreenIndicator(false);
    appManager().loadMaskActive(false, false);
    setWatchUpdate();
    showMessage(T::_(added ? keys_.added : keys_.removed, AppDefine::BBS_WATCH_NAME()));
}

// Turns the mark over on the spot once the server has agreed, so the list need not be fetched
// again and keeps its place.
void BBSAllMainBase::setWatchUpdate() {
    // A newer reply may have replaced the topics by a shorter list since the tap, so the index is
    // checked again.
    if (m_watchSelectIdx < 0 || m_watchSelectIdx >= static_cast<int>(BBSInfoList.size())) return;
    BoardTopicListInfo& topic = BBSInfoList[static_cast<std::size_t>(m_watchSelectIdx)];
    topic.watch = topic.watch == 0 ? 1 : 0;
    // Checked apart from the topics, because closing empties `watchList` but not `BBSInfoList`.
    if (m_watchSelectIdx >= static_cast<int>(watchList.size())) return;
    if (auto& mark = watchList[static_cast<std::size_t>(m_watchSelectIdx)])
        mark->changeFaces(watchPicture(topic.watch));
}

void BBSAllMainBase::OnTapBlacklistIcon() {
    showWarning(T::_("BBSAllMainBase#851"));
}

void BBSAllMainBase::OnFarm() {
    AppGameData& game = AppFunc::getGameData();
    game.m_selectFarmType = FarmType::Single;
    // The player's own id replaces whichever user was selected, so the choice made for the board
    // does not carry over to the next scene.
    game.m_selectUserId = AppFunc::player().id;
    CommonFunc::changeScene("MainFarm");
}

void BBSAllMainBase::OnFriend() {
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::player().id;
    game.m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

// Scrolling to the present offset ends a glide where it is, so the rows do not run on beneath a
// pop-up. Before the view is built there is no list to stop.
void BBSAllMainBase::stopGlide() {
    if (list_) list_->scrollTo(list_->offset());
}

void BBSAllMainBase::OnFixedPhrase() {
    stopGlide();
    openFixedPhrase(parentBase, scene_);
}

void BBSAllMainBase::OnCreate() {
    stopGlide();
    parentBase.bbsAllCreate->open();
}

void BBSAllMainBase::OnSearch() {
    stopGlide();
    // The search is switched on, filled and then raised, in three steps, where the other pop-ups
    // here need only `open`.
    parentBase.bbsAllSearch->setActive(true);
    parentBase.bbsAllSearch->setInfo();
    parentBase.bbsAllSearch->Rise();
}

void BBSAllMainBase::OnUpdate() {
    reload();
}

} // namespace grelo
