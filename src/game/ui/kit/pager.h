#pragma once

#include <cstddef>

#include "game/ui/kit/view.h"

namespace grelo {

struct PagerStyle {
    int perPage = 1;
    /// Where the page text stands, in fractions of the view.
    Vec2 place{0.5f, 0.3f};
    /// From the text to each arrow, as a fraction of the view's width.
    float spread = 0.2f;
    int fontSize = 54;
    /// A held arrow keeps turning pages.
    bool repeats = false;
    /// How much higher than the text the arrows stand, as a fraction of the view's height.
    float arrowRise = 0;
};

/// "2/5" between the arrows "prevBtn" and "nextBtn", each shown only where there is something to show.
class Pager final : public Component {
public:
    /// `onPage` is called after the player has turned a page.
    Pager(const View& view, PagerStyle style, Action onPage);

    /// Sets how many things are paged. It stays on its page if that still exists.
    void setCount(std::size_t count);
    /// Counts from 0.
    void setPage(int page);

    int pageNow() const { return pageNow_; }
    int pageMax() const;
    /// The things on this page: from `first` up to, but without, `last`.
    std::size_t first() const;
    std::size_t last() const;

private:
    Widget& addArrow(const View& view, const char* name, const char* picture, int direction);
    void hold(int direction, int heldFrames);
    void turn(int direction);

    PagerStyle style_;
    Action onPage_;
    Handle<GUI3DTextBase> pageText_;
    Handle<Widget> prevBtn_;
    Handle<Widget> nextBtn_;
    std::size_t count_ = 0;
    int pageNow_ = 0;
};

} // namespace grelo
