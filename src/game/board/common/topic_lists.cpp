/*
 * Gives the three topic list screens what sets them apart from their shared base: header buttons,
 * list request and what they do once a reply is in. Control runs from a tap to a scene switch or a
 * list request, and from the reply through afterList and showPages back to the screen. The search
 * exists twice: pending in the scene's root while it is edited, and committed in the game data
 * once a search has succeeded. Paging reads the committed one, so half-finished edits do not leak
 * into the rows. The watch list keeps its order and filter as bits in the root.
 */
#include "game/board/common/topic_list_base.h"
#include "game/board/common/topic_search.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// One spot serves two uses: the way to the watch list on the first view, the way back on the other
// two screens.
constexpr float boardBtnY = 0.9306f;
constexpr float boardBtnX = 0.0554f;
constexpr float toggleY = 0.8109f;

// The screens hold spans onto these tables, so they need static storage. An unlisted code such as
// 7 falls to the entry with code 0.
constexpr WatchRefusal firstAdd[] = {
    {1, "BBSALLFirstList#824"}, {2, "BBSALLFirstList#827"}, {3, "BBSALLFirstList#830"},  {4, "BBSALLFirstList#833"},
    {5, "BBSALLFirstList#836"}, {6, "BBSALLFirstList#839"}, {10, "BBSALLFirstList#842"}, {0, "BBSALLFirstList#845"}};
// Codes 1 and 2 mean something else here than when adding, with keys of their own, so the two
// tables cannot be merged.
constexpr WatchRefusal firstRemove[] = {
    {1, "BBSALLFirstList#888"}, {2, "BBSALLFirstList#891"}, {11, "BBSALLFirstList#894"}, {0, "BBSALLFirstList#897"}};

constexpr WatchRefusal threadAdd[] = {{1, "BBSAllThread#920"},  {2, "BBSAllThread#923"}, {3, "BBSAllThread#926"},
                                      {4, "BBSAllThread#929"},  {5, "BBSAllThread#932"}, {6, "BBSAllThread#935"},
                                      {10, "BBSAllThread#938"}, {0, "BBSAllThread#941"}};
constexpr WatchRefusal threadRemove[] = {
    {1, "BBSAllThread#984"}, {2, "BBSAllThread#987"}, {11, "BBSAllThread#990"}, {0, "BBSAllThread#993"}};

constexpr WatchRefusal watchAdd[] = {
    {1, "BBSAllWatchList#970"}, {2, "BBSAllWatchList#973"}, {3, "BBSAllWatchList#976"},  {4, "BBSAllWatchList#979"},
    {5, "BBSAllWatchList#982"}, {6, "BBSAllWatchList#985"}, {10, "BBSAllWatchList#988"}, {0, "BBSAllWatchList#991"}};
constexpr WatchRefusal watchRemove[] = {{1, "BBSAllWatchList#1034"},
                                        {2, "BBSAllWatchList#1037"},
                                        {11, "BBSAllWatchList#1040"},
                                        {0, "BBSAllWatchList#1043"}};

} // namespace

BBSALLFirstList::BBSALLFirstList(BBSScreen& base)
    : BBSAllMainBase(base, BBSScene::FirstView,
                     {.listMissing = "BBSALLFirstList#765",
                      .listFailed = "BBSALLFirstList#782",
                      .added = "BBSALLFirstList#810",
                      .removed = "BBSALLFirstList#874",
                      .addRefusals = firstAdd,
                      .removeRefusals = firstRemove}) {}

// The page text and arrows have to exist before the first reply, because showPages writes to them
// without a check.
void BBSALLFirstList::buildHeader(const View& view) {
    buildCommands(view);
    view.button("watchBtn", "button_boardwatch", bind(&BBSALLFirstList::OnWatch)).at(boardBtnX, boardBtnY).sound("tap");
    showPageButtons(view);
}

// The request carries no "p" field, so whichever page is asked for, the same request goes out.
Command BBSALLFirstList::listRequest(int /*page*/) {
    // One page of the newest topics, whatever the server counts.
    return command("board.topic_list", {{"mode", 2}});
}

void BBSALLFirstList::afterList(const Json& reply) {
    AppFunc::player().newAllBbsReply = reply["common_board_new_reply"].asInt(0);
}

// Replaces the base's page display instead of adding to it: the text stays "1/1" even when the
// reply counts 7 pages, and neither arrow can lead away.
void BBSALLFirstList::showPages() {
    pageObj->ChangeText("1/1");
    prevBtn->hide();
    nextBtn->hide();
}

void BBSALLFirstList::OnWatch() {
    CommonFunc::loadScreenIndicator(true);
    parentBase.switchTo(BBSScene::FirstView, BBSScene::Watch);
}

BBSAllThread::BBSAllThread(BBSScreen& base)
    : BBSAllMainBase(base, BBSScene::Thread,
                     {.listMissing = "BBSAllThread#861",
                      .listFailed = "BBSAllThread#878",
                      .added = "BBSAllThread#906",
                      .removed = "BBSAllThread#970",
                      .addRefusals = threadAdd,
                      .removeRefusals = threadRemove}) {}

void BBSAllThread::buildHeader(const View& view) {
    buildCommands(view);
    view.button("firstViewBtn", "button_boardtop", bind(&BBSAllThread::OnFirstViewBtn))
        .at(boardBtnX, boardBtnY)
        .sound("tap");
    showPageButtons(view);
}

// Builds the request from the committed search, so turning a page stays within the last search
// that succeeded, whatever the pop-up holds. With genre 3, no code and no text it sends "related",
// "p" and "genre".
Command BBSAllThread::listRequest(int page) {
    // This is plain paging: a flag left from a failed search would make afterList commit the
    // pending search on this reply.
    m_searchFlag = false;
    const SelectionState& game = AppFunc::getGameData();
    Command list = command("board.topic_list", {{"related", game.m_bbsSearchRelated}, {"p", page}});
    // An empty code, an empty text and genre -1 each mean no such condition, and their fields are
    // left out.
    if (!game.m_bbsSearchCode.empty()) list.with("code", game.m_bbsSearchCode);
    if (game.m_bbsSearchGenre != -1) list.with("genre", game.m_bbsSearchGenre);
    if (!game.m_bbsSearchText.empty()) list.with("text", game.m_bbsSearchText);
    return list;
}

// Sends the pending search without touching the committed one, which changes in afterList when the
// reply is good. The raised flag is what tells that reply from one to a page request.
void BBSAllThread::SetListSearch() {
    CommonFunc::loadScreenIndicator(true);
    // A new search starts at its first page; the request itself names no page.
    m_page = 0;
    m_searchFlag = true;
    Command search = command("board.topic_list", {{"related", parentBase.m_related}});
    if (!parentBase.m_code.empty()) search.with("code", parentBase.m_code);
    if (parentBase.m_genre != -1) search.with("genre", parentBase.m_genre);
    if (!parentBase.m_text.empty()) search.with("text", parentBase.m_text);
    // A failed search leaves the pop-up open over the rows of the last one.
    search.refusal(1, T::_("BBSAllThread#861"))
        .otherwise(T::_("BBSAllThread#878"), goTo("Title"))
        .send(bind(&BBSAllThread::getRequestBBList));
}

// Reads and clears the flag in one step, so a search is committed once. A reply to a page request
// returns here and leaves both the committed search and the pop-up alone.
void BBSAllThread::afterList(const Json& /*reply*/) {
    if (!std::exchange(m_searchFlag, false)) return;
    SelectionState& game = AppFunc::getGameData();
    game.m_bbsSearchRelated = parentBase.m_related;
    game.m_bbsSearchCode = parentBase.m_code;
    game.m_bbsSearchGenre = parentBase.m_genre;
    game.m_bbsSearchText = parentBase.m_text;
    parentBase.bbsAllSearch->Hide();
}

void BBSAllThread::OnFirstViewBtn() {
    CommonFunc::loadScreenIndicator(true);
    parentBase.switchTo(BBSScene::Thread, BBSScene::FirstView);
}

BBSAllWatchList::BBSAllWatchList(BBSScreen& base)
    : BBSAllMainBase(base, BBSScene::Watch,
                     {.listMissing = "BBSAllWatchList#909",
                      .listFailed = "BBSAllWatchList#926",
                      .added = "BBSAllWatchList#954",
                      .removed = "BBSAllWatchList#1020",
                      .addRefusals = watchAdd,
                      .removeRefusals = watchRemove}) {}

// Both buttons of each pair are built hidden, and showPages later picks the one that fits the
// current bits.
void BBSAllWatchList::buildHeader(const View& view) {
    view.button("firstViewBtn", "button_boardtop", bind(&BBSAllWatchList::OnFirstViewBtn))
        .at(boardBtnX, boardBtnY)
        .sound("tap");
    showPageButtons(view);
    // The two order buttons share one x, so that swapping them looks like a single button changing
    // its face.
    const auto toggle = [&view](std::string name, const char* picture, float x, Action action) {
        return Handle<GUI3DTextureBase>(
            view.button(std::move(name), picture, std::move(action)).at(x, toggleY).sound("tap").hidden());
    };
    orderAscBtn = toggle("orderAscBtn", "button_boardsort1", 0.1036f, bind(&BBSAllWatchList::OnOrder));
    orderDescBtn = toggle("orderDescBtn", "button_boardsort2", 0.1036f, bind(&BBSAllWatchList::OnOrder));
    // The filter answers a tap only: it shows no pressed face.
    const auto filter = [&view](std::string name, const char* picture, Action action) {
        // "button_boardsort3" becomes "button_boardsort3_0" and "button_boardsort3_1".
        const std::string normal = std::string(picture) + "_0";
        const std::string second = std::string(picture) + "_1";
        return Handle<GUI3DTextureBase>(view.faces(std::move(name), {normal, second})
                                            .blocking()
                                            .onTap(std::move(action))
                                            .at(0.2536f, toggleY)
                                            .sound("tap")
                                            .hidden());
    };
    fillterALLWatchBtn = filter("fillterALLWatchBtn", "button_boardsort3", bind(&BBSAllWatchList::OnNewWatch));
    fillterNewWatchBtn = filter("fillterNewWatchBtn", "button_boardsort4", bind(&BBSAllWatchList::OnNewWatch));
}

// The order and filter bits travel with each request, so changing a bit needs no more than a
// reload.
Command BBSAllWatchList::listRequest(int page) {
    return command("board.topic_list", {{"mode", 1}, {"p", page}, {"watch", parentBase.m_watchBitFlag}});
}

// Shows one button of each pair. With both bits set these are orderDescBtn and fillterNewWatchBtn,
// with neither set orderAscBtn and fillterALLWatchBtn.
void BBSAllWatchList::showPages() {
    setPageText();
    const int bits = parentBase.m_watchBitFlag;
    orderDescBtn->show((bits & BBSWatchBitFlagKind::ListDesc) != 0);
    orderAscBtn->show((bits & BBSWatchBitFlagKind::ListDesc) == 0);
    fillterNewWatchBtn->show((bits & BBSWatchBitFlagKind::New) != 0);
    fillterALLWatchBtn->show((bits & BBSWatchBitFlagKind::New) == 0);
}

void BBSAllWatchList::OnFirstViewBtn() {
    CommonFunc::loadScreenIndicator(true);
    parentBase.switchTo(BBSScene::Watch, BBSScene::FirstView);
}

// The exclusive or flips the order bit alone and keeps the filter. The reload goes back to the
// first page, since a page number of the old order names other topics in the new one.
void BBSAllWatchList::OnOrder() {
    parentBase.m_watchBitFlag ^= BBSWatchBitFlagKind::ListDesc;
    reload();
}

// Flips the filter bit and keeps the order. The page count can change with the filter, so this too
// starts again at the first page.
void BBSAllWatchList::OnNewWatch() {
    parentBase.m_watchBitFlag ^= BBSWatchBitFlagKind::New;
    reload();
}

} // namespace grelo
