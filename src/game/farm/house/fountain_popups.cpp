/*
 * Fills the fountain's confirmation window and its page of explanation. `InitView` adds just the
 * part common to all fountains; after `open`, `setInfo` or `setFriendInfo` adds the coin through
 * `showCoin` and then the lower half, which is either a question with yes and no from `ask` or a
 * statement with a close button from `tell`. Closing goes through `leave`, which also uncovers the
 * farm, except when the friend request window takes over.
 */
#include "game/farm/house/fountain_popups.h"

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_paths.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/friends/friend_apply.h"
#include "game/ui/destinations.h"

namespace grelo {

using namespace AppDefine;

namespace {

// Below the coin's rows, texts and buttons are measured from `screenCentred()`: the window stands a little above the
// screen's centre, and they do not.
constexpr float buttonY = 0.145f;

// The limit is the sum of two parts: with a `friend_pow` of 20 and a `friend_cap` of 5, a player
// with 25 friends is full and one with 24 is not. While both parts are 0 the answer is no.
bool isFriendListFull() {
    const FriendStatus& friends = AppFunc::getUserData().m_friendStatus;
    const int most = friends.friend_pow + friends.friend_cap;
    // Only the friend screens' replies tell the counts; until one has, the list has no known size, and the request
    // itself is refused if the list is full.
    return most > 0 && friends.friend_num >= most;
}

} // namespace

FountainConfirm::FountainConfirm(MainFarmBase& farm)
    : Popup({.size = {0.52289f, 0.90591f}, .layer = LayerName::GUI, .centre = {0.5f, 0.525f}}), parentFarm(farm) {}

void FountainConfirm::InitView(const View& view) {
    // Where the farm's panel keeps its explanation button, a little to the right.
    View(view.node())
        .button("explanationFountainBtn", "fountain_explain_button",
                bind([this] { parentFarm.ecplanationFountainPopup->open(); }))
        .at(0.8f, 0.9f)
        .moved(32, 0);
}

// Chooses the texts by the fountain's state and the player's money, and passes `onYes` on only
// where the player can act. The caller must already have paired `onYes` with the same state.
void FountainConfirm::setInfo(int objectId, FountainStatus status, Action onYes) {
    using enum FountainStatus;
    const AppFountainObject& fountain = AppFunc::getGameData().getFountainObjectData(objectId);
    const int price = fountain.toss_money_num;
    const int forOwner = fountain.owner_earn_coin_num;
    const int forFriend = fountain.friend_earn_coin_num;
    // Exactly the price is enough: 100 in hand pays a toss of 100, and 99 does not. Collecting a
    // finished coin does not look at this.
    const bool canPay = AppFunc::getUserData().m_user.money >= price;

    if (status == Possible_Toss && canPay) {
        showCoin(fountain, T::_("FountainConfirm#343", fountain.money_rqd_coin_generation, MONEY_NAME(), COIN_NAME(),
                                forFriend, forOwner));
        ask(T::_("FountainConfirm#346", price, MONEY_UNIT()), "", std::move(onYes));
    } else if (status == Makable_Coin && canPay) {
        showCoin(fountain, T::_("FountainConfirm#366", MONEY_NAME(), COIN_NAME(), forOwner));
        ask(T::_("FountainConfirm#368", price, MONEY_UNIT()), T::_("FountainConfirm#370", COIN_NAME(), forFriend),
            std::move(onYes));
    } else if (status == Coin_Created) {
        showCoin(fountain, T::_("FountainConfirm#388", COIN_NAME(), forFriend, forOwner));
        ask("\n\n" + T::_("FountainConfirm#390", COIN_NAME()), "", std::move(onYes));
    } else {
        // Reached when the money is short in either tossing state, or in a state not handled
        // above. `onYes` is dropped here, so the window can only be closed.
        showCoin(fountain, "");
        // Short of money the line stands two lines lower, under the coin.
        tell(status == Possible_Toss  ? "\n\n" + T::_("FountainConfirm#356", MONEY_NAME())
             : status == Makable_Coin ? "\n\n" + T::_("FountainConfirm#380", MONEY_NAME())
                                      : T::_("FountainConfirm#399", MONEY_NAME()));
    }
}

// Needs at least one entry in `farmOwnerList`: the name in the offer, and later the id in
// `OnFriend`, come from the first.
void FountainConfirm::setFriendInfo(int objectId) {
    const AppGameData& game = AppFunc::getGameData();
    const AppFountainObject& fountain = game.getFountainObjectData(objectId);
    const std::string offer =
        T::_("FountainConfirm#420", at(parentFarm.farmOwnerList, 0).name, game.getItemData(fountain.coin_id).name);

    showCoin(fountain, "");
    // A full list leads to the friend list in place of the request. In both cases the close button
    // moves to 0.25, leaving the right side at 0.75 for the second button.
    if (isFriendListFull()) {
        tell(offer + "\n\n" + T::_("FountainConfirm#423"), 0.25f);
        screenCentred().button("marriageBtn", "button_295", goToFriendList).at(0.75f, buttonY).sound("tap");
    } else {
        tell("\n" + offer, 0.25f);
        screenCentred().button("friendBtn", "button_290", bind(&FountainConfirm::OnFriend)).at(0.75f, buttonY);
    }
}

void FountainConfirm::showCoin(const AppFountainObject& fountain, const std::string& itemExplain) {
    const AppItem& coin = AppFunc::getGameData().getItemData(fountain.coin_id);
    view().text("itemName", coin.name, 52).at(0.5f, 0.95f, Anchor::UpperCenter);
    // With no words beside it, the coin stands in the middle.
    auto& frame = view().picture("itemBG", "item_s").at(itemExplain.empty() ? 0.5f : 0.25f, 0.72f);
    // Four fifths of the frame's size, so that the frame shows around the coin.
    frame.inside().item("itemImg", ItemKind::Item, coin.id).sized(0.8f * frame.size());
    // Starts at 0.43 of the width and wraps at 0.55 of it, so the lines end at 0.98, just inside
    // the window and to the right of a coin centred at 0.25.
    view()
        .text("itemExplain", T::_("FountainConfirm#221"), 48)
        .at(0.43f, 0.8f, Anchor::UpperLeft)
        .aligned(TextAlignment::Center)
        .wrapped(0.55f * view().width())
        .ChangeText(itemExplain);
}

void FountainConfirm::ask(const std::string& question, const std::string& supplement, Action onYes) {
    const float width = 0.88f * view().width();
    screenCentred()
        .text("explainText", T::_("FountainConfirm#234"), 50)
        .at(0.5f, 0.55f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .fitted(width)
        .ChangeText(question);
    // Empty except at Makable_Coin, where it adds the friend's share of the coins in red under the
    // question.
    screenCentred()
        .text("supplementText", supplement, 45)
        .at(0.5f, 0.35f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .colored(Palette::red)
        .fitted(width);
    // The window is hidden and the farm uncovered before the action sends its command. "No" runs
    // `leave` alone.
    const Action agree = bind([this, onYes = std::move(onYes)] {
        leave();
        onYes();
    });
    screenCentred().yesNo(buttonY, agree, bind(&FountainConfirm::leave));
}

// `text` may hold an owner's name, from `setFriendInfo`. `closeX` keeps its default of the middle
// unless another button shares the row.
void FountainConfirm::tell(const std::string& text, float closeX) {
    screenCentred()
        .text("explainText", text, 50)
        .at(0.5f, 0.55f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .verbatim()
        .fitted(0.88f * view().width());
    screenCentred().button("endBtn", "button_193", bind(&FountainConfirm::leave)).at(closeX, buttonY).sound("back");
}

void FountainConfirm::OnFriend() {
    // Sets the window inactive and leaves the farm covered, as another window opens at once. That
    // one is given its user id before it opens, the reverse of the order used for this pop-up.
    setActive(false);
    parentFarm.friendApply->SetInfo(at(parentFarm.farmOwnerList, 0).userId);
    parentFarm.friendApply->open();
}

void FountainConfirm::leave() {
    Hide();
    parentFarm.uncover();
}

void EcplanationFountainPopup::InitView(const View& view) {
    view.text("itemName", T::_("Crop#171"), 70).at(0.5f, 0.95f, Anchor::UpperCenter);
    // The text may fill 0.85 - 0.25 = 0.6 of the height, which ends it a quarter of the way up,
    // above the button.
    view.text("itemExplain", T::_("Crop#186", COIN_NAME()), 54)
        .at(0.05f, 0.85f, Anchor::UpperLeft)
        .spaced(1.5f)
        .fitted(0.9f * view.width(), (0.85f - 0.25f) * view.height());
    // Only hides the page, without uncovering the farm, since it is opened from a menu or the
    // confirmation window.
    screenCentred().button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, buttonY).sound("back");
}

} // namespace grelo
