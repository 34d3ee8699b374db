/*
 * Lays out one page of equal cells in a scrolling pane and turns touches on them into list
 * positions. The pager decides which positions are on the page; layout() drops the old cells and
 * makes new ones, handing each to the screen's makeCell. Both show() and a page turned by the
 * player go through it, so makeCell must be set before either.
 */
#include "game/ui/item_grid/item_grid.h"

#include "engine/gfx/pictures.h"
#include "engine/scene/world.h"

namespace grelo {

ItemGrid::ItemGrid(const View& view, ItemGridStyle style) : view_(view), style_(std::move(style)) {
    build();
}

// Clearing the view takes the list and the pager with it, so both are made again. After a reshape
// the pane stays empty until the next show() or refresh().
void ItemGrid::build() {
    view_.clear();
    list_ = view_.add<Scroller>("list", ScrollerStyle{.area = style_.area});
    // A pageSpreadOfArea of 0.5 with a pane 600 wide in a view of 1000 gives 0.3.
    const float spread =
        style_.pageSpreadOfArea > 0 ? style_.pageSpreadOfArea * style_.area.width / view_.width() : style_.pageSpread;
    const PagerStyle paging{
        .perPage = perPage(), .place = style_.pagePlace, .spread = spread, .fontSize = 58, .repeats = true};
    pager_ = view_.add<Pager>("pager", paging, bind(&ItemGrid::turned));
    cells_.clear();
}

void ItemGrid::reshape(Rect area, int columns, int rows, bool asRows) {
    if (style_.area == area && style_.columns == columns && style_.rows == rows && style_.asRows == asRows) return;
    style_.area = area;
    style_.columns = columns;
    style_.rows = rows;
    style_.asRows = asRows;
    build();
}

float ItemGrid::cellWidth() const {
    return style_.area.width / static_cast<float>(style_.columns);
}

void ItemGrid::show(std::size_t count, int page) {
    count_ = count;
    pager_->setCount(count);
    pager_->setPage(page);
    layout();
}

void ItemGrid::turned() {
    layout();
    onPage();
}

void ItemGrid::layout() {
    list_->clear();
    cells_.clear();
    const float width = cellWidth();
    const std::size_t first = pager_->first();
    for (std::size_t position = first; position < pager_->last(); ++position) {
        // With 4 columns and a page that starts at 12, position 17 has ordinal 5: column 1, row 1.
        const int ordinal = static_cast<int>(position - first);
        const int column = ordinal % style_.columns;
        const int row = ordinal / style_.columns;
        auto& cell = list_->content().picture(fmt::format("cell{}", ordinal),
                                              style_.asRows ? style_.rowPicture : style_.cellPicture);
        cell.blocking();
        const float scale = width / cell.width();
        cell.scaled(scale).at(0, 1, Anchor::UpperLeft).moved(column * width, -row * cell.height());
        const int index = static_cast<int>(position);
        cell.tagged(index).onTap(bind(&ItemGrid::tapped, index)).whileHeld(bind(&ItemGrid::held, index));
        list_->setLength(static_cast<float>(row + 1) * cell.height());
        // Stored before makeCell runs, so that the screen can already reach it through cell().
        cells_.emplace_back(cell);
        makeCell(cell, index);
    }
}

GUI3DTextureBase* ItemGrid::cell(int position) const {
    const int ordinal = position - static_cast<int>(pager_->first());
    if (ordinal < 0 || ordinal >= static_cast<int>(cells_.size())) return nullptr;
    return cells_[ordinal].get();
}

void ItemGrid::held(int position, int frames) {
    if (frames == 0) holdTaken_ = false;
    if (holdTaken_ || (style_.holdStopsOnDrag && list_->isDraged())) return;
    if (static_cast<float>(frames) * world().deltaTime() < style_.holdSeconds) return;
    // Without a handler the hold is not taken, so a long press still ends as a tap.
    if (!onHold) return;
    holdTaken_ = true;
    onHold(position);
}

void ItemGrid::tapped(int position) {
    // A touch whose hold has acted is not also a tap.
    if (std::exchange(holdTaken_, false)) return;
    onTap(position);
}

} // namespace grelo
