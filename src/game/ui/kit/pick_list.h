#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/pager.h"
#include "game/ui/kit/popup.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"

namespace grelo {

/// The full-screen window from which the player picks a seed, an item or a decoration: tabs over a strip of two rows
/// that is dragged sideways, twelve cells to a page. A subclass says what there is and what a tap on it does.
class PickList : public Popup {
public:
    /// Lists the selected tab again, from `collect`, and shows the present page.
    void setList();
    void ChangeEndBtnFunc(Action action) { endBtn_->setAction(std::move(action)); }

    /// The height of the header's buttons, as a fraction of the window's.
    static constexpr float headerY = 0.9218f;

protected:
    struct ListTab {
        Tab tab;
        /// The list's background while this tab is selected.
        std::string background = "parts_000_0";
    };

    struct Layout {
        int layer = LayerName::GUI;
        float depth = -4;
        std::vector<ListTab> tabs = {};
        /// Cells fill the upper row first, instead of column by column.
        bool rowMajor = false;
        bool pagesRepeat = false;
        /// The page text, in fractions of the window, and the arrows' distance from it in window widths.
        Vec2 pagePlace = {0.1292f, 0.9425f};
        float pageSpread = 0.07f;
    };

    explicit PickList(Layout layout);

    /// An override calls this one first, and then adds its own buttons.
    void InitView(const View& view) override;

    /// Gathers the entries of the selected tab and says how many there are.
    virtual std::size_t collect() = 0;
    /// Fills a cell that shows the empty frame "item_m", and gives it its action. Its node is "cell" + its place.
    virtual void fillCell(GUI3DTextureBase& cell, std::size_t index) = 0;
    virtual std::string emptyText() const = 0;
    /// The page's cells have been made.
    virtual void onPageShown() {}
    /// Another tab is about to be listed.
    virtual void onTabSelected() {}
    /// The close button, until `ChangeEndBtnFunc` replaces it.
    virtual void OnEnd();

    /// For the openings from now on.
    void setTabs(std::vector<ListTab> tabs) { layout_.tabs = std::move(tabs); }
    int selectedTab() const { return tabs_ ? tabs_->selected() : 0; }
    /// Goes to the tab's first page and lists it.
    void selectTab(int index);

    Handle<Scroller> list;
    Handle<Pager> pager;
    /// The cells of the present page.
    std::vector<Handle<GUI3DTextureBase>> listBase;

private:
    void showPage();

    Layout layout_;
    Handle<TabStrip> tabs_;
    Handle<GUI3DTextureBase> endBtn_;
    Handle<GUI3DTextBase> explainListText_;
};

} // namespace grelo
