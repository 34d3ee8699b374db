#pragma once

#include <vector>

#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// Every genre of the common board as a button in two columns of a dragged list, in the master data's order. One
/// genre at most shows as chosen; a tap tells the owner which, and the owner says what is chosen.
class GenreGrid final : public Component {
public:
    static constexpr int columnCnt = 2;

    /// `area` is in the view's units.
    GenreGrid(const View& view, Rect area, Callback<int> onTap);

    /// Rebuilds the buttons, scrolled to the top; -1 chooses none.
    void setList(int chosen);
    /// Shows that genre as the chosen one.
    void choose(int chosen);

private:
    void OnListTap(int genre);

    Callback<int> onTap_;
    Handle<Scroller> list_;
    std::vector<Handle<GUI3DTextureBase>> listBtn;
};

} // namespace grelo
