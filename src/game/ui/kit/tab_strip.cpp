/*
 * Builds a line of two-faced tabs and keeps exactly one index as selected. Each tap goes through
 * OnTab, which changes the selection and then tells the owner, whereas select() changes the faces
 * alone.
 */
#include "game/ui/kit/tab_strip.h"

#include "engine/base/fault.h"
#include "game/ui/sound_player.h"

namespace grelo {

TabStrip::TabStrip(const View& view, const std::vector<Tab>& tabs, Vec2 corner, Callback<int> onTab, TabFlow flow,
                   float width)
    : onTab_(std::move(onTab)) {
    const bool isRow = flow == TabFlow::Right;
    for (const Tab& each : tabs) {
        const int index = static_cast<int>(tabs_.size());
        auto& widget = view.faces(each.name, {each.picture + "_0", each.picture + "_1"});
        if (width > 0) widget.scaled(width / widget.width());
        tabs_.emplace_back(widget.atPoint(corner, isRow ? Anchor::LowerLeft : Anchor::UpperRight)
                               .tagged(index)
                               .onTap(bind(&TabStrip::OnTab, index)));
        // The next corner comes from the size of the tab just placed. In a row, a tab 100 wide at
        // x 20 puts the next at x 120; in a column y falls by the height.
        corner += isRow ? Vec2(widget.width(), 0) : Vec2(0, -widget.height());
    }
    select(0);
}

void TabStrip::select(int index) {
    selected_ = index;
    for (const auto& each : tabs_) each->ChangeTexture(each->id == index ? 0 : 1);
}

GUI3DTextureBase& TabStrip::tab(int index) const {
    return *at(tabs_, index);
}

void TabStrip::OnTab(int index) {
    // Leaves before the selection changes, so here selected() moves only when the owner calls
    // select().
    if (passesEveryTap_) return onTab_(index);
    if (index == selected_) return;
    playSE("tap");
    // Selected before the callback, so an owner that reads selected() there sees the new index.
    select(index);
    onTab_(index);
}

} // namespace grelo
