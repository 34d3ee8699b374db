#pragma once

#include "localserver/core/calendar.h"
#include "localserver/core/call.h"

namespace grelo::server {

/// The protocol's "item_kind". `Crop` is a crop's seed.
enum class ItemKind {
    Crop = 0,
    Object = 1,
    Avatar = 2,
    Support = 3,
    Money = 4,
    Gold = 5,
    GachaTicket = 7,
    CropB = 9,
    CropA = 10,
    CropS = 11,
    GoldChip = 20,
    Interior = 22,
};

enum class Rank { Seed, B, A, S };

/// The "type" of a support item's master row.
enum class SupportType { ApRecovery, Guard, Fertilizer, Scarecrow, Amulet, FixRank, GrowWorm, PresentTicket };

inline constexpr int kAmuletId = 10;
inline constexpr int kPresentTicketId = 14;

/// An amount of something. Money, gold and gold chips have the id 0.
struct Item {
    ItemKind kind;
    int id = 0;
    std::int64_t count = 1;
};

/// {"item_kind", "item_id", "item_num"}, as rewards are listed.
void to_json(Json& json, const Item& item);
void from_json(const Json& json, Item& item);

ItemKind cropKind(Rank rank);
/// What one piece of a crop sells for.
std::int64_t cropPrice(Call& call, int cropId, Rank rank);

std::int64_t held(Call& call, UserId user, ItemKind kind, int id = 0);
/// Whether the warehouse has a slot for the item, and its pile would not grow too high.
bool hasRoom(Call& call, UserId user, const Item& item);
/// Adds the item whether or not there is room.
void give(Call& call, UserId user, const Item& item);
/// False, and nothing changes, when the user holds too few.
bool take(Call& call, UserId user, const Item& item);

/// How long a gift waits in the box, the game's own as much as a player's present.
inline constexpr int kGiftLife = 30 * kDay;

/// What becomes of a gift that nobody has received by its expiry. A present or a free gift lapses; what the player
/// bought or already owns is kept, and moves to the saved valuables, which never lapse.
enum class GiftLife { Lapses, Kept };
/// What the set-up "gift" sends: the game's free gift.
inline constexpr const char* kSetUpGiftText = "送給你的禮物";

/// Puts the item in the gift box, which the farm announces at the next entry.
void sendGift(Call& call, UserId user, const Item& item, const std::string& message, GiftLife life = GiftLife::Lapses);
/// Gives a reward, or sends it as a kept gift when the warehouse is full: it is the player's either way.
void award(Call& call, UserId user, const Item& item, const std::string& message);
/// The "present" block.
Json presentBlock(Call& call, UserId user);

/// The "kind amount [id]" of a set-up.
Item itemArgument(Call& call);

} // namespace grelo::server
