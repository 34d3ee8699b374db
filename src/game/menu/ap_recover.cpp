/*
 * Runs a window of two pages, the choices and the gold confirmation, of which one is shown at a
 * time. Gold goes by way of the confirmation to a server command, an item hands over to the item
 * list, and the third choice leaves for the gold shop. Gold and item are both turned away at the
 * first tap when no AP is missing. The texts are made from the player's state when the view is
 * built, not when a page is shown.
 */
#include "game/menu/ap_recover.h"

#include "game/core/date_time.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/menu/ap_item_list.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace AppDefine;

using AppFunc::player;

// Can be negative, since a recovery may lift AP above the maximum: 130 of 100 gives -30. Callers
// therefore test for less than 1 or more than 0, not for equality with 0.
int missingAp() {
    return player().apMax - player().ap;
}

std::string fullRecoveryText() {
    if (missingAp() < 1) return T::_("ShortMenuApRecover#243", AP_NAME());
    // The interval counts as seconds for one point: 5 missing points at an interval of 180 give a
    // time 900 seconds from now. The widening comes before the multiplication, so the product is
    // not limited to the range of an int.
    const DateParts full = DateTime::now().addSeconds(std::int64_t{missingAp()} * player().apInterval).parts();
    return T::_("ShortMenuApRecover#237", full.month, full.day, full.hour, full.minute);
}

/// Says `reason` when there is no AP to recover.
bool refusedAsFull(std::string reason) {
    // A true result means that the player has already been told, and the caller has only to
    // return.
    if (missingAp() > 0) return false;
    playSE("error");
    showMessage(std::move(reason));
    return true;
}

} // namespace

ShortMenuApRecover::ShortMenuApRecover(ShortMenuMain& menu)
    : Popup({.size = {0.38615f, 0.83541f}, .frame = "window_032", .layer = LayerName::ShortMenu, .depth = 5}),
      parentBase_(menu) {}

void ShortMenuApRecover::InitView(const View& view) {
    GUIFirst_ = view.group("GUIFirst");
    GUISecond_ = view.group("GUISecond");
    const View grid = GUIFirst_.picture("grid", "parts_073").at(0.5f, 0.95f, Anchor::UpperCenter).inside();
    buildChoices(GUIFirst_, grid);
    buildConfirmation(GUISecond_);
    // At 0.94 of the panel's height, but on both pages.
    const float stateY = 0.95f - 0.06f * grid.height() / view.height();
    view.text("apStateText", fmt::format("{} {}/{}", AP_NAME(), player().ap, player().apMax), 54).at(0.5f, stateY);
    // Needs both page views, so it comes after they are made. The window starts on the choices.
    showConfirmation(false);
}

// The confirmation's places are offsets from the window's centre in window widths.
float ShortMenuApRecover::fromCentre(const View& view, float widths) {
    // The quotient turns window widths into a fraction of the height. In a window 400 wide and 800
    // high, -0.375 widths are 150 below the centre, which gives 0.5 - 0.1875 = 0.3125.
    return 0.5f + widths * view.width() / view.height();
}

void ShortMenuApRecover::buildChoices(const View& page, const View& grid) {
    grid.text("apAllRecverText", fullRecoveryText(), 48).fitted(360).at(0.5f, 0.8182f);

    // Puts a label and its button on one line and names both after the choice, as in goldText and
    // goldBtn. The button is returned so that the shop can be given its sound; gold and item play
    // theirs in their handlers, where the tap may still be refused.
    const auto choice = [&](const std::string& name, std::string text, float y, Action action) -> GUI3DTextureBase& {
        grid.text(name + "Text", std::move(text), 46).fitted(270).at(0.0386f, y, Anchor::MiddleLeft);
        return grid.button(name + "Btn", "button_159", std::move(action)).at(0.8397f, y);
    };
    choice("gold", T::_("ShortMenuApRecover#261", tunables().AP_RECOVER_PRICE, GOLD_UNIT()), 0.5801f,
           bind(&ShortMenuApRecover::OnGold));
    choice("item", T::_("ShortMenuApRecover#274"), 0.3701f, bind(&ShortMenuApRecover::OnItem));
    choice("shop", T::_("ShortMenuApRecover#287", GOLD_UNIT()), 0.127f, goToGoldShop).sound("ok");

    page.button("endBtn", "button_193", bind(&ShortMenuApRecover::close))
        .at(0.5f, fromCentre(page, -0.375f))
        .sound("back");
}

void ShortMenuApRecover::buildConfirmation(const View& page) {
    const UserStatus& user = player();
    const float room = page.width() * 0.86f;
    // The refill is a full maximum on top of the present AP, not a fill up to the maximum: with 30
    // of 100 the text announces 130.
    page.text("apStateAfterText", T::_("ShortMenuApRecover#367", user.ap + user.apMax, user.apMax), 52)
        .fitted(room)
        .at(0.5f, fromCentre(page, 0.35f), Anchor::UpperCenter);
    page.text("explainText0", T::_("ShortMenuApRecover#380", tunables().AP_RECOVER_PRICE, GOLD_UNIT(), AP_NAME()), 52)
        .wrapped(room)
        .aligned(TextAlignment::Center)
        .at(0.5f, fromCentre(page, 0.15f), Anchor::UpperCenter);
    page.text("explainText1", T::_("ShortMenuApRecover#392"), 52)
        .aligned(TextAlignment::Center)
        .at(0.5f, fromCentre(page, -0.15f), Anchor::UpperCenter);

    const View::YesNo answers = page.yesNo(fromCentre(page, -0.375f), bind(&ShortMenuApRecover::OnYes),
                                           bind(&ShortMenuApRecover::showConfirmation, false));
    answers.yesBtn->silent(); // it depends on the player's gold
}

void ShortMenuApRecover::showConfirmation(bool shown) {
    GUIFirst_.show(!shown);
    GUISecond_.show(shown);
}

void ShortMenuApRecover::OnGold() {
    if (refusedAsFull(T::_("ShortMenuApRecover#496"))) return;
    playSE("ok");
    showConfirmation(true);
}

void ShortMenuApRecover::OnItem() {
    if (refusedAsFull(T::_("ShortMenuApRecover#517"))) return;
    playSE("ok");
    // The window only steps aside here. The menu is not told that the recovery is over, because
    // the item list does that when it closes.
    setActive(false);
    parentBase_.shortMenuApRecItemList->getServerItem();
}

void ShortMenuApRecover::OnYes() {
    // Too little gold is turned away before a request is made; exactly the price is enough.
    if (player().gold < tunables().AP_RECOVER_PRICE) return refuse(T::_("ShortMenuApRecover#459", GOLD_NAME()));
    playSE("ok");
    // The server can still refuse. Codes 1 and 2 have texts of their own, other failures share the
    // third, and a refusal closes the window.
    command("user.recover_ap")
        .refusal(1, T::_("ShortMenuApRecover#693", AP_NAME()))
        .refusal(2, T::_("ShortMenuApRecover#696", GOLD_NAME()))
        .otherwise(T::_("ShortMenuApRecover#699"))
        .afterRefusal(bind(&ShortMenuApRecover::close))
        .send(bind(&ShortMenuApRecover::getRequestGoldRecover));
}

void ShortMenuApRecover::getRequestGoldRecover(const Json& reply) {
    playSE("recover");
    playReturnWin(reply);
    // The window goes before the message comes, as its texts were made before the recovery.
    close();
    showMessage(T::_("ShortMenuApRecover#680", GOLD_NAME(), AP_NAME()));
}

// The end button, a refusal and a successful recovery all leave through here, so the menu is told
// in each case.
void ShortMenuApRecover::close() {
    Hide();
    parentBase_.apRecoverBtnActive(false);
}

} // namespace grelo
