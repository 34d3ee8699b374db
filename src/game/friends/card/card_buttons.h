#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace grelo {

struct FriendUser;

/// The controls of the user card; each names its picture.
enum class CardButton {
    BackBtn,
    ProfileBtn,
    BBSBtn,
    FarmBtn,
    ProposeBtn,
    PresentBtn,
    ClothBtn,
    OtherFarmBtn,
    InteriorBtn,
    WarehouseMenuBtn,
    WarehouseReleaseOffBtn,
    WarehouseReleaseOnBtn,
    WarehouseViewBtn,
    FriendRequest,
    FriendRequestCancel,
    FriendRequestConfirm,
    ProposeConfirm,
    ProposeCancel,
    Divorce,
    DivorceConfirm,
    DivorceCancel,
    AvatarGood,
    MarriageIcon,
    YellRecover,
    Yell,
    YellLock,
    SeriousYell,
    MatchingBtn,
};

/// State 0 is at rest, 1 pressed, 2 greyed. Empty for a kind or state that has no picture.
std::string cardPicture(CardButton kind, int state);

/// One button of the card's column.
struct CardSlot {
    CardButton kind;
    /// Shown greyed, and takes no touch.
    bool greyed = false;
};

/// What the column depends on besides the shown user.
struct CardViewer {
    int id = 0;
    int coupleIdx = -1;
    int marriageLevel = 0;
    /// The friendship that a proposal needs now.
    std::int64_t proposalFriendship = 0;
    int proposalMarriageLevel = 0;
};

/// The five places of the column from the top; the second is always the board.
using CardColumn = std::array<std::optional<CardSlot>, 5>;
CardColumn cardColumn(const FriendUser& user, const CardViewer& viewer);

} // namespace grelo
