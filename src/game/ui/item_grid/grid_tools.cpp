/*
 * Runs the row of buttons at an item grid and keeps the state behind them: sort and option filter
 * for each kind in a settings file, category, keyword and picture book in members. build makes the
 * buttons that the show methods use, and settle picks the settings entry that conf returns, so
 * settle has to run for a kind before its sort or filter is read or changed. Several methods
 * return whether anything changed, which tells the caller when the list must be made again.
 */
#include "game/ui/item_grid/grid_tools.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/ui/item_grid/grid_categories.h"
#include "game/ui/item_grid/grid_sorts.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/kit/view.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

using IdxList::Sort;

GridTools::GridTools(std::string fileName, std::optional<int> version)
    : fileName_(std::move(fileName)), version_(version) {}

// Slots 1 and 2 each serve two buttons: the avatar and seed filters share one, the produce filter
// and the picture book the other. The positions are kept because showFor moves the keyword button.
void GridTools::build(const View& view, const std::array<float, 4>& slots, float y, Actions actions) {
    slots_ = slots;
    y_ = y;
    sortBtn = view.button("sortBtn", "button_sort_des", std::move(actions.sort)).at(slots[0], y);
    filAvatarBtn = view.button("filAvatarBtn", "button_441", std::move(actions.avatarFilter)).at(slots[1], y);
    // Both crop buttons use the same action, so it is copied into each lambda and not moved. The
    // numbers 0 and 1 are those that toggleCropFilter tells apart.
    filSeedBtn = view.button("filSeedBtn", "button_431", [seed = actions.cropFilter] { seed(0); }).at(slots[1], y);
    filProduceBtn =
        view.button("filProduceBtn", "button_432", [produce = actions.cropFilter] { produce(1); }).at(slots[2], y);
    pictureBookBtn = view.button("pictureBookBtn", "button_449", std::move(actions.pictureBook)).at(slots[2], y);
    keywordBtn = view.button("keywordBtn", "button_408_2", std::move(actions.keyword)).at(slots[3], y);
    // Nothing shows until showFor or showPictureBook has decided what the kind needs.
    for (auto* button : {&sortBtn, &filAvatarBtn, &filSeedBtn, &filProduceBtn, &pictureBookBtn, &keywordBtn}) {
        (*button)->hide();
    }
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        for (auto* button : {&sortBtn, &keywordBtn, &filAvatarBtn}) (*button)->setTouchable(false);
    }
}

void GridTools::showFor(WarehouseKind kind, bool avatarLit) {
    using enum WarehouseKind;
    const bool sorted = kind == Crop || kind == Object || kind == Avatar || kind == Interior;
    sortBtn->show(sorted);
    keywordBtn->show(sorted);
    filSeedBtn->show(kind == Crop);
    filProduceBtn->show(kind == Crop);
    filAvatarBtn->show(kind == Avatar);
    // Beside the filters where there are some.
    keywordBtn->at(slots_[kind == Crop || kind == Avatar ? 3 : 1], y_);
    keywordBtn->changeFaces(keyword.empty() ? "button_408_2" : "button_408_1");
    if (sorted) showGridSort(*sortBtn, conf().sort);
    if (kind == Crop) {
        // Two bits: 2 belongs to the seed button and 1 to the produce button, so 3 changes both
        // faces.
        const int filter = conf().optFilter;
        filSeedBtn->changeFaces(filter == 2 || filter == 3 ? "button_431_2" : "button_431_0");
        filProduceBtn->changeFaces(filter == 1 || filter == 3 ? "button_432_2" : "button_432_0");
    }
    filAvatarBtn->changeFaces(avatarLit ? "button_441_2" : "button_441_0");
}

// showFor leaves this button alone, so it has to be shown or hidden here whenever the kind
// changes.
void GridTools::showPictureBook(bool shown) {
    pictureBookBtn->show(shown);
    pictureBookBtn->changeFaces(pictureBookCheck ? "button_449_0" : "button_449_2");
}

// After one success the file is not read again, so changes in memory are not overwritten. After a
// failure the next call tries again.
bool GridTools::loadOnce() {
    if (loaded_) return true;
    loaded_ = file_.load(fileName_);
    if (version_) file_.container.upgradeTo(*version_, fileName_);
    return loaded_;
}

void GridTools::settle(WarehouseKind kind, int avatarFilter) {
    loadOnce();
    const int id = static_cast<int>(kind);
    auto& configs = file_.container.configs;
    const auto found = std::ranges::find(configs, id, &ListConfig::kind);
    if (found != configs.end()) {
        // An index and not a pointer, because a later push_back may move the entries.
        confIndex_ = static_cast<int>(found - configs.begin());
        return;
    }
    // A kind seen for the first time starts with the newest first. The avatar filter is stored for
    // avatars alone; other kinds start at 0.
    configs.push_back(
        {.kind = id, .optFilter = kind == WarehouseKind::Avatar ? avatarFilter : 0, .sort = Sort::UpdateTimeDesc});
    confIndex_ = static_cast<int>(configs.size()) - 1;
    // Even if the file could not be read, the entries in memory now count as loaded, so a later
    // loadOnce does not load over them.
    loaded_ = true;
    save();
}

// The reference holds until settle adds an entry, which may move the others.
ListConfig& GridTools::conf() {
    return grelo::at(file_.container.configs, confIndex_);
}

// Returns a reference so that pickCategory can write the choice through it. Kinds without
// categories share one spare field, set back to -1 on each call so that nothing written there
// lasts.
int& GridTools::category(WarehouseKind kind) {
    switch (kind) {
    case WarehouseKind::Crop: return cropKind_;
    case WarehouseKind::Object: return objectKind_;
    case WarehouseKind::Avatar: return avatarKind_;
    case WarehouseKind::Interior: return interiorKind_;
    default: noCategory_ = -1; return noCategory_;
    }
}

void GridTools::resetCategories() {
    cropKind_ = objectKind_ = avatarKind_ = -1;
    interiorKind_ = 0;
}

void GridTools::fillCategories(WarehouseKind kind, Callback<int> onTap) {
    if (!categoryColumn) return;
    categoryTabs_ = fillCategoryColumn(*categoryColumn, kind, category(kind), std::move(onTap));
}

bool GridTools::pickCategory(WarehouseKind kind, int row) {
    // A touch that drags the column is no choice: no sound, no change.
    if (categoryColumn->isDraged()) return false;
    // Sounds before the comparison below, so tapping the row already chosen is heard too.
    playSE("tap");
    // Turns the row into its category: row 1 of the avatar column is category 5.
    const int picked = grelo::at(categoryRows(kind), row).category;
    int& selected = category(kind);
    if (selected == picked) return false;
    selected = picked;
    categoryTabs_->select(row);
    return true;
}

// A sort outside the cycle comes back unchanged and gives false. The new sort is set in memory and
// not saved here.
bool GridTools::cycleSort(ItemKind kind) {
    ListConfig& settings = conf();
    const Sort next = nextGridSort(settings.sort, kind, pictureBookCheck);
    if (next == settings.sort) return false;
    settings.sort = next;
    return true;
}

void GridTools::toggleCropFilter(int button) {
    // Flips one bit and leaves the other: from 0, the seed button gives 2, then produce gives 3,
    // then seed again gives 1.
    conf().optFilter ^= button == 0 ? 2 : 1;
}

// While the keyboard is open a second request is dropped, together with its callback.
void GridTools::askKeyword(Callback<const std::string&> typed) {
    if (keyboard->isOpen()) return;
    keyboard->open(keyword, std::move(typed));
}

bool GridTools::takeKeyword(const std::string& text) {
    if (text == keyword) return false;
    keyword = text;
    return true;
}

bool GridTools::clearKeyword(bool showMessage) {
    if (keyword.empty()) return false;
    keyword.clear();
    // The button is tested because a keyword can be cleared before build has made it.
    if (keywordBtn) keywordBtn->changeFaces("button_408_2");
    if (showMessage) grelo::showMessage(AppDefine::CANCEL_KEYWORD_MESSAGE_TEXT(), 3.5f);
    return true;
}

void GridTools::togglePictureBook() {
    pictureBookCheck = !pictureBookCheck;
    ListConfig& settings = conf();
    // These three sorts cannot tell picture book cells apart, so rarity takes their place.
    // Switching the book off again does not bring the earlier sort back.
    if (pictureBookCheck &&
        (settings.sort == Sort::UpdateTimeDesc || settings.sort == Sort::ItemNum || settings.sort == Sort::LockItem)) {
        settings.sort = Sort::RareDesc;
    }
}

} // namespace grelo
