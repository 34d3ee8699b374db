#pragma once

#include <cstdint>
#include <string>

#include "game/core/date_time.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"

// What a profile offers and shows, decided from the two users alone, so that it can be checked without a screen.
namespace grelo::ProfileRules {

/// The button in the top right corner that leads back to a list of the friend scene.
enum class ListButton { Friend, Propose, ApplyReply, Search };
/// Of the friend-removal and request buttons in the top left corner.
enum class FriendButton { None, Remove, Apply, ApplyConfirm, ApplyRequest };
/// At most one proposal button shows.
enum class ProposeButton { None, Apply, Confirm, Request, Close };
enum class BlackButton { List, Add, Sub };
/// The divorce button's picture and action.
enum class UIKind { None = -1, Divorce = 0, DivorceConfirm = 1, DivorceCancel = 2 };

struct Buttons {
    bool own = false;
    ListButton list = ListButton::Friend;
    /// Another user's farm and board buttons; on the own profile the player's own.
    bool present = false;
    UIKind divorce = UIKind::None;
    FriendButton friendButton = FriendButton::None;
    ProposeButton propose = ProposeButton::None;
    /// Under the close button: 0 for a declined proposal, 1 for a lapsed one.
    int closeIcon = 0;
    /// The proposal button sparkles.
    bool proposeEffect = false;
    BlackButton black = BlackButton::List;
    bool good = false;
};

struct Inputs {
    const UserStatus& shown;
    const UserStatus& player;
    ProfileKind from = ProfileKind::None;
    /// The friendship a proposal needs now.
    std::int64_t friendshipNeed = 900;
    int marriageLevelNeed = 10;
    /// The time of the last reply.
    DateTime serverNow;
};

Buttons buttons(const Inputs& in);

/// The greeting as shown: the suspended notice in place of a suspended user's, and long ones cut.
struct Greeting {
    std::string text;
    int color = 0;
    /// It was cut, so the whole is worth a tap.
    bool cut = false;
};
Greeting greeting(const UserStatus& user);
/// Characters, not bytes, are counted.
inline constexpr int kGreetingLength = 90;

/// "2025/05/14" or, when the year is private, "05/14".
std::string birthdayText(const UserStatus& user);
/// The zodiac sign's name.
std::string constellation(const UserStatus& user);
/// The birthday as a date; a private one that the server sent as month and day reads as one of 1988, a leap year.
DateTime birthday(const UserStatus& user);

/// "440", "0" when more than enough, or the top-level text when there is no next level.
std::string expToNext(std::int64_t now, std::int64_t next);

} // namespace grelo::ProfileRules
