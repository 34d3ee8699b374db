#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/view.h"

namespace grelo {

struct Tab {
    /// The name of its node.
    std::string name;
    /// "tab_000" for tab_000_0 when selected and tab_000_1 at rest.
    std::string picture;
};

enum class TabFlow { Right, Down };

/// A row or column of tabs, each touching the next, with one selected. A tap on the selected one does nothing, unless
/// the strip passes every tap.
class TabStrip final : public Component {
public:
    /// A row stands on `corner`, its lower left one; a column hangs from its upper right one.
    /// `onTab` gets the index of a newly tapped tab, which the strip has sounded already. Above 0, each tab is scaled
    /// evenly to `width`.
    TabStrip(const View& view, const std::vector<Tab>& tabs, Vec2 corner, Callback<int> onTab,
             TabFlow flow = TabFlow::Right, float width = 0);

    /// Every tap, on the selected tab too, goes to `onTab` unsounded, and the strip selects nothing itself: for an
    /// owner that drops some taps without a sound and sounds the rest, even one that changes nothing.
    TabStrip& passingEveryTap() {
        passesEveryTap_ = true;
        return *this;
    }

    int selected() const { return selected_; }
    /// Without calling back. -1 selects none.
    void select(int index);
    /// For badges and arrows.
    GUI3DTextureBase& tab(int index) const;

private:
    void OnTab(int index);

    std::vector<Handle<GUI3DTextureBase>> tabs_;
    Callback<int> onTab_;
    int selected_ = 0;
    bool passesEveryTap_ = false;
};

} // namespace grelo
