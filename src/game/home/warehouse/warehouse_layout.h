#pragma once

#include "engine/base/math.h"
#include "game/data/screen_kinds.h"

namespace grelo::warehouse_layout {

// The panes, in design units from the screen's lower left corner: above the menu's bar, below the tabs and tools.
inline constexpr float paneTop = 500, paneBottom = 72, paneRight = 792;
inline constexpr float itemPaneWidth = 570, fullPaneWidth = 740;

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
