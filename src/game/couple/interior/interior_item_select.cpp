/*
 * Draws one category of interior items as a paged grid, built from the room's edit copy, with the
 * placed ones ahead of the held ones. A change of tab, order or search word runs refill, which
 * rebuilds interiorList through gather, then sends the pager to page 0 and calls setList to make
 * the cells. setList also starts checkPage, which fetches missing pictures and draws the page
 * again. Cells carry indexes into interiorList, so a refill has to be followed by setList. A tap
 * passes the choice to InteriorGUI, while bulk removal changes the edit copy itself, one item per
 * frame.
 */
#include "game/couple/interior/interior_item_select.h"

#include <algorithm>

#include "engine/io/strings.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "game/core/define_names.h"
#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_gui.h"
#include "game/couple/interior/interior_manager.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/download/download_controller.h"
#include "game/ui/destinations.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/pager.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum InteriorCategory;
using IdxList::Sort;

// Two rows of six. setList puts position 0 to 5 in the upper row and the rest in the lower one, so
// perPage must stay twice columns or cells would lie on top of each other.
constexpr int perPage = 12;
constexpr int columns = 6;
constexpr const char* listFile = "InteriorListConf";
// The key of this list's entry in listFile. The file holds a container of such entries, so a
// changed key would lose the stored order.
constexpr int interiorKind = 22;
// Compared with the count of held frames times the length of the current frame, so at 60 frames a
// second a press counts as long after about 42 frames.
constexpr float longPressSeconds = 0.7f;

struct TabInfo {
    InteriorCategory kind;
    const char* picture;
    const char* plate;
};
// The row number is the tab's index: TabStrip gets the tabs in this order and OnTab reads the
// category back by it. A new row also needs the 6 in tabIndex and the clamp to 5 in OnTab changed.
constexpr TabInfo tabInfos[] = {
    {Frame, "tab_097", "parts_000_4"},        {Ceiling, "tab_098", "parts_000_5"},
    {Floor, "tab_099", "parts_000_6"},        {Wall, "tab_100", "parts_000_7"},
    {FloorPattern, "tab_101", "parts_000_0"}, {WallPattern, "tab_102", "parts_000_1"},
};

// A category without a row, such as None, gives 0, the Frame tab, so the result can be used as an
// index into tabInfos.
int tabIndex(InteriorCategory kind) {
    for (int i = 0; i < 6; ++i) {
        if (tabInfos[i].kind == kind) return i;
    }
    return 0;
}

std::string kindName(InteriorCategory kind) {
    switch (kind) {
    case Frame: return AppDefine::INTERIOR_KIND_FRAME();
    case Ceiling: return AppDefine::INTERIOR_KIND_CEILING();
    case Floor: return AppDefine::INTERIOR_KIND_FLOOR();
    case Wall: return AppDefine::INTERIOR_KIND_WALL();
    case FloorPattern: return AppDefine::INTERIOR_KIND_FLOOR_PATTERN();
    default: return AppDefine::INTERIOR_KIND_WALL_PATTERN();
    }
}

// The button shows the order in force, not the one a press would bring. Values outside the listed
// ones get the newest-first picture, which matches the default in heldBefore.
const char* sortPicture(int sort) {
    switch (static_cast<Sort>(sort)) {
    case Sort::ItemNum: return "button_409_0";
    case Sort::RareDesc: return "button_sort_des";
    case Sort::RareAsc: return "button_sort_asc";
    default: return "button_sort_latest";
    }
}

// The cycle is newest, number held, rarest first, least rare first, then newest again.
int nextSort(int sort) {
    switch (static_cast<Sort>(sort)) {
    case Sort::UpdateTimeDesc: return static_cast<int>(Sort::ItemNum);
    case Sort::ItemNum: return static_cast<int>(Sort::RareDesc);
    case Sort::RareDesc: return static_cast<int>(Sort::RareAsc);
    case Sort::RareAsc: return static_cast<int>(Sort::UpdateTimeDesc);
    default: return sort;
    }
}

/// Held entries in the order of the sort; equal ones newest first, then by the larger id.
bool heldBefore(const UserHaveInteriorEx& a, const UserHaveInteriorEx& b, int sort) {
    // Breaks ties for the other orders and is the whole order for newest first. Two entries with
    // the same time and id compare false both ways, as a sort needs. With RareAsc, rarity 3 at
    // time 10, rarity 3 at time 20 and rarity 1 come out as rarity 1, then time 20, then time 10.
    const auto newer = [&] {
        if (a.sortUnixTimeCnt != b.sortUnixTimeCnt) return a.sortUnixTimeCnt > b.sortUnixTimeCnt;
        return a.interiorId > b.interiorId;
    };
    switch (static_cast<Sort>(sort)) {
    case Sort::ItemNum: return a.num != b.num ? a.num > b.num : newer();
    case Sort::RareDesc: return a.rarity != b.rarity ? a.rarity > b.rarity : newer();
    case Sort::RareAsc: return a.rarity != b.rarity ? a.rarity < b.rarity : newer();
    default: return newer();
    }
}

} // namespace

InteriorItemSelect::InteriorItemSelect(InteriorManager& room)
    : Popup({.size = {1, 1}, .frame = "window_000", .layer = LayerName::PopUp, .depth = -6}), room_(room) {}

// Gives one entry per placed item, with num 1 and its slot in fieldId, then one per held stack,
// with fieldId -1; setList and OnCell tell the two apart by that sign. An item placed in slots 3
// and 7 with five more held makes three entries: slot 3, slot 7 and the stack of 5. It also
// reorders the edit copy's placed list by slot, so indexes into that list do not survive a call.
std::vector<UserHaveInteriorEx> InteriorItemSelect::gather(InteriorManager& room, InteriorCategory tab, int sort,
                                                           const std::string& keyword) {
    const AppGameData& game = AppFunc::getGameData();
    const InteriorScene scene = room.viewScene();
    std::vector<UserHaveInteriorEx> placed, held;
    // The edit copy itself keeps the slot order, which a save's additions and a bulk removal then follow.
    std::ranges::stable_sort(room.edit.m_editPutInteriorList, {}, &UserPutInterior::fieldId);
    for (const UserPutInterior& put : room.edit.m_editPutInteriorList) {
        const AppInterior& master = game.getInteriorData(put.interiorId);
        if (master.id == -1 || master.category != tab || !InteriorRoom::usableIn(put.interiorId, scene)) continue;
        UserHaveInteriorEx entry;
        entry.interiorId = put.interiorId;
        entry.num = 1;
        entry.fieldId = put.fieldId;
        entry.rarity = master.rarity;
        placed.push_back(entry);
    }
    // A stack may stand in the list with a count of zero, for instance when its last piece has
    // been placed; such stacks get no cell.
    for (const UserHaveInterior& have : room.edit.m_editHaveInteriorList) {
        const AppInterior& master = game.getInteriorData(have.interiorId);
        if (have.num <= 0 || master.id == -1 || master.category != tab) continue;
        if (!InteriorRoom::usableIn(have.interiorId, scene)) continue;
        UserHaveInteriorEx entry;
        static_cast<UserHaveInterior&>(entry) = have;
        entry.fieldId = -1;
        entry.rarity = master.rarity;
        held.push_back(entry);
    }
    // The chosen order applies to the held stacks alone. The placed entries keep their slot order
    // and stay in front whatever the sort is.
    std::ranges::stable_sort(held, [sort](const auto& a, const auto& b) { return heldBefore(a, b, sort); });
    placed.insert(placed.end(), held.begin(), held.end());
    if (!keyword.empty()) {
        // Runs on the joined list, so a search covers placed and held entries alike, and erasing
        // keeps the order of those that remain.
        std::erase_if(placed, [&](const UserHaveInteriorEx& entry) {
            return !containsFolded(game.getInteriorData(entry.interiorId).name, keyword);
        });
    }
    return placed;
}

void InteriorItemSelect::loadSettings() {
    // The exchange sets the flag and returns its old value, so the file is read at the first
    // opening of this object and later openings go on with sort_ as it stands.
    if (std::exchange(settingsRead_, true)) return;
    FileControler<ListConfigContainer> file;
    file.load(listFile);
    if (const ListConfig* config = file.container.getConfig(interiorKind)) {
        sort_ = static_cast<int>(config->sort);
        return;
    }
    // No entry yet: the default is written at once.
    file.container.configs.push_back({.kind = interiorKind, .optFilter = 0, .sort = Sort::UpdateTimeDesc});
    file.save(listFile);
    sort_ = static_cast<int>(Sort::UpdateTimeDesc);
}

void InteriorItemSelect::saveSettings() const {
    FileControler<ListConfigContainer> file;
    // Loads the file afresh because save writes the whole container; without this the entries of
    // other kinds would be lost. An existing entry keeps its optFilter.
    file.load(listFile);
    if (ListConfig* config = file.container.getConfig(interiorKind)) {
        config->sort = static_cast<Sort>(sort_);
    } else {
        file.container.configs.push_back({.kind = interiorKind, .optFilter = 0, .sort = static_cast<Sort>(sort_)});
    }
    file.save(listFile);
}

// The stored order must be read before opening runs refill, which sorts by it. The search word
// starts empty at each opening, while the tab is kept in the room and comes back as it was left.
// Stopping check_ drops an opening or page check still waiting.
void InteriorItemSelect::open() {
    loadSettings();
    keyword.clear();
    if (room_.selectTab == None) room_.selectTab = Frame;
    check_.stop();
    check_ = start(opening());
}

Task InteriorItemSelect::opening() {
    refill();
    // The first page's pictures come before the list slides in, so that no cell stands empty.
    DownloadController& dl = downloads();
    // The controller's check list is also filled by checkPage, so it is emptied first to keep
    // earlier requests out of this download.
    dl.clearCheckResouceId();
    for (std::size_t i = 0; i < std::min<std::size_t>(perPage, interiorList.size()); ++i) {
        dl.setCheckResouceData(ItemKind::Interior, interiorList[i].interiorId, FileCategory::Animation,
                               TextureSizeKind::M, 0, MissingResources::bothFiles);
    }
    co_await dl.getDLData();
    Popup::open();
}

void InteriorItemSelect::refill() {
    interiorList = gather(room_, room_.selectTab, sort_, keyword);
}

void InteriorItemSelect::InitView(const View& view) {
    // Cells ignore taps and long presses while this is set, so a value left from an earlier view
    // would lock the new list.
    isLongHold = false;
    const Rect area = view.part({0.5f, 0.4109f}, {0.98891f, 0.67175f});
    scrollBG_ = view.frame("scrollBG", tabInfos[tabIndex(room_.selectTab)].plate, area);
    cells_ = view.group("listParent", area);
    emptyText_ = view.text("explainListText", "", 52)
                     .atPoint(area.centre())
                     .colored(Palette::ink)
                     .wrapped(0.8f * area.width)
                     .hidden();

    // The tabs stand on the list's top edge, one sixth of it each.
    std::vector<Tab> tabs;
    for (const TabInfo& info : tabInfos) tabs.push_back({std::string("tab_") + info.picture, info.picture});
    tabs_ = view.add<TabStrip>("tabParent", tabs, Vec2{area.x, area.yMax()}, bind(&InteriorItemSelect::OnTab));
    tabs_->select(tabIndex(room_.selectTab));

    view.button("endBtn", "button_011", bind(&InteriorItemSelect::OnClose)).at(0.9559f, 0.9218f).sound("back");
    view.button("gachaBtn", "button_184", bind(&InteriorItemSelect::OnGacha)).at(0.82f, 0.9218f).silent();
    // The arrows stand 0.09 of the window to each side of the page text and 10.6 units above it.
    const Rect pageBar = view.part({0.1292f, 0.9425f}, {0.26f, 0.1f});
    const View top = view.group("pageBar", pageBar);
    // The pager measures in parts of its bar, so lengths given for the window are converted. In a
    // bar 0.26 as wide as the window, the spread of 0.09 becomes about 0.35.
    pager_ = top.add<Pager>("pager",
                            PagerStyle{.perPage = perPage,
                                       .place = {0.5f, 0.5f},
                                       .spread = 0.09f * view.width() / pageBar.width,
                                       .fontSize = 58,
                                       .repeats = true,
                                       .arrowRise = 10.6f / pageBar.height},
                            bind(&InteriorItemSelect::setList));
    sortBtn_ =
        view.button("sortBtn", sortPicture(sort_), bind(&InteriorItemSelect::OnSort)).at(0.085f, 0.88f).sound("tap");
    searchBtn_ = view.button("keywordBtn", keyword.empty() ? "button_408_2" : "button_408_1",
                             bind(&InteriorItemSelect::OnKeyword))
                     .at(0.175f, 0.88f)
                     .silent();
    keyboard_ = view.add<KeyboardInput>("keyboard");

    const Rect removalBar = view.part({0.5f, 0.92f}, {0.4f, 0.13f});
    const View removal = view.group("parentAllRemoveBG", removalBar);
    removal.frame("removePlate", "parts_182");
    const Rect icon = removal.picture("removeIcon", "parts_181").at(0.02f, 0.5f, Anchor::MiddleLeft).bounds();
    // The order must match names here and enabled in changeRemoveButtonActives, since removeBtns_
    // is filled and switched by the same index.
    const std::pair<AllRemoveTargetKind, const char*> buttons[] = {
        {AllRemoveTargetKind::All, "button_392"},
        {AllRemoveTargetKind::Ceiling, "button_393"},
        {AllRemoveTargetKind::FloorObj, "button_394"},
        {AllRemoveTargetKind::WallObj, "button_395"},
    };
    static const char* names[] = {"removeAllBtn", "removeCeilingBtn", "removeFloorObjBtn", "removeWallObjBtn"};
    // The first button 1.2 of its widths from the icon, the rest one width apart; our wider buttons shrink to end
    // inside the bar.
    const float buttonWidth = GUI3DTextureBase::facesOf("button_392").front().width();
    const float room = removalBar.xMax() - icon.centre().x;
    // The last button's centre lies 1.2 + 3 = 4.2 widths from the icon and its edge half a width
    // further, hence 4.7. With 470 units of room and buttons 125 wide the scale is 0.8, the width
    // 100, the centres at 120, 220, 320 and 420, and the last edge at 470. The min keeps narrow
    // buttons from being enlarged.
    const float scale = std::min(1.0f, room / (4.7f * buttonWidth));
    for (int i = 0; i < 4; ++i) {
        const auto [target, picture] = buttons[i];
        const float x = icon.centre().x + (1.2f + static_cast<float>(i)) * scale * buttonWidth;
        removeBtns_[i] = removal.button(names[i], picture, bind([this, target] { OnRemove(target); }))
                             .scaled(scale)
                             .atPoint({x, removalBar.centre().y})
                             .tagged(static_cast<int>(target))
                             .sound("ok");
    }

    // The detail view lies over everything, and a tap anywhere closes it.
    detail_ = view.group("detail");
    detail_.curtain("detailTouchObj").onTap(bind(&InteriorItemSelect::OnDetailTap)).sound("tap");
    // No frame, title or close button: the dimmed screen is the window. The name stands above the centre by a 3.25th
    // of the catcher (1.15 of the screen), narrowed to 0.9 of its width.
    auto& frame = detail_.picture("detailItemFrame", "parts_178").scaled(0.9f, 1).at(0.5f, 0.5f + 1.15f / 3.25f);
    detailItemFrame = frame;
    frame.whileHeld(bind(&InteriorItemSelect::OnNameCopy));
    detailItemName =
        detail_.text("detailItemName", "", 50).on(frame).colored(Palette::ink).fitted(0.9f * frame.width());
    detail_.show(false);
    // Comes last because it uses the cells, pager, empty text and removal buttons made above.
    setList();
}

// Called again for each further frame of the same press, so isLongHold lets the first call through
// and turns the rest away. It stays set until OnDetailTap, which also keeps the release of the
// press from choosing the cell.
void InteriorItemSelect::openDetail(int index) {
    if (isLongHold || index < 0 || index >= static_cast<int>(interiorList.size())) return;
    isLongHold = true;
    isLongHoldNameCopy = false;
    const int id = interiorList[static_cast<std::size_t>(index)].interiorId;
    const AppInterior& master = AppFunc::getGameData().getInteriorData(id);
    clipText = master.name;
    // clipText keeps the name as the source for OnNameCopy.
    detailItemName->ChangeText(clipText);
    // The picture is made for each item, 2.5 times a cell's small size, its centre 1.25 name plates below the screen's.
    const View base = detail_.group("detailBase");
    auto& picture = base.button("detailImg", "item_s", bind(&InteriorItemSelect::OnDetailTap))
                        .scaled(2.5f)
                        .at(0.5f, 0.5f)
                        .sound("tap");
    picture.moved(0, -1.25f * detailItemFrame->height());
    picture.setItemImageTexture("", ItemKind::Interior, id, TextureSizeKind::S);
    detailBase_ = base;
    detail_.show(true);
}

void InteriorItemSelect::OnDetailTap() {
    detail_.show(false);
    // The picture belongs to one opening of the detail view, so it is destroyed here and built
    // anew next time; the frame and name plate are hidden and used again.
    if (detailBase_) detailBase_.node().destroy();
    isLongHold = false;
    isLongHoldNameCopy = false;
}

void InteriorItemSelect::OnNameCopy(int heldFrames) {
    // The flag gives one copy per opening of the detail view, however long the plate is held.
    if (isLongHoldNameCopy || static_cast<float>(heldFrames) * world().deltaTime() < longPressSeconds) return;
    isLongHoldNameCopy = true;
    playSE("tap");
    CommonFunc::setClipBoard(clipText, true);
}

void InteriorItemSelect::OnCellHeld(int index, int heldFrames) {
    if (static_cast<float>(heldFrames) * world().deltaTime() >= longPressSeconds) openDetail(index);
}

// Redraws the current page from interiorList without gathering it again; the pager calls it on a
// turn of the page. It does nothing until InitView has made the cell group.
void InteriorItemSelect::setList() {
    if (!cells_) return;
    // The count goes in before first and last are read, as the list may have become shorter since
    // the last drawing.
    pager_->setCount(interiorList.size());
    cells_.clear();
    const std::size_t first = pager_->first();
    const std::size_t last = pager_->last();
    const Rect area = cells_.box();
    for (std::size_t i = first; i < last; ++i) {
        const UserHaveInteriorEx& entry = interiorList[i];
        const int n = static_cast<int>(i - first);
        auto& cell =
            cells_
                .button("cell_" + std::to_string(i), "item_m",
                        bind([this, index = static_cast<int>(i)] { OnCell(index); }))
                .whileHeld(bind([this, index = static_cast<int>(i)](int frames) { OnCellHeld(index, frames); }))
                .silent();
        // Cells of their own size side by side from the list's left edge, the two rows about its middle.
        const Vec2 size = cell.size();
        const float column = static_cast<float>(n % columns);
        // Position 8 is column 2 of the lower row: its centre is 2.5 cell widths from the left
        // edge and half a cell height below the middle.
        cell.atPoint({area.x + (column + 0.5f) * size.x, area.centre().y + (n < columns ? 0.5f : -0.5f) * size.y});
        const View inside = cell.inside();
        inside.item("image", ItemKind::Interior, entry.interiorId, TextureSizeKind::M)
            .sized(inside.size() * 0.8f)
            .at(0.5f, 0.55f);
        inside.text("num", std::to_string(entry.num), 42).at(0.8052f, 0.09f).colored(Palette::ink);
        if (entry.fieldId >= 0) inside.picture("placed", "icon_interior_placed").at(0, 0, Anchor::LowerLeft);
    }
    const bool empty = interiorList.empty();
    emptyText_->show(empty);
    if (empty) {
        // The list's name goes into the text for an empty category or for a search without a match.
        const std::string what =
            T::_("InteriorItemSelect#1027", AppDefine::ITEM_KIND_INTERIOR_NAME(), kindName(room_.selectTab));
        emptyText_->ChangeText(keyword.empty() ? T::_("InteriorItemSelect#1039", what)
                                               : T::_("InteriorItemSelect#1044", what));
    }
    changeRemoveButtonActives();
    // The pictures of the page as drawn; it is drawn again once they have come.
    check_.stop();
    check_ = start(checkPage());
}

Task InteriorItemSelect::checkPage() {
    DownloadController& dl = downloads();
    dl.clearCheckResouceId();
    bool missing = false;
    for (std::size_t i = pager_->first(); i < pager_->last(); ++i) {
        dl.setCheckResouceData(ItemKind::Interior, interiorList[i].interiorId, FileCategory::Animation,
                               TextureSizeKind::M, 0, MissingResources::bothFiles);
    }
    // This ends the round of setList and checkPage: the redraw below starts another check, which
    // stops here once nothing is left to fetch.
    missing = !dl.m_check_resource_data.empty();
    if (!missing) co_return;
    co_await dl.getDLData();
    setList();
}

void InteriorItemSelect::OnTab(int index) {
    const InteriorCategory kind = tabInfos[std::clamp(index, 0, 5)].kind;
    if (kind == room_.selectTab) return;
    // A search word belongs to the tab it was typed in. It is cleared before refill, which would
    // otherwise filter the new category by it.
    if (!keyword.empty()) {
        keyword.clear();
        searchBtn_->changeFaces("button_408_2");
        showMessage(AppDefine::CANCEL_KEYWORD_MESSAGE_TEXT(), 3.5f);
    }
    room_.selectTab = kind;
    refill();
    pager_->setPage(0);
    // The plate follows the tab.
    const Vec2 size = scrollBG_->size();
    scrollBG_->changeFaces(tabInfos[tabIndex(kind)].plate);
    scrollBG_->sized(size);
    setList();
}

void InteriorItemSelect::OnCell(int index) {
    // The release after a long press only ends it.
    if (isLongHold || index < 0 || index >= static_cast<int>(interiorList.size())) return;
    playSE("tap");
    // A copy, so that the entry stays valid if the calls below lead to interiorList being rebuilt.
    const UserHaveInteriorEx entry = interiorList[static_cast<std::size_t>(index)];
    RoomEdit& edit = room_.edit;
    if (entry.fieldId < 0) {
        edit.m_selectItemId = entry.interiorId;
        // A held item has no slot yet, which -1 records. The selection must be written before the
        // call, as itemSelectPossessionChoice takes no arguments; a placed item's id, slot and
        // category are passed directly instead.
        edit.m_selectFieldId = -1;
        edit.m_selectKind = room_.selectTab;
        room_.gui().itemSelectPossessionChoice();
    } else {
        room_.gui().itemSelectInstatllChoice(entry.interiorId, entry.fieldId,
                                             InteriorRoom::categoryOf(entry.interiorId));
    }
}

void InteriorItemSelect::OnSort() {
    // The new order lives in sort_ until onClosed writes it to the file.
    sort_ = nextSort(sort_);
    sortBtn_->changeFaces(sortPicture(sort_));
    refill();
    pager_->setPage(0);
    setList();
}

void InteriorItemSelect::OnKeyword() {
    if (keyboard_->isOpen()) return;
    keyboard_->open(keyword, bind([this](const std::string& text) {
                        // Confirming the same word leaves the list and the current page as they
                        // are.
                        if (text == keyword) return;
                        keyword = text;
                        searchBtn_->changeFaces(keyword.empty() ? "button_408_2" : "button_408_1");
                        refill();
                        pager_->setPage(0);
                        setList();
                    }));
}

void InteriorItemSelect::OnClose() {
    Hide();
    room_.gui().OnItemListBackBtn();
}

void InteriorItemSelect::OnGacha() {
    goToGacha();
}

void InteriorItemSelect::onClosed() {
    // Stops the tasks that would redraw a closed list. A bulk removal cut off here keeps what it
    // has done so far: it pauses between items, after one has been moved completely from placed to
    // held.
    check_.stop();
    removal_.stop();
    saveSettings();
}

// Follows the edit copy, not the tab or search shown. One wall item of the player's own, usable in
// this scene, enables the All and Wall buttons and leaves Ceiling and Floor disabled.
void InteriorItemSelect::changeRemoveButtonActives() {
    bool any = false;
    bool rows[3] = {false, false, false};
    const int own = AppFunc::player().id;
    for (const UserPutInterior& placed : room_.edit.m_editPutInteriorList) {
        if (placed.ownerId != own || !InteriorRoom::usableIn(placed.interiorId, room_.viewScene())) continue;
        const InteriorCategory kind = InteriorRoom::categoryOf(placed.interiorId);
        // Categories without slots cannot be removed in bulk, and categoryRemove leaves them out
        // of All in the same way.
        if (InteriorRoom::slotCount(kind) == 0) continue;
        any = true;
        if (kind == Ceiling) rows[0] = true;
        if (kind == Floor) rows[1] = true;
        if (kind == Wall) rows[2] = true;
    }
    const bool enabled[] = {any, rows[0], rows[1], rows[2]};
    for (int i = 0; i < 4; ++i) {
        if (removeBtns_[i]) removeBtns_[i]->setEnabled(enabled[i]);
    }
}

void InteriorItemSelect::OnRemove(AllRemoveTargetKind target) {
    // One walk at a time: a second press while one runs would walk the same copy again.
    if (removal_.running()) return;
    // Kept apart from check_, because the walk ends in setList, which stops check_.
    removal_ = start(categoryRemove(target));
}

// Walks the placed list from its end, so taking out an entry shifts those already visited and
// leaves the lower indexes valid. Items that may not be removed bring a warning and the walk goes
// on.
Task InteriorItemSelect::categoryRemove(AllRemoveTargetKind target) {
    RoomEdit& edit = room_.edit;
    const int own = AppFunc::player().id;
    const int cap = AppFunc::player().interiorCap;
    bool rebuild = false;
    int index = static_cast<int>(edit.m_editPutInteriorList.size()) - 1;
    while (index >= 0) {
        // The copy may have changed since the last frame.
        index = std::min(index, static_cast<int>(edit.m_editPutInteriorList.size()) - 1);
        if (index < 0) break;
        // Copied because the entry leaves the list below while its id and slot are still needed.
        // The index moves on before the checks, so that a continue cannot meet the same entry
        // again.
        const UserPutInterior placed = edit.m_editPutInteriorList[static_cast<std::size_t>(index)];
        --index;
        const InteriorCategory kind = InteriorRoom::categoryOf(placed.interiorId);
        // A single target is matched by its number, so the Ceiling, FloorObj and WallObj values
        // must equal those of Ceiling, Floor and Wall in InteriorCategory.
        const bool counted = (target == AllRemoveTargetKind::All && InteriorRoom::slotCount(kind) > 0) ||
                             static_cast<int>(kind) == static_cast<int>(target);
        if (!counted || !InteriorRoom::usableIn(placed.interiorId, room_.viewScene())) continue;
        if (placed.ownerId != own) {
            showWarning(T::_("InteriorItemSelect#1867"));
            continue;
        }
        // Tested for each item against the held list as it is now. That list grows with each
        // removal, so a later item can be refused where an earlier one passed.
        if (!checkRemoveInterior(placed.interiorId, cap, edit.m_editHaveInteriorList)) {
            showWarning(T::_("InteriorItemSelect#1877", AppDefine::ITEM_KIND_INTERIOR_NAME()));
            continue;
        }
        room_.deleteObjAnimation(kind, placed.fieldId);
        // This and setAddInterior below form a pair: one placed piece becomes one held piece. With
        // just one of them the copy would lose or gain an item.
        setPutRemoveInterior(placed.fieldId, kind, edit.m_editPutInteriorList);
        room_.settingObjectMask(kind, false, true);
        setAddInterior(placed.interiorId, 1, edit.m_editHaveInteriorList);
        room_.clearEditObjectData();
        // The selection may name the slot just emptied, so it is dropped before the next frame.
        edit.clearSelection();
        if (kind == room_.selectTab) rebuild = true;
        // Waits one frame after each removed item, so ten removals take ten frames; skipped items
        // cost none.
        co_await nextFrame();
    }
    // The grid is rebuilt once, after the walk, and only if an item of the tab on show was
    // removed. Otherwise the cells are still right and the buttons alone need updating.
    if (rebuild) {
        refill();
        setList();
    } else {
        changeRemoveButtonActives();
    }
}

} // namespace grelo
