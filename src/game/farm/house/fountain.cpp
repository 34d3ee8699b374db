/*
 * Turns a tap on the fountain's cell into a menu, a confirmation and then a server command. On the
 * player's own farm an empty slot leads to the object menu and an install, and a standing fountain
 * to a panel for tossing or removing; on a friend's farm the tap goes straight to the
 * confirmation. The commands are built on `fountainCommand`, which adds the owner's id and the
 * reload after a refusal. Installing and removing end in `changeFountainObject`, which alters the
 * local data before it reloads.
 */
#include "game/farm/house/fountain.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/action_menu_obj.h"
#include "game/farm/actions/detail_window.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/house/fountain_popups.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

using namespace AppDefine;
using enum FountainStatus;

namespace {

FountainStatus fountainStatus() {
    return AppFunc::getUserData().m_fountainObject.status;
}

} // namespace

void FixedObject_Fountain::OnTapped() {
    const bool own = parentFarm.kind() == FarmType::Single;
    if (!own && parentFarm.kind() != FarmType::Friend) return;
    // The farm's kind is tested first, so a tap on another kind of farm leaves the gesture
    // untaken.
    if (!takeGesture()) return;

    // This id marks the empty slot. A visitor who taps it gets no menu, though the gesture has
    // been taken by then.
    if (objectId == tunables().FOUNTAIN_DEFAULT_OBJECT_ID) {
        if (own) initObjectInfo();
        return;
    }
    openMenu(false);
    own ? createFountainButton() : setFountainConfirm();
}

void FixedObject_Fountain::initObjectInfo() {
    openMenu(false);
    parentFarm.actMenuObj->openForFountain(bind(&FixedObject_Fountain::OnObjectYes),
                                           bind(&FixedObject_Fountain::OnBackBtn),
                                           bind(&FixedObject_Fountain::ecplanationFountainBtn));
}

// The three checks use local data, and the first to fail shows its own text and returns before a
// window is hidden or a command sent. The server can still refuse the install afterwards, with its
// own codes.
void FixedObject_Fountain::OnObjectYes() {
    const AppUserData& user = AppFunc::getUserData();
    const int chosen = parentFarm.batch.selectObjectId;
    if (!user.checkObjectNum(chosen)) return refuse(T::_("FixedObject_Fountain#419", ITEM_KIND_OBJECT_NAME()));
    if (!user.checkObjectActionNeedInte(chosen)) return refuse(T::_("FixedObject_Fountain#427", INTE_NAME()));
    if (user.checkFieldObject(fieldId)) return refuse(T::_("FixedObject_Fountain#435", ITEM_KIND_OBJECT_NAME()));

    playSE("tap");
    parentFarm.actMenuObj->Hide();
    parentFarm.detailWnd->Hide();
    installationFountainObject();
}

void FixedObject_Fountain::createFountainButton() {
    using Side = FarmActionView::TypeLR;
    FarmActionView& panel = *parentFarm.farmActionView;
    panel.close();
    panel.createBackBtn(bind(&FixedObject_Fountain::OnBackBtn));
    panel.createBtn("coinButton", "marry_throw_button", Side::Right, 3, bind(&FixedObject_Fountain::OnCoinBtn));
    panel.createBtn("explanationFountainBtn", "fountain_explain_button", Side::Center, 4,
                    bind(&FixedObject_Fountain::ecplanationFountainBtn));

    // Removal is offered in these two states alone. In another, such as Coin_Created, a message is
    // shown instead, while the coin and explanation buttons are there either way.
    if (fountainStatus() == Possible_Toss || fountainStatus() == Makable_Coin) {
        panel.createBtn("removeButton", "button_006", Side::Left, 3, bind(&FixedObject_Fountain::OnRemoveBtn));
    } else {
        showMessage(T::_("FixedObject_Fountain#102"));
    }
}

void FixedObject_Fountain::OnCoinBtn() {
    parentFarm.farmActionView->close();
    setFountainConfirm();
}

void FixedObject_Fountain::OnRemoveBtn() {
    // The back button's own handler runs before the command is sent; the player is not asked again
    // here.
    OnBackBtn();
    removeFountainObject();
}

void FixedObject_Fountain::ecplanationFountainBtn() {
    parentFarm.ecplanationFountainPopup->open();
}

void FixedObject_Fountain::setFountainConfirm() {
    FountainConfirm& popup = *parentFarm.fountainConfirm;
    const bool own = parentFarm.kind() == FarmType::Single;
    // Opened before it is filled, because `setInfo` and `setFriendInfo` add their texts and
    // buttons to the open window's view.
    popup.open();
    if (!own && !parentFarm.isFriend) return popup.setFriendInfo(objectId);

    // Only the owner is told that the next toss makes the coin.
    const FountainStatus status = !own && fountainStatus() == Makable_Coin ? Possible_Toss : fountainStatus();
    // Coin_Created is the one state whose "yes" collects the coin. The others are paired with a
    // toss, even those in which none is possible: `setInfo` then offers no "yes" and drops the
    // action. A visitor at Makable_Coin has already become Possible_Toss above, and so tosses as
    // usual.
    const auto action = status == Coin_Created ? &FixedObject_Fountain::generateCoin : &FixedObject_Fountain::tossMoney;
    popup.setInfo(objectId, status, bind(action));
}

// The id is that of the shown farm's user, not of the player, so a toss on a friend's farm names
// the friend. The field's name is a parameter because the calls spell it differently:
// `farm_owner_user_id`, `fountain_owner_user_id` and `owner_user_id`.
Command FixedObject_Fountain::fountainCommand(const char* api, const char* ownerField) const {
    return command(api, {{ownerField, parentFarm.userData.id}}).afterRefusal(parentFarm.bind(&MainFarmBase::reload));
}

void FixedObject_Fountain::installationFountainObject() {
    // Read once for both the request and the local change, so that the object drawn is the one
    // asked for.
    const int chosen = parentFarm.batch.selectObjectId;
    fountainCommand("fountain.install", "farm_owner_user_id")
        .with("farm", "Single")
        .with("object_id", chosen)
        .refusal(1, T::_("FixedObject_Fountain#504"))
        .refusal(2, T::_("FixedObject_Fountain#507", ITEM_KIND_OBJECT_NAME()))
        .refusal(3, T::_("FixedObject_Fountain#510", ITEM_KIND_OBJECT_NAME()))
        .refusal(4, T::_("FixedObject_Fountain#513"))
        .refusal(5, T::_("FixedObject_Fountain#516"))
        .otherwise(T::_("FixedObject_Fountain#519", ITEM_KIND_OBJECT_NAME()))
        .send(bind(&FixedObject_Fountain::changeFountainObject, chosen));
}

void FixedObject_Fountain::removeFountainObject() {
    // On success the slot gets the default id back, which is what `OnTapped` tests: the next tap
    // on the player's own farm opens the object menu again.
    fountainCommand("fountain.remove", "farm_owner_user_id")
        .refusal(1, T::_("FixedObject_Fountain#564"))
        .refusal(2, T::_("FixedObject_Fountain#567"))
        .refusal(3, T::_("FixedObject_Fountain#570"))
        .refusal(4, T::_("FixedObject_Fountain#573", COIN_NAME()))
        .refusal(5, T::_("FixedObject_Fountain#576"))
        .refusal(6, T::_("FixedObject_Fountain#579"))
        .otherwise(T::_("FixedObject_Fountain#582", ITEM_KIND_OBJECT_NAME()))
        .send(bind(&FixedObject_Fountain::changeFountainObject, tunables().FOUNTAIN_DEFAULT_OBJECT_ID));
}

void FixedObject_Fountain::tossMoney() {
    fountainCommand("fountain.toss_money", "fountain_owner_user_id")
        .refusal(1, T::_("FixedObject_Fountain#635"))
        .refusal(2, T::_("FixedObject_Fountain#638", COIN_NAME()))
        .refusal(3, T::_("FixedObject_Fountain#641"))
        .refusal(4, T::_("FixedObject_Fountain#644"))
        .refusal(5, T::_("FixedObject_Fountain#647"))
        .refusal(6, T::_("FixedObject_Fountain#650"))
        .otherwise(T::_("FixedObject_Fountain#653"))
        .send(bind([this](const Json& reply) {
            // The message depends on the reply, but the reload follows either way.
            if (reply["is_coin_generated"].asBool(false)) showMessage(T::_("FixedObject_Fountain#621", COIN_NAME()));
            parentFarm.reload();
        }));
}

void FixedObject_Fountain::generateCoin() {
    fountainCommand("fountain.generate", "owner_user_id")
        .refusal(1, T::_("FixedObject_Fountain#721"))
        .refusal(2, T::_("FixedObject_Fountain#724", COIN_NAME()))
        .refusal(5, T::_("FixedObject_Fountain#727"))
        .refusal(6, T::_("FixedObject_Fountain#730"))
        .otherwise(T::_("FixedObject_Fountain#733", COIN_NAME()))
        .send(parentFarm.bind(&MainFarmBase::reload));
}

// Writes through a reference into the player's own user data, to every entry of the kind
// "Fountain". The entries must change before the cells are restored, or the restored cells would
// still be given the old object.
void FixedObject_Fountain::changeFountainObject(int newObjectId) {
    for (UserPutFixedObject& fixed : AppFunc::getUserData().m_putFixedObject) {
        if (fixed.objectKind == "Fountain") fixed.objectId = newObjectId;
    }
    parentFarm.cells.restore();
    parentFarm.reload();
}

} // namespace grelo
