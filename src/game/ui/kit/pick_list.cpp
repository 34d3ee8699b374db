/*
 * Shows a subclass's entries as cells, one page at a time. setList takes the count from collect,
 * gives it to the pager, and has showPage build the cells between the pager's first and last, each
 * filled by fillCell. The pager's arrows lead straight to showPage, without collecting again,
 * while a tab goes through selectTab and setList.
 */
#include "game/ui/kit/pick_list.h"

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int rows = 2;
constexpr int columns = 6;

} // namespace

// The base is initialised before layout_, so layer and depth are read before layout is moved from.
PickList::PickList(Layout layout)
    : Popup({.frame = "window_000", .layer = layout.layer, .depth = layout.depth, .curtain = Curtain::Clear}),
      layout_(std::move(layout)) {}

void PickList::InitView(const View& view) {
    const Rect area = view.part({0.5f, 0.4109f}, {0.98891f, 0.67175f});
    list =
        view.add<Scroller>("list", ScrollerStyle{.area = area, .axis = Axis::Horizontal, .background = "parts_000_0"});
    explainListText_ = view.text("explainListText", "", 52).atPoint(area.centre());

    const PagerStyle paging{.perPage = rows * columns,
                            .place = layout_.pagePlace,
                            .spread = layout_.pageSpread,
                            .fontSize = 58,
                            .repeats = layout_.pagesRepeat};
    pager = view.add<Pager>("pager", paging, bind(&PickList::showPage));
    endBtn_ = view.button("endBtn", "button_011", bind(&PickList::OnEnd)).at(0.9559f, headerY);

    // setTabs may have emptied the tabs since the last opening; selectedTab then answers 0 instead
    // of asking an old strip.
    tabs_ = nullptr;
    if (layout_.tabs.empty()) return;
    std::vector<Tab> tabs;
    for (const ListTab& each : layout_.tabs) tabs.push_back(each.tab);
    tabs_ = view.add<TabStrip>("tabParent", tabs, area.at({0, 1}), bind(&PickList::selectTab));
    list->background->changeSprite(pictures().get(layout_.tabs.front().background));
}

void PickList::selectTab(int index) {
    list->background->changeSprite(pictures().get(at(layout_.tabs, index).background));
    tabs_->select(index);
    // setPage does not call showPage, so the cells are built only once, by setList.
    pager->setPage(0);
    onTabSelected();
    setList();
}

void PickList::setList() {
    pager->setCount(collect());
    showPage();
    appManager().loadMaskActive(false);
}

void PickList::showPage() {
    list->clear();
    listBase.clear();
    for (std::size_t index = pager->first(); index < pager->last(); ++index) {
        const int place = static_cast<int>(listBase.size());
        // Place 7 is column 1 of the lower row when rows fill first (7 % 6, 7 / 6), and column 3
        // of the lower row otherwise (7 / 2, 7 % 2).
        const Vec2 slot = layout_.rowMajor ? Vec2(place % columns, place / columns) : Vec2(place / rows, place % rows);

        auto& cell = list->content().picture(fmt::format("cell{}", place), "item_m").blocking();
        cell.at(0, 0.5f).moved((slot.x + 0.5f) * cell.width(), (0.5f - slot.y) * cell.height());
        // The max is needed because row-major order returns to column 0 at place 6, which must not
        // shorten the list.
        list->setLength(std::max(list->length(), (slot.x + 1) * cell.width()));
        listBase.emplace_back(cell);
        fillCell(cell, index);
    }
    explainListText_->ChangeText(listBase.empty() ? emptyText() : "");
    onPageShown();
}

void PickList::OnEnd() {
    playSE("back");
    Hide();
}

} // namespace grelo
