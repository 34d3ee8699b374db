/*
 * Opens the house menu and runs the purchases it leads to: a further field, a higher field level
 * and a larger warehouse. Each button first closes the menu, then hands its window an offer; the
 * two field offers name a method that sends the command, while the warehouse window gets only
 * texts and callbacks. A bought field or warehouse ends in `finishPurchase`, which reloads the
 * farm, whereas a field level is applied straight from the reply.
 */
#include "game/farm/house/house_object.h"

#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/find_by.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_loader.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/house/upgrade_window.h"
#include "game/levels/check_farm_show.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {

using namespace AppDefine;

namespace {

constexpr WarehouseOffer::Keys warehouseKeys{
    .price = "HouseObject#390",
    .question = "HouseObject#391",
    .levelShort = "HouseObject#401",
    .maxed = "HouseObject#408",
    .goldShort = "HouseObject#417",
    .refusals = {"HouseObject#1083", "HouseObject#1086", "HouseObject#1089", "HouseObject#1092"},
};

} // namespace

void HouseObject::OnTapped() {
    if (!takeGesture()) return;
    // Somebody else's house gets no menu; the tap just sets the farm's GUI active.
    if (!isPlayersHouse()) return parentFarm.SetGUIActive(true);

    openMenu(true);
    parentFarm.showCursor(baseFieldId);
    parentFarm.farmActionView->houseMenuUp({.OnBackBtn = bind(&HouseObject::OnBackBtn),
                                            .OnFieldBtn = bind(&HouseObject::OnFieldBtn),
                                            .OnFieldLevelBtn = bind(&HouseObject::OnFieldLevelBtn),
                                            .OnWarehouseBtn = bind(&HouseObject::OnWarehouseBtn)});
}

// On a couple's farm both houses stand side by side in the data, so the spouse's must be ruled out
// by its place. If the player is the husband and the wife's house is at field 12, a cell with
// `baseFieldId` 12 gives false and one with 7 gives true. Without a house for the spouse the
// answer is true. A farm shown under the other partner's id, or an owner entry that is absent or
// has no part, gives false.
bool HouseObject::isPlayersHouse() const {
    if (parentFarm.kind() != FarmType::Couple) return parentFarm.kind() == FarmType::Single;

    const int player = AppFunc::getUserData().m_user.id;
    const FarmOwnerUser* owner = findBy(parentFarm.farmOwnerList, &FarmOwnerUser::userId, player);
    if (parentFarm.userData.id != player || !owner || owner->part == PartEnum::None) return false;
    const auto spouse = owner->part == PartEnum::Husband ? HouseTypeEnum::Wife : HouseTypeEnum::Husband;
    const FarmLayout::House* spousesHouse = parentFarm.cells.layout().house(spouse);
    return !spousesHouse || spousesHouse->fieldId != baseFieldId;
}

void HouseObject::MenuDown() const {
    playSE("tap");
    parentFarm.farmActionView->close();
}

void HouseObject::OnWarehouseBtn() {
    MenuDown();
    // `onEnd` only closes the menu state, while `onBought` also reloads the farm and shows the
    // message.
    parentFarm.addWarehouseWnd->offer({.keys = warehouseKeys,
                                       .onEnd = bind(&HouseObject::close),
                                       .onBought = bind(&HouseObject::finishPurchase, T::_("HouseObject#1059"))});
}

void HouseObject::OnFieldBtn() {
    MenuDown();
    const AppUserData& user = AppFunc::getUserData();
    const Tunables& limits = tunables();
    // The level rises with each step already bought: an interval of 5 and a step of 2 need level 5
    // * (2 + 1) = 15. It decides which note the offer carries.
    const int neededLevel = limits.ADD_FIELD_LEVEL_INTERVAL * (user.m_house.fieldCapStep + 1);

    UpgradeOffer offer{.price = T::_("HouseObject#594", limits.ADD_FIELD_GOLD, GOLD_NAME()),
                       .note = user.m_user.level < neededLevel ? T::_("HouseObject#605", LEVEL_FARM_NAME(), neededLevel)
                                                               : T::_("HouseObject#595", FIELD_NAME()),
                       .onEnd = bind(&HouseObject::close)};
    // The cap is tested before the gold, so that a player who has every field is not sent to the
    // shop for gold that could not buy another.
    if (user.m_user.farmMax >= limits.PLAYER_MAX_FIELD) {
        offer.soldOut(T::_("HouseObject#612", FIELD_NAME()));
    } else if (user.m_user.gold < limits.ADD_FIELD_GOLD) {
        offer.sendToShop(T::_("HouseObject#621", GOLD_NAME()));
    } else {
        offer.sell(bind(&HouseObject::buyField));
    }
    parentFarm.addFieldWnd->present(std::move(offer));
}

void HouseObject::OnFieldLevelBtn() {
    MenuDown();
    const AppUserData& user = AppFunc::getUserData();
    const Tunables& limits = tunables();
    // One above the stored level, and the number compared with the maximum: with a maximum of 10,
    // a stored 9 is shown as 10 and counts as sold out.
    const int shownLevel = user.m_farmFieldLevel + 1;
    const int price = parentFarm.farmFieldLevelPrice;

    UpgradeOffer offer{.price = T::_("HouseObject#806", shownLevel, limits.FARM_OWN_FIELD_LEVEL_MAX),
                       .note = T::_("HouseObject#808", price, GOLD_NAME(), LEVEL_FARM_FIELD_LEVEL_NAME()),
                       .onEnd = bind(&HouseObject::close)};
    // While this flag is clear the offer gets a new note and nothing else: none of `soldOut`,
    // `sendToShop` and `sell` is called.
    if ((user.m_user.restriction & FLAG_FARM_LEVELUP_PURCHASE) == 0) {
        offer.note =
            T::_("HouseObject#820", LEVEL_FARM_NAME(), limits.ADD_FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE);
    } else if (price == -1 || shownLevel >= limits.FARM_OWN_FIELD_LEVEL_MAX) {
        // A price of -1 means that there is no next level to buy. It has to be caught before the
        // gold is compared, since no balance of 0 or more is below -1 and the level would be put
        // on sale.
        offer.soldOut(T::_("HouseObject#827", LEVEL_FARM_FIELD_LEVEL_NAME()));
    } else if (user.m_user.gold < price) {
        offer.sendToShop(T::_("HouseObject#837", price, GOLD_NAME()));
    } else {
        offer.sell(bind(&HouseObject::buyFieldLevel));
    }
    parentFarm.addFieldLevelWnd->present(std::move(offer));
}

// A refusal leads to the "MainFarm" screen instead of back to the offer.
void HouseObject::buyField() {
    command("house.extend_farm_field")
        .refusal(1, T::_("HouseObject#1156", FIELD_NAME()))
        .refusal(2, T::_("HouseObject#1159", LEVEL_FARM_NAME()))
        .refusal(3, T::_("HouseObject#1162", GOLD_NAME()))
        .otherwise(T::_("HouseObject#1165", FIELD_NAME()))
        .afterRefusal(goTo("MainFarm"))
        .send(bind(&HouseObject::getRequestAddField));
}

void HouseObject::buyFieldLevel() {
    command("farm.levelup", {{"purchase", 1}})
        .refusal(1, T::_("HouseObject#1262"))
        .refusal(2, T::_("HouseObject#1265", LEVEL_FARM_NAME()))
        .refusal(3, T::_("HouseObject#1268"))
        .refusal(4, T::_("HouseObject#1271", GOLD_NAME()))
        .refusal(5, T::_("HouseObject#1274"))
        .otherwise(T::_("HouseObject#1277"))
        .afterRefusal(goTo("MainFarm"))
        .send(bind(&HouseObject::getRequestAddFieldLevel));
}

void HouseObject::getRequestAddField(const Json& reply) {
    int& step = AppFunc::getUserData().m_house.fieldCapStep;
    // The current step is the fallback when the reply gives none. The stored step must be kept up
    // to date, because `OnFieldBtn` works out the next level needed from it: at an interval of 5,
    // going from step 2 to 3 moves it from 15 to 20.
    step = reply["ex_field_step"].asInt(step);
    parentFarm.addFieldWnd->Hide();
    finishPurchase(T::_("HouseObject#1132", FIELD_NAME()));
    playReturnWin(reply);
}

// Does without `finishPurchase`, since the reply carries the farm's new data and no reload is
// asked for. The data is applied first, then the show for the field level is armed, and only then
// are the shows played; played earlier, they would not include it.
void HouseObject::getRequestAddFieldLevel(const Json& reply) {
    parentFarm.addFieldLevelWnd->Hide();
    close();
    FarmLoader::applyFarmBlock(parentFarm.kind(), reply);
    parentFarm.checkShow->armFieldLevel(parentFarm.kind());
    parentFarm.playShows();
    playReturnWin(reply);
}

// Shared by the field and the warehouse, which differ only in the message. Callers hide their own
// window, as this closes just the house's menu state.
void HouseObject::finishPurchase(const std::string& message) {
    close();
    parentFarm.reload();
    showMessage(message);
}

} // namespace grelo
