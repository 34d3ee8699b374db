#pragma once

#include "engine/base/math.h"
#include "game/data/screen_kinds.h"

namespace grelo::warehouse_layout {

// The panes, as fractions of the screen: the grid's right edge, the middle height and the height of both panes, the
// grid's widths beside the category column and across the whole list, and the column's left edge and width.
inline constexpr float paneRight = 0.6995f, paneMiddle = 0.4359f, paneHeight = 0.68425f;
inline constexpr float itemPaneWidth = 0.52465f, fullPaneWidth = 0.65675f;
inline constexpr float categoryLeft = 0.0446f, categoryWidth = 0.1321f;

struct TopTab {
    WarehouseKind kind;
    const char* picture;
    bool lockedInTutorial;
};

// Left to right.
inline constexpr TopTab topTabs[] = {
    {WarehouseKind::Avatar, "tab_093", true},   {WarehouseKind::Object, "tab_091", true},
    {WarehouseKind::Interior, "tab_092", true}, {WarehouseKind::Crop, "tab_090", true},
    {WarehouseKind::Item, "tab_094", true},     {WarehouseKind::Gift, "tab_095", false},
    {WarehouseKind::Valuable, "tab_096", true},
};

} // namespace grelo::warehouse_layout
