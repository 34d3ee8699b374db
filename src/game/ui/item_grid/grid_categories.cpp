/*
 * Holds the category tables of the item grids and builds the column of category tabs from them. A
 * tap reports a row's position, while the grid's lists are keyed by the row's category, so a
 * caller goes back through categoryRows to turn one into the other. The kind also decides the
 * request bit and the words used for an empty list. The player's selection is not kept here; it is
 * passed in.
 */
#include "game/ui/item_grid/grid_categories.h"

#include <fmt/format.h>

#include "game/core/define_names.h"
#include "game/core/text.h"

#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"

namespace grelo {

// The tables are function-local statics, built on the first call and kept until the program ends,
// so the returned reference stays valid. Their order is both the order on screen and the row index
// that taps report.
const std::vector<CategoryRow>& categoryRows(WarehouseKind tab) {
    // Category -1 is the key under which GridCells::add files each accepted crop, object and
    // avatar cell, whatever its own category.
    static const std::vector<CategoryRow> crop{{"tab_073", -1}, {"tab_074", 0}, {"tab_075", 1},
                                               {"tab_076", 2},  {"tab_077", 3}, {"tab_078", 4}};
    static const std::vector<CategoryRow> object{{"tab_073", -1}, {"tab_079", 0}, {"tab_080", 1},
                                                 {"tab_081", 2},  {"tab_082", 3}, {"tab_083", 4}};
    // The right hand comes before the left.
    static const std::vector<CategoryRow> avatar{
        {"tab_073", -1}, {"tab_006", 5},  {"tab_007", 6},  {"tab_008", 7},  {"tab_009", 8},  {"tab_010", 9},
        {"tab_011", 10}, {"tab_012", 11}, {"tab_013", 12}, {"tab_014", 0},  {"tab_015", 4},  {"tab_016", 13},
        {"tab_017", 1},  {"tab_018", 2},  {"tab_019", 3},  {"tab_020", 14}, {"tab_021", 15}, {"tab_022", 16}};
    // Category 2 has no row, so row 2 stands for category 3. A row index must not be used as a
    // category.
    static const std::vector<CategoryRow> interior{{"tab_073", 0}, {"tab_084", 1}, {"tab_085", 3}, {"tab_086", 4},
                                                   {"tab_087", 5}, {"tab_088", 6}, {"tab_089", 7}};
    static const std::vector<CategoryRow> none;
    switch (tab) {
    case WarehouseKind::Crop: return crop;
    case WarehouseKind::Object: return object;
    case WarehouseKind::Avatar: return avatar;
    case WarehouseKind::Interior: return interior;
    default: return none;
    }
}

// A category that no row carries leaves the first row chosen. With interior items and selected 3,
// the third row matches and chosen becomes 2.
Handle<TabStrip> fillCategoryColumn(Scroller& column, WarehouseKind tab, int selected, Callback<int> onTap) {
    column.clear();
    const auto& rows = categoryRows(tab);
    // Set in both directions, so a column hidden for one kind comes back for the next kind that
    // has categories.
    column.node().setActive(!rows.empty());
    if (rows.empty()) return {};
    std::vector<Tab> tabs;
    int chosen = 0;
    for (const CategoryRow& row : rows) {
        // The size before the push is the index that this row is about to take.
        if (row.category == selected) chosen = static_cast<int>(tabs.size());
        tabs.push_back({fmt::format("tabLeft{}", tabs.size()), row.picture});
    }
    const View& content = column.content();
    // The strip passes taps on without moving its own selection; the receiver selects the row it
    // accepts, as GridTools::pickCategory does.
    auto& strip = content.add<TabStrip>("tabLeftList", tabs, content.box().at({1, 1}), std::move(onTap), TabFlow::Down);
    strip.passingEveryTap().select(chosen);
    // The length assumes tabs of equal height: seven interior rows make seven times the first
    // tab's height. Tab 0 exists because empty tables returned earlier.
    column.setLength(strip.tab(0).height() * static_cast<float>(rows.size()));
    return strip;
}

WarehouseKind gridKind(WarehouseKind stored) {
    switch (stored) {
    case WarehouseKind::Crop:
    case WarehouseKind::Object:
    case WarehouseKind::Avatar:
    case WarehouseKind::Item:
    case WarehouseKind::Interior: return stored;
    default: return WarehouseKind::Crop;
    }
}

// Each kind has its own bit, and ALL is their sum: 1 + 2 + 4 + 8 + 16 = 31. A kind added here
// needs the next free bit, and ALL has to grow with it.
int itemRequestBits(WarehouseKind kind) {
    switch (kind) {
    case WarehouseKind::Crop: return 1;
    case WarehouseKind::Object: return 2;
    case WarehouseKind::Avatar: return 4;
    case WarehouseKind::Item: return 8;
    case WarehouseKind::Interior: return 16;
    case WarehouseKind::ALL: return 31;
    default: return 0;
    }
}

const CategoryWords& friendGridWords() {
    static const CategoryWords words{
        .allObjects = "FriendWarehouseBase#2404",
        .objects = {{0, "FriendWarehouseBase#2405"},
                    {1, "FriendWarehouseBase#2406"},
                    {2, "FriendWarehouseBase#2407"},
                    {3, "FriendWarehouseBase#2408"},
                    {4, "FriendWarehouseBase#2409"}},
        .avatars = {{0, "FriendWarehouseBase#2427"},
                    {1, "FriendWarehouseBase#2428"},
                    {2, "FriendWarehouseBase#2429"},
                    {3, "FriendWarehouseBase#2430"},
                    {4, "FriendWarehouseBase#2431"},
                    {5, "FriendWarehouseBase#2432"},
                    {6, "FriendWarehouseBase#2433"},
                    {7, "FriendWarehouseBase#2434"},
                    {8, "FriendWarehouseBase#2435"},
                    {9, "FriendWarehouseBase#2436"},
                    {10, "FriendWarehouseBase#2437"},
                    {11, "FriendWarehouseBase#2438"},
                    {12, "FriendWarehouseBase#2439"},
                    {13, "FriendWarehouseBase#2440"},
                    {14, "FriendWarehouseBase#2441"},
                    {15, "FriendWarehouseBase#2442"},
                    {16, "FriendWarehouseBase#2443"}},
        .interiors = {{1, "FriendWarehouseBase#2461"},
                      {3, "FriendWarehouseBase#2462"},
                      {4, "FriendWarehouseBase#2463"},
                      {5, "FriendWarehouseBase#2464"},
                      {6, "FriendWarehouseBase#2465"},
                      {7, "FriendWarehouseBase#2466"}},
    };
    return words;
}

// The test for "all" differs by kind: a negative category for objects and avatars, but 0 for
// interiors, matching the first rows of categoryRows.
std::string categoryWord(const CategoryWords& words, WarehouseKind tab, int category) {
    using namespace AppDefine;
    // Looks the category up with find, so a category without an entry gives an empty string. Extra
    // arguments are filled into the text; here the object words alone take one, the kind's name.
    const auto wordOf = [category](const std::map<int, const char*>& table, auto... args) {
        const auto found = table.find(category);
        return found == table.end() ? std::string() : T::_(found->second, args...);
    };
    switch (tab) {
    case WarehouseKind::Object:
        return category < 0 ? T::_(words.allObjects, ITEM_KIND_OBJECT_NAME())
                            : wordOf(words.objects, ITEM_KIND_OBJECT_NAME());
    case WarehouseKind::Avatar: return category < 0 ? ITEM_KIND_AVATAR_NAME() : wordOf(words.avatars);
    case WarehouseKind::Interior: return category == 0 ? ITEM_KIND_INTERIOR_NAME() : wordOf(words.interiors);
    default: return {};
    }
}

} // namespace grelo
