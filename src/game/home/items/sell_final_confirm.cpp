/*
 * Asks once more before a valuable sale, either about one line with its name, count and value, or
 * in general about a sale of several lines. Each warning is spawned anew, gets its callback
 * through ask() and destroys its node when closed, so an instance serves one question. They treat
 * Yes differently: the single one stays open while the sale runs, and the other hides before
 * calling back.
 */
#include "game/home/items/sell_final_confirm.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/ui/loading.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {
namespace {

// The sale pop-ups, which are still open when a warning appears, use 5.
constexpr float warningDepth = 4;

/// Both warnings put Yes at the left, unlike most questions.
void addAnswers(const View& view, float y, Action onYes, Action onNo) {
    view.button("yesBtn", "button_022", std::move(onYes)).at(0.25f, y).sound("ok");
    view.button("noBtn", "button_023", std::move(onNo)).at(0.75f, y).sound("back");
}

} // namespace

SellFinalConfirm& SellFinalConfirm::Instantiate(Node& parent) {
    // The fixed name is how SalePopup finds the warning again to close it, so the parent given
    // must be the sale pop-up's own parent.
    return parent.spawn<SellFinalConfirm>(OBJECT_NAME);
}

SellFinalConfirm::SellFinalConfirm()
    : Popup({.size = {0.40375f, 0.66f}, .frame = "window_002_1", .depth = warningDepth, .hidesMenu = true}) {}

// The line and the callback are stored before opening, as InitView reads the line to build its
// texts.
void SellFinalConfirm::ask(WarehouseKind kind, const SaleLine& line, Action onYes) {
    kind_ = kind;
    line_ = line;
    onYes_ = std::move(onYes);
    open();
}

void SellFinalConfirm::InitView(const View& view) {
    const ItemKind kind = saleItemKind(kind_, line_.rank);
    // The four keys stand in the order Seed, B, A, S, because the rank's number picks one. Other
    // tabs use the plain item name.
    const std::string name = kind_ == WarehouseKind::Crop
                                 ? rankedCropName(line_.id, line_.rank,
                                                  {"SellFinalConfirm#467", "SellFinalConfirm#472",
                                                   "SellFinalConfirm#477", "SellFinalConfirm#482"})
                                 : CommonFunc::getItemName(kind, line_.id);
    // The value of the whole line, not of one piece: 4 pieces at 150 show 600.
    const std::int64_t price = CommonFunc::getItemSaleVale(kind, line_.id) * line_.num;
    // Keeps the count from standing alone when the item has no name.
    const std::string shownName = orPlaceholder(name, "SellFinalConfirm#284");

    // The text given at creation is replaced at the end of this chain, so the second key is the
    // one shown.
    view.text("explainTextObj", T::_("SellFinalConfirm#339"), 60)
        .colored(Palette::red)
        .aligned(TextAlignment::Center)
        .wrapped(0.7f * view.width())
        .at(0.5f, 0.94f, Anchor::UpperCenter)
        .ChangeText(T::_("SellFinalConfirm#526"));
    view.text("nameObj", shownName + " × " + withThousands(line_.num), 46)
        .verbatim()
        .fitted(0.9f * view.width())
        .at(0.5f, 0.82f, Anchor::UpperCenter);
    auto& picture = view.item("imageObj", kind, line_.id).sized(110, 110).at(0.27f, 0.48f);
    CommonFunc::setCropRankHarvestIcon(line_.id, kind, picture);
    view.text("saleTitle", T::_("SellFinalConfirm#312"), 42).at(0.62f, 0.55f, Anchor::UpperCenter);
    view.text("saleObj", withThousands(price) + AppDefine::MONEY_UNIT(), 42)
        .bold()
        .fitted(0.45f * view.width())
        .at(0.65f, 0.48f, Anchor::UpperCenter);
    // No only hides the warning: the callback is not run and the sale pop-up below stays open.
    addAnswers(view, 0.15f, bind(&SellFinalConfirm::OnYes), bind(&Popup::Hide));
}

void SellFinalConfirm::OnYes() {
    // Stays open while the sale runs; the opener closes it.
    CommonFunc::loadScreenIndicator(true);
    onYes_();
}

// After this, a reference obtained from Instantiate no longer points to a live pop-up.
void SellFinalConfirm::onClosed() {
    node().destroy();
}

MultiSellFinalConfirm& MultiSellFinalConfirm::Instantiate(Node& parent) {
    return parent.spawn<MultiSellFinalConfirm>("MultiSellFinalConfirm");
}

MultiSellFinalConfirm::MultiSellFinalConfirm()
    : Popup({.size = {0.40375f, 0.45f}, .frame = "window_002_1", .depth = warningDepth}) {}

void MultiSellFinalConfirm::ask(Action onYes) {
    onYes_ = std::move(onYes);
    open();
}

// Names no item and no value, since the sale pop-up below already shows the total for all lines.
void MultiSellFinalConfirm::InitView(const View& view) {
    view.text("explainTextObj", T::_("MultiSellFinalConfirm#278"), 60)
        .colored(Palette::red)
        .aligned(TextAlignment::Center)
        .wrapped(0.85f * view.width())
        .at(0.5f, 0.9f, Anchor::UpperCenter);
    addAnswers(view, 0.225f, bind(&MultiSellFinalConfirm::OnYes), bind(&Popup::Hide));
}

void MultiSellFinalConfirm::OnYes() {
    // MultiSalePopup keeps no hold on this warning and does not close it, so it has to close
    // itself before the sale starts.
    Hide();
    onYes_();
}

void MultiSellFinalConfirm::onClosed() {
    node().destroy();
}

} // namespace grelo
