/*
 * Holds the user card's rules without touching a widget: which picture a button has, and which
 * buttons a user gets. `cardColumn` depends on nothing but its two arguments, so the card can work
 * the column out again whenever it needs it.
 */
#include "game/friends/card/card_buttons.h"

#include "game/data/records/friends.h"

namespace grelo {
namespace {

// Indexed by `CardButton`, so the order must follow the enum exactly. The marriage icon's place is
// empty because `cardPicture` answers for it separately.
constexpr std::array<const char*, 28> prefixes = {
    "button_193_",
    "button_271_",
    "button_268_",
    "button_267_",
    "button_269_",
    "button_270_",
    "button_a003_",
    "button_a001_",
    "button_352_",
    "button_a005_",
    "button_412_",
    "button_411_",
    "button_410_",
    "button_312_",
    "button_292_",
    "button_291_",
    "button_293_",
    "button_294_",
    "button_299_",
    "button_300_",
    "button_301_",
    "button_383_",
    "",
    "button_405_",
    "button_405_",
    "button_419_",
    "button_406_",
    "button_403_",
};

} // namespace

std::string cardPicture(CardButton kind, int state) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= prefixes.size()) return {};
    if (kind == CardButton::MarriageIcon) return state == 0 ? "icon_010" : state == 1 ? "icon_011" : "";
    if (state < 0 || state > 2) return {};
    // The state's digit ends the name: the board button at rest is "button_268_0".
    return prefixes[index] + std::to_string(state);
}

CardColumn cardColumn(const FriendUser& user, const CardViewer& viewer) {
    using enum CardButton;
    const CardSlot board{BBSBtn};
    if (user.user_id == viewer.id) return {CardSlot{FarmBtn}, board, CardSlot{ClothBtn}, CardSlot{InteriorBtn}, {}};
    if (user.friendState == 1) {
        const CardSlot farm{OtherFarmBtn};
        // If either of the two is married, the proposal's place goes to the present button and the
        // column has four buttons.
        if (viewer.coupleIdx != -1 || user.couple_idx != -1) {
            return {farm, board, CardSlot{PresentBtn}, CardSlot{WarehouseMenuBtn}, {}};
        }
        CardSlot propose{ProposeBtn};
        // Too little friendship comes first and greys the button even while a proposal is open.
        // The marriage level is tested last, so it holds back a new proposal but not the handling
        // of one already sent or received.
        if (user.friendship < viewer.proposalFriendship) {
            propose.greyed = true;
        } else if (user.send_proposal_status == 1) {
            propose = {ProposeCancel};
        } else if (user.recv_proposal_status == 1) {
            propose = {ProposeConfirm};
        } else if (viewer.marriageLevel < viewer.proposalMarriageLevel) {
            propose.greyed = true;
        }
        return {farm, board, propose, CardSlot{PresentBtn}, CardSlot{WarehouseMenuBtn}};
    }
    const CardSlot farm{FarmBtn};
    // A blocked user who is not a friend keeps the farm and the board, and no request can be made.
    if (user.blackListFlag) return {farm, board, {}, {}, {}};
    switch (user.friendState) {
    case 0: return {farm, board, CardSlot{FriendRequest}, {}, {}};
    case 2: return {farm, board, CardSlot{FriendRequestCancel}, {}, {}};
    // State 1 was handled above, so whatever is neither 0 nor 2 counts as a request to be
    // answered.
    default: return {farm, board, CardSlot{FriendRequestConfirm}, {}, {}};
    }
}

} // namespace grelo
