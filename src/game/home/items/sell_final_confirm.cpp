#include "game/home/items/sell_final_confirm.h"

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

constexpr float warningDepth = 4;

} // namespace

SellFinalConfirm& SellFinalConfirm::Instantiate(Node& parent) {
    return parent.spawn<SellFinalConfirm>(OBJECT_NAME);
}

SellFinalConfirm::SellFinalConfirm()
    : Popup({.size = {0.40375f, 0.66f}, .frame = "window_002_1", .depth = warningDepth, .hidesMenu = true}) {}

void SellFinalConfirm::ask(WarehouseKind kind, const SaleLine& line, Action onYes) {
    kind_ = kind;
    line_ = line;
    onYes_ = std::move(onYes);
    open();
}

void SellFinalConfirm::InitView(const View& view) {
    const ItemKind kind = saleItemKind(kind_, line_.rank);
    const std::string name = kind_ == WarehouseKind::Crop
                                 ? rankedCropName(line_.id, line_.rank,
                                                  {"SellFinalConfirm#467", "SellFinalConfirm#472",
                                                   "SellFinalConfirm#477", "SellFinalConfirm#482"})
                                 : CommonFunc::getItemName(kind, line_.id);
    const std::int64_t price = CommonFunc::getItemSaleVale(kind, line_.id) * line_.num;
    const std::string shownName = orPlaceholder(name, "SellFinalConfirm#284");

    view.text("explainTextObj", T::_("SellFinalConfirm#339"), 48)
        .colored(Palette::red)
        .bold()
        .wrapped(0.85f * view.width())
        .at(0.5f, 0.94f, Anchor::UpperCenter)
        .ChangeText(T::_("SellFinalConfirm#526"));
    view.text("nameObj", shownName + " × " + withThousands(line_.num), 44)
        .verbatim()
        .fitted(0.9f * view.width())
        .at(0.5f, 0.66f, Anchor::UpperCenter);
    view.item("imageObj", kind, line_.id).sized(110, 110).at(0.27f, 0.43f);
    view.text("saleTitle", T::_("SellFinalConfirm#312"), 42).at(0.5f, 0.5f, Anchor::MiddleLeft);
    view.text("saleObj", withThousands(price) + AppDefine::MONEY_UNIT(), 42)
        .bold()
        .fitted(0.45f * view.width())
        .at(0.5f, 0.4f, Anchor::MiddleLeft);
    view.yesNo(0.15f, bind(&SellFinalConfirm::OnYes), bind(&Popup::Hide));
}

void SellFinalConfirm::OnYes() {
    // Stays open while the sale runs; the opener closes it.
    CommonFunc::loadScreenIndicator(true);
    onYes_();
}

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

void MultiSellFinalConfirm::InitView(const View& view) {
    view.text("explainTextObj", T::_("MultiSellFinalConfirm#278"), 50)
        .colored(Palette::red)
        .bold()
        .wrapped(0.85f * view.width())
        .at(0.5f, 0.88f, Anchor::UpperCenter);
    view.yesNo(0.225f, bind(&MultiSellFinalConfirm::OnYes), bind(&Popup::Hide));
}

void MultiSellFinalConfirm::OnYes() {
    Hide();
    onYes_();
}

void MultiSellFinalConfirm::onClosed() {
    node().destroy();
}

} // namespace grelo
