/*
 * Shows the gold held and then one of two faces: the price with a button to pay, or a way to the
 * gold shop. It deducts nothing itself; agreeing runs the action given at construction and closes
 * the popup.
 */
#include "game/startup/change_name_popup.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"

namespace grelo {

ChangeNamePopup::ChangeNamePopup(Action onPay)
    : Popup({.size = {0.425f, 0.625f}, .frame = "window_002_1", .layer = LayerName::BackCurtain, .depth = 7}),
      onPay_(std::move(onPay)) {}

void ChangeNamePopup::InitView(const View& view) {
    const std::string goldName = AppDefine::GOLD_NAME();
    const std::int64_t gold = AppFunc::getUserData().m_user.gold;
    const int price = AppDefine::tunables().CHANGE_NAME_GOLD;
    // The texts hang from their upper edge, so a longer one grows downwards from its y towards the
    // next.
    const auto explain = [&view](const char* name, std::string text, float y) -> GUI3DTextBase& {
        return view.text(name, std::move(text), 50).at(0.5f, y, Anchor::UpperCenter).wrapped(0.95f * view.width());
    };

    view.picture("title", "parts_187").at(0.5f, 0.825f);
    explain("explain1", T::_("ChangeConfirmName#440", gold, goldName), 0.7f);
    // Holding exactly the price is enough: at a price of 100, 100 gold brings the yes button and
    // 99 the shop button.
    if (gold >= price) {
        explain("explain2", T::_("ChangeConfirmName#441", price, goldName), 0.55f);
        explain("explain3", T::_("ChangeConfirmName#442"), 0.4f);
        view.button("yesBtn", "button_022", bind(&ChangeNamePopup::OnYes)).at(0.75f, 0.175f);
    } else {
        explain("explain2", T::_("ChangeConfirmName#475", goldName), 0.55f);
        explain("explain3", T::_("ChangeConfirmName#476", goldName), 0.4f);
        view.button("shopBtn", "button_b001", goToGoldShop).at(0.75f, 0.175f).sound("tap");
    }
    view.button("noBtn", "button_023", bind(&ChangeNamePopup::close)).at(0.25f, 0.175f).sound("back");
}

void ChangeNamePopup::OnYes() {
    // The action runs while the popup is still open; closing follows, by the same way out as the
    // no button.
    onPay_();
    close();
}

// The yes and no buttons end here and also take the message down; the shop button does not pass
// through.
void ChangeNamePopup::close() {
    Hide();
    hideMessage();
}

} // namespace grelo
