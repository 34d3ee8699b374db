/*
 * Puts up the two popups around selling drawn cards back: a question before the sale and a summary
 * after it. The question keeps the indexes, ids and kinds that setInfo hands over, looks among the
 * items for one that calls for a second question, and passes the indexes to the result screen's
 * commitSale. The summary shows the figures given to its own setInfo, and closing it hides the
 * result screen and reloads the gacha list.
 */
#include "game/shop/gacha/gacha_sale.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/home/items/sell_final_confirm.h"
#include "game/shop/gacha/gacha_main.h"
#include "game/shop/gacha/gacha_result.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"

namespace grelo {

GachaSaleConfirm::GachaSaleConfirm(GachaScreen& base)
    : Popup({.size = {0.47535f, 0.47291f}, .frame = "window_008", .depth = 5}), parentBase(base) {}

void GachaSaleConfirm::InitView(const View& view) {
    view.text("title", T::_("GachaSaleConfirm#189"), 60).bold().at(0.5f, 0.8f);
    explainObj = view.text("explainObj", T::_("GachaSaleConfirm#203"), 56)
                     .wrapped(0.9f * view.width())
                     .at(0.5f, 0.65f, Anchor::UpperCenter);
    view.button("yesBtn", "button_022", bind(&GachaSaleConfirm::OnYes)).at(0.25f, 0.2f).sound("ok");
    view.button("noBtn", "button_023", bind(&Popup::Hide)).at(0.75f, 0.2f).sound("back");
}

void GachaSaleConfirm::setInfo(std::vector<int> idxs, std::vector<int> itemIds, std::vector<ItemKind> itemKinds) {
    m_idxs = std::move(idxs);
    m_itemIds = std::move(itemIds);
    m_itemKinds = std::move(itemKinds);
    const int count = static_cast<int>(m_idxs.size());
    if (explainObj) explainObj->ChangeText(T::_(count > 1 ? "GachaSaleConfirm#258" : "GachaSaleConfirm#257", count));
}

void GachaSaleConfirm::OnYes() {
    // Stops at the end of the shorter list, so that an id is checked only together with its kind.
    for (std::size_t i = 0; i < m_itemIds.size() && i < m_itemKinds.size(); ++i) {
        if (!SellFinalConfirm::Check(m_itemIds[i], static_cast<WarehouseKind>(m_itemKinds[i]), CropRankEnum::Seed))
            continue;
        // The first item that Check picks out asks on behalf of the whole sale, so several such
        // items still bring one question. The sale itself is then left to that question's
        // callback.
        MultiSellFinalConfirm::Instantiate(parentBase.gui()).ask(bind(&GachaSaleConfirm::sell));
        return;
    }
    sell();
}

// Reached straight from OnYes or through the second question. Only the indexes go on, as the ids
// and kinds serve the check alone.
void GachaSaleConfirm::sell() {
    parentBase.gachaResult->commitSale(m_idxs);
}

GachaSaleResult::GachaSaleResult(GachaScreen& base)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .depth = 4}), parentBase(base) {}

void GachaSaleResult::InitView(const View& view) {
    view.text("title", T::_("GachaSaleResult#191"), 60).bold().at(0.5f, 0.92f);
    // Placeholders until `setInfo` tells the counts and the sum.
    sumObj = view.text("sumObj", T::_("GachaSaleResult#206"), 52).at(0.5f, 0.8f);
    soldName = view.text("soldName", T::_("GachaSaleResult#219"), 52).at(0.5f, 0.65f);
    unsoldName = view.text("unsoldName", T::_("GachaSaleResult#233"), 52).at(0.5f, 0.5f);
    view.text("explainObj", T::_("GachaSaleResult#247"), 48).wrapped(0.9f * view.width()).at(0.5f, 0.3f);
    view.button("noBtn", "button_193", bind(&GachaSaleResult::OnNo)).at(0.5f, 0.15f).sound("back");
}

// Call it once InitView has filled the three handles. The top line takes the number sold and the
// one below it the sum with the money unit, whatever the handles' names suggest.
void GachaSaleResult::setInfo(std::int64_t sum, int sold, int unsold) {
    sumObj->ChangeText(T::_("GachaSaleResult#325", sold));
    soldName->ChangeText(T::_("GachaSaleResult#328", sum, AppDefine::MONEY_UNIT()));
    unsoldName->ChangeText(T::_("GachaSaleResult#331", unsold));
}

void GachaSaleResult::OnNo() {
    Hide();
    // The quest and level-up shows that the draw earned wait until the sale is closed.
    const StagingPlayer& staging = appManager().StagingPlayerObj;
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
    parentBase.gachaResult->setActive(false);
    parentBase.gachaMain->reload();
}

} // namespace grelo
