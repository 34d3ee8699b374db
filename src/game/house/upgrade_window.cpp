/*
 * Shows the windows that offer an upgrade at a price and, for the warehouse, works out the offer
 * and buys it. An UpgradeOffer holds the texts and actions, and one of its methods shapes it into
 * a sale, a way to the shop or a sold-out notice. present stores the offer before opening, because
 * InitView and addButtons build the window from it. Each kind of window supplies its own headline
 * and general lines.
 */
#include "game/house/upgrade_window.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {

using namespace AppDefine;

// Setting onYes is also what makes the yes button appear, as addButtons tests it.
void UpgradeOffer::sell(Action buy) {
    onYes = [buy = std::move(buy)] {
        playSE("ok");
        buy();
    };
}

// Replaces the note, so a warning about the level gives way to the one about gold. The price
// stays, and the yes button now leads to the shop.
void UpgradeOffer::sendToShop(std::string shortage, std::string further) {
    note = std::move(shortage);
    more = std::move(further);
    onYes = [] {
        playSE("tap");
        goToGoldShop();
    };
}

// The notice takes the place of the price and the other lines are emptied. onYes is not touched,
// so the window has no yes button as long as none was set before.
void UpgradeOffer::soldOut(std::string text) {
    price = std::move(text);
    note.clear();
    more.clear();
    maxed = true;
}

UpgradeWindow::UpgradeWindow(float width, std::string title, UpgradeLayout layout, bool hidesMenu)
    : Popup({.size = {width, 0.87291f}, .frame = "window_002_1", .layer = LayerName::GUI, .hidesMenu = hidesMenu}),
      title_(std::move(title)),
      layout_(layout) {}

void UpgradeWindow::present(UpgradeOffer offer) {
    offer_ = std::move(offer);
    open();
}

void UpgradeWindow::InitView(const View& view) {
    const float width = 0.95f * view.width();
    const auto line = [&](std::string name, std::string text, int size, float y) -> GUI3DTextBase& {
        return view.text(std::move(name), std::move(text), size)
            .at(0.5f, y, Anchor::UpperCenter)
            .aligned(TextAlignment::Center)
            .wrapped(width);
    };
    view.picture("title", title_).at(0.5f, 0.9f);
    line("explain0", offer_.maxed ? "" : headline(), layout_.headlineSize, 0.8f);
    // The lines stand with their general wording until the offer fills them.
    const std::vector<std::string> blank = blanks();
    line("explain1", blank[0], layout_.lineSize, layout_.line1).ChangeText(offer_.price);
    line("explain2", blank[1], layout_.lineSize, layout_.line2).ChangeText(offer_.note);
    // The third line exists only for windows that supply three general lines, as AddWarehouseWnd
    // does. With two, the offer's further text is not shown.
    if (blank.size() > 2) line("explain3", blank[2], layout_.lineSize, layout_.line3).ChangeText(offer_.more);
    addButtons(view);
}

void UpgradeWindow::addButtons(const View& view) {
    const bool asks = static_cast<bool>(offer_.onYes);
    if (asks) view.button("yesBtn", "button_022", offer_.onYes).at(0.75f, layout_.buttonY);
    // With a yes button, the closing button stands at 0.25 opposite it. Alone, it moves to the
    // middle only if the layout asks for that.
    const float endX = asks || !layout_.centresLoneButton ? 0.25f : 0.5f;
    view.button("endBtn", asks ? "button_023" : "button_193", bind(&UpgradeWindow::OnEnd))
        .at(endX, layout_.buttonY)
        .sound("back");
}

void UpgradeWindow::OnEnd() {
    Hide();
    hideMessage();
    offer_.onEnd();
}

// Builds the offer from the player's step, level and gold, and the first case that applies wins:
// top step reached, too little gold, or for sale.
void AddWarehouseWnd::offer(const WarehouseOffer& offer) {
    const AppUserData& user = AppFunc::getUserData();
    const Tunables& limits = tunables();
    const int step = user.m_house.warehouseCapStep;
    // The level rises with each extension: with an interval of 5 and two steps already bought, the
    // next one calls for 5 * 3 = 15.
    const int neededLevel = limits.ADD_WAREHOUSE_LEVEL_INTERVAL * (step + 1);
    const WarehouseOffer::Keys& keys = offer.keys;

    // A low level is only noted: the server has the last word on it. The price stands a line lower than the others.
    UpgradeOffer shown{.price = "\n" + T::_(keys.price, limits.ADD_WAREHOUSE_GOLD, GOLD_NAME()),
                       .note = user.m_user.level < neededLevel ? T::_(keys.levelShort, LEVEL_FARM_NAME(), neededLevel)
                                                               : T::_(keys.question),
                       .onEnd = offer.onEnd};
    // Tested before the gold, so a player who has nothing left to buy is not sent to the shop.
    if (step >= limits.HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP) {
        shown.soldOut(T::_(keys.maxed));
    } else if (user.m_user.gold < limits.ADD_WAREHOUSE_GOLD) {
        shown.sendToShop(T::_(keys.goldShort, GOLD_NAME()),
                         keys.goldShortMore ? T::_(keys.goldShortMore, GOLD_NAME()) : std::string());
    } else {
        shown.sell(bind(&AddWarehouseWnd::buy, offer));
    }
    present(std::move(shown));
}

void AddWarehouseWnd::buy(const WarehouseOffer& offer) {
    const auto& refusals = offer.keys.refusals;
    // The caller may decide what follows a refusal, and the window is then hidden first. Without
    // such an action the player goes to the farm.
    const Action after =
        offer.afterRefusal ? Action(bind(&AddWarehouseWnd::refused, offer.afterRefusal)) : goTo("MainFarm");
    // Codes 1 to 3 use the first three texts, and the fourth serves for any other failure.
    command("house.extend_item_capacity")
        .refusal(1, T::_(refusals[0]))
        .refusal(2, T::_(refusals[1], LEVEL_FARM_NAME()))
        .refusal(3, T::_(refusals[2], GOLD_NAME()))
        .otherwise(T::_(refusals[3]))
        .afterRefusal(after)
        .send(bind([this, onBought = offer.onBought](const Json& reply) {
            int& step = AppFunc::getUserData().m_house.warehouseCapStep;
            // A reply without the value keeps the old step. The reference writes straight into the
            // user's data, from which the next offer is worked out.
            step = reply["ex_cap_step"].asInt(step);
            Hide();
            onBought();
            playReturnWin(reply);
        }));
}

void AddWarehouseWnd::refused(const Action& then) {
    Hide();
    then();
}

std::string AddWarehouseWnd::headline() const {
    return T::_("AddWarehouseWnd#255", ITEM_KIND_CROP_NAME(), ITEM_KIND_OBJECT_NAME(), ITEM_KIND_INTERIOR_NAME(),
                ITEM_KIND_AVATAR_NAME(), tunables().ADD_WAREHOUSE_NUM);
}

std::vector<std::string> AddWarehouseWnd::blanks() const {
    return {T::_("AddWarehouseWnd#269", GOLD_NAME()), T::_("AddWarehouseWnd#281"), T::_("AddWarehouseWnd#293")};
}

std::vector<std::string> AddFieldWnd::blanks() const {
    // Two lines only, so InitView leaves out the third.
    return {T::_("AddFieldWnd#226", GOLD_NAME()), T::_("AddFieldWnd#238", FIELD_NAME())};
}

std::vector<std::string> AddFieldLevelWnd::blanks() const {
    return {T::_("AddFieldLevelWnd#225", GOLD_NAME()), T::_("AddFieldLevelWnd#237", FIELD_NAME())};
}

std::string AddFieldWnd::headline() const {
    return T::_("AddFieldWnd#212", FIELD_NAME(), tunables().ADD_FIELD_NUM);
}

std::string AddHouseWnd::headline() const {
    return T::_("AddHouseWnd#236");
}

std::vector<std::string> AddHouseWnd::blanks() const {
    return {T::_("AddHouseWnd#250", GOLD_NAME()), T::_("AddHouseWnd#262")};
}

// Has a layout of its own to make room for a picture of the next house, but shares the buttons
// with the other windows.
void AddHouseWnd::InitView(const View& view) {
    constexpr int mansHouses = 170000, womansHouses = 180000;
    const float width = 0.86f * view.width();
    const UserStatus& player = AppFunc::getUserData().m_user;
    // The picture's number is the base for the player's sex plus the grade after the present one:
    // a man at grade 3 gets 170004, which is padded to object_0170004.
    const int next = (player.sex == SexEnum::Woman ? womansHouses : mansHouses) + player.houseGrade + 1;
    view.picture("title", title_).at(0.5f, 0.88f);
    view.picture("houseObj", fmt::format("Image/Tutorial/OBJECT/M/object_{:07}", next))
        .fitted({width, 0.2f * view.height()})
        .at(0.5f, 0.68f);
    view.text("explain0", headline(), 46).at(0.5f, 0.5f).fitted(width);
    const std::vector<std::string> blank = blanks();
    view.text("explain1", blank[0], 50).at(0.5f, 0.37f).bold().fitted(width).ChangeText(offer().price);
    view.text("explain2", blank[1], 48).at(0.5f, 0.27f).fitted(width).ChangeText(offer().note);
    addButtons(view);
}

std::string AddFieldLevelWnd::headline() const {
    return T::_("AddFieldLevelWnd#211", FLAT_NAME());
}

} // namespace grelo
