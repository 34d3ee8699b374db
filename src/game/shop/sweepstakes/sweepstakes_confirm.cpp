/*
 * Asks whether to enter a sweepstakes once or with the whole offered batch. show keeps the
 * sweepstakes and the count before it opens the popup, because InitView picks its texts and
 * buttons from them. Either entry button ends in OnApply, which hides the popup and passes the id
 * and the number of entries to the callback given at construction.
 */
#include "game/shop/sweepstakes/sweepstakes_confirm.h"

#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/shop/sweepstakes/sweepstakes_rules.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

/// The number of entries that a button buys, on the button's right half.
void badge(const View& view, const GUI3DTextureBase& button, const std::string& name, std::int64_t num) {
    view.number(name, "button_turn_num_").setInfo(num).on(button, 0.696f, 0.5f, Anchor::MiddleRight);
}

} // namespace

SweepstakesConfirm::SweepstakesConfirm(Callback<int, std::int64_t> apply)
    : Popup({.size = {0.6f, 0.7f}, .entrance = Entrance::InPlace, .hidesMenu = true}), apply_(std::move(apply)) {}

void SweepstakesConfirm::show(const SweepInfo& sweep, std::int64_t offered) {
    // A copy, so the popup keeps its own record even if the caller's list is refilled meanwhile.
    sweepInfo = sweep;
    count_ = offered;
    open();
}

void SweepstakesConfirm::InitView(const View& view) {
    const UserStatus& user = AppFunc::getUserData().m_user;
    const std::string currency = currencyName(sweepInfo);
    // Follows the same paysInGold test as currencyName, so the amount and the currency's name
    // belong together.
    const std::int64_t held = paysInGold(sweepInfo) ? user.gold : user.money;
    const float width = 0.88f * view.width();
    view.text("titleObj", T::_("SweepstakesConfirm#205"), 70).bold().at(0.5f, 0.93f, Anchor::UpperCenter);
    view.text("useMoneyTextObj", T::_("SweepstakesConfirm#220", currency), 55).fitted(width).at(0.5f, 0.75f);
    view.text("ownedNumTextObj", T::_("SweepstakesConfirm#230", held, currency), 55).fitted(width).at(0.5f, 0.65f);
    view.text("moneyPerPieceTextObj", T::_("SweepstakesConfirm#240", sweepInfo.apply_prize, currency), 55)
        .fitted(width)
        .at(0.5f, 0.55f);
    // With a count of 1 the batch would only repeat the single entry, so its text and button are
    // left out. At a price of 300 and a count of 7 the line names 7 entries and 2100.
    if (count_ > 1) {
        // In 64 bits: a price times ten entries may pass what 32 bits hold.
        const std::string batch = T::_("SweepstakesConfirm#253", count_, priceOf(sweepInfo, count_), currency);
        view.text("multipleApplyTextObj", batch, 55).fitted(width).at(0.5f, 0.45f);
    }
    view.text("applyConfirmTextObj", T::_("SweepstakesConfirm#264"), 55).fitted(width).at(0.5f, 0.3f);

    view.button("closeBtn", "button_193", bind(&Popup::Hide)).sound("back").at(0.2f, 0.15f);
    auto& applyBtn = view.button("applyBtn", "button_418", bind(&SweepstakesConfirm::OnApply, std::int64_t{1}));
    applyBtn.sound("ok").at(0.8f, 0.15f);
    badge(view, applyBtn, "applyNumFont", 1);
    if (count_ > 1) {
        auto& batchBtn = view.button("multipleApplyBtn", "button_418", bind(&SweepstakesConfirm::OnApply, count_));
        batchBtn.sound("ok").at(0.5f, 0.15f);
        badge(view, batchBtn, "multipleApplyNumFont", count_);
    }
}

void SweepstakesConfirm::OnApply(std::int64_t num) {
    Hide();
    // Only the id and the count go out; the price shown above is not part of the entry.
    apply_(sweepInfo.id, num);
}

} // namespace grelo
