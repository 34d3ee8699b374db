#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/records/gacha.h"
#include "game/net/download/cache_layout.h"
#include "game/shop/gacha/gacha_screen.h"

// The gacha's choices that need no screen: which gachas get a tab, a gacha's other-sex version, its draw buttons, and
// what a draw may ask of the player's means.
namespace grelo::GachaRules {

/// The gachas with a tab under that sex and kind, in list order. A gacha for both sexes is listed under either.
std::vector<GachaInfo> viewList(const std::vector<GachaInfo>& all, AvatarSexEnum sex, GachaSpecialKind special);

/// The byte offset of the last occurrence of `marker` in `text`, full-width and half-width forms counting as one;
/// npos when there is none.
std::size_t lastIndexWidthInsensitive(std::string_view text, std::string_view marker);

/// The other-sex version of `from`: a man's gacha and the woman's one with the next id share a name up to their sex
/// markers. A gacha for both sexes is its own partner; the blank gacha (id -1) when none is found.
GachaInfo searchPartner(const GachaInfo& from, const std::vector<GachaInfo>& all, std::string_view manMarker,
                        std::string_view womanMarker);

/// One draw button under the detail panel.
struct DrawButton {
    GachaBtnKind kind;
    /// Its picture: "btn_1gacha_" and the like, before "0" or "1".
    std::string picture;
    /// 0 left, 1 centre, 2 right.
    int slot;
    /// Drawn on a multiple draw's button; 0 for none.
    int count = 0;
};

std::vector<DrawButton> drawButtons(const GachaInfo& gacha, int allGachaTickets);

/// What the player holds of each means of paying.
struct Means {
    std::int64_t money = 0;
    std::int64_t gold = 0;
    int allGachaTickets = 0;
};

/// Why a draw cannot be paid for.
enum class Shortage { None, Money, Gold, AllGachaTickets };

/// The check on the first option, before anything is sent. An all-gacha-ticket draw always counts tickets.
Shortage checkFirst(const GachaDrawOption& first, bool allGachaTicket, const Means& means);

/// How many draws the second yes button offers: -1 for none. `second` is null when there is no second option.
int secondOffer(const GachaDrawOption& first, const GachaDrawOption* second, bool allGachaTicket, bool limited,
                int buyAble, const Means& means);

/// The number that an option's name spells with its digits ("10連" gives 10); 0 without digits.
int countInName(std::string_view name);

} // namespace grelo::GachaRules

namespace grelo::GachaRules {

/// A drawn item or prize as a card names it: the name with its rank's unit, and the amount on a second line.
std::string nameAndAmount(ItemKind kind, int id, int num);

/// What a repeat of the last draw offers, by the button that started it.
struct RepeatOffer {
    bool offered = false;
    bool ticket = false;
    bool algt = false;
    std::vector<GachaProductInfo> products;
    std::vector<GachaStepData> steps;
};

RepeatOffer repeatOffer(const GachaInfo& gacha, GachaBtnKind kind, int allGachaTickets);

/// The files a drawn item's card asks for, by its kind (and an avatar part's category); None for kinds whose pictures
/// come with the game.
FileCategory resultFileCategory(ItemKind kind, AvatarCategoryEnum category);

} // namespace grelo::GachaRules

namespace grelo::GachaRules {

/// The price box of the panel: a line for each of the first two options, or the step cycle's end. Empty when an
/// option is drawn with all-gacha tickets alone, as the tickets' own button tells its price.
std::string priceText(const GachaInfo& gacha);

/// Which server pictures the panel's top asks for: the top picture with its step (none over a sample room), and the
/// title picture, which only a gacha with a sample shows.
struct TopPictures {
    bool top = false;
    int topStep = -1;
    bool title = false;
    int titleStep = -1;
    bool titleShown = false;
};

TopPictures topPictures(const GachaInfo& gacha);

} // namespace grelo::GachaRules
