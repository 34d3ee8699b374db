#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/pager.h"
#include "game/ui/kit/scroller.h"

namespace grelo {

struct ItemGridStyle {
    /// The pane, in the units of the view that the grid is added to.
    Rect area;
    int columns = 4;
    int rows = 3;
    /// Where the page text stands, in fractions of that view, and how far its arrows stand from it.
    Vec2 pagePlace{0.5f, 0.9f};
    float pageSpread = 0.1f;
    /// When set, the arrows stand this fraction of the pane's width from the text instead, and follow a reshape.
    float pageSpreadOfArea = 0;
    /// The frame of every cell; its proportions give the cell's height.
    std::string cellPicture = "item_s";
    /// Each entry is one row of the pane's width, `rows` to a page, instead of a cell.
    bool asRows = false;
    std::string rowPicture = "parts_044";
    /// How long a cell must be held for `onHold`.
    float holdSeconds = 1.5f;
    /// Dragging the pane ends the hold, so that a slow drag does not count as one.
    bool holdStopsOnDrag = false;
};

/// The paged grid of item cells that every item screen shows. It knows only positions in the screen's shown list:
/// the screen makes what stands on a cell, and says what a tap or a long hold on it does.
///
///     grid = view.add<ItemGrid>("grid", ItemGridStyle{.area = pane});
///     grid->makeCell = bind(&Screen::fillCell);   // (GUI3DTextureBase& cell, int position)
///     grid->onTap = bind(&Screen::OnListTap);     // (int position)
///     grid->show(shown.size(), page);
class ItemGrid final : public Component {
public:
    ItemGrid(const View& view, ItemGridStyle style);

    /// Lays out the given page of `count` entries, kept within the pages there are.
    void show(std::size_t count, int page);
    /// Lays out the present page again.
    void refresh() { show(count_, pageNum()); }
    /// Another shape: the Item tab has five columns, and the present lists rows.
    void reshape(Rect area, int columns, int rows, bool asRows);

    int pageNum() const { return pager_->pageNow(); }
    int pageMax() const { return pager_->pageMax(); }
    int perPage() const { return style_.columns * style_.rows; }
    std::size_t count() const { return count_; }
    const Rect& area() const { return style_.area; }
    float cellWidth() const;

    /// The cell of a shown position, if it is on the present page.
    GUI3DTextureBase* cell(int position) const;
    const std::vector<Handle<GUI3DTextureBase>>& cells() const { return cells_; }

    Callback<GUI3DTextureBase&, int> makeCell;
    Callback<int> onTap;
    Callback<int> onHold;
    /// After the player has turned a page.
    Action onPage;

private:
    void build();
    void layout();
    void turned();
    void held(int position, int frames);
    void tapped(int position);

    View view_;
    ItemGridStyle style_;
    Handle<Scroller> list_;
    Handle<Pager> pager_;
    std::vector<Handle<GUI3DTextureBase>> cells_;
    std::size_t count_ = 0;
    /// The hold of the present touch has been taken, so its release is no tap.
    bool holdTaken_ = false;
};

} // namespace grelo
