/*
 * Decides from a gacha's data and the player's holdings which gachas are listed, which buttons and
 * prices they show and what may be drawn again. The functions keep no state between calls.
 * drawButtons tags each button with a GachaBtnKind, and repeatOffer takes such a kind after the
 * draw and tests the gacha's current data afresh, so their conditions belong together and should
 * change together. checkFirst and secondOffer then weigh the two options of a draw against what
 * the player holds. An id of -1 stands for no gacha throughout.
 */
#include "game/shop/gacha/gacha_rules.h"

#include <algorithm>

#include <fmt/format.h>

namespace grelo::GachaRules {
namespace {

/// Code points with their byte offsets, full-width forms folded onto half-width ones.
struct Folded {
    std::vector<char32_t> points;
    // In step with points: entry i is the byte where points[i] starts in the unfolded text, so a
    // match can be cut out of the original.
    std::vector<std::size_t> offsets;
};

// Reads UTF-8 without rejecting anything. Full-width A, the bytes EF BC A1, has length 3 and gives
// 0xF, then 0x3FC, then 0xFF21, which folds to 0x41, the plain A.
Folded fold(std::string_view text) {
    Folded folded;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift strips the length bits from the lead byte: the mask is 0x1F for two bytes,
        // 0x0F for three and 0x07 for four.
        char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
        // The second bound stops at the end of a text that breaks off inside a character; the
        // point is then made from the bytes there are.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // The full-width forms mirror ASCII 0x21 to 0x7E at a fixed distance. The ideographic
        // space lies outside that block and needs the line of its own below.
        if (point >= 0xFF01 && point <= 0xFF5E) point -= 0xFEE0;
        if (point == 0x3000) point = ' ';
        folded.points.push_back(point);
        folded.offsets.push_back(i);
        i += static_cast<std::size_t>(length);
    }
    return folded;
}

/// The special tickets have buttons of their own.
std::string ticketButton(int ticketId) {
    // The id is padded to four digits, so 288 gives "btn_gacha_ticket_0288_". Other tickets share
    // the name without a number.
    switch (ticketId) {
    case 288:
    case 618:
    case 1000:
    case 1002:
    case 1004:
    case 1006: return fmt::format("btn_gacha_ticket_{:04}_", ticketId);
    default: return "btn_gacha_ticket_";
    }
}

// An empty stem is found in every name, which is why searchPartner avoids cutting one down to
// nothing.
bool contains(const std::string& name, const std::string& stem) {
    return name.find(stem) != std::string::npos;
}

} // namespace

// Keeps the order of `all`. A gacha without a sex is listed for both; the special kind has to
// match exactly.
std::vector<GachaInfo> viewList(const std::vector<GachaInfo>& all, AvatarSexEnum sex, GachaSpecialKind special) {
    std::vector<GachaInfo> listed;
    for (const GachaInfo& gacha : all) {
        if (gacha.hideEmpty != 0 || gacha.special != special) continue;
        if (gacha.sex == sex || gacha.sex == AvatarSexEnum::None) listed.push_back(gacha);
    }
    return listed;
}

// Gives a byte offset into the original text, not a count of characters: in a full-width "AB" the
// marker "B" is found at 3, as the first letter takes three bytes. An empty marker, or one longer
// than the text, finds nothing.
std::size_t lastIndexWidthInsensitive(std::string_view text, std::string_view marker) {
    const Folded haystack = fold(text);
    const Folded needle = fold(marker);
    if (needle.points.empty() || needle.points.size() > haystack.points.size()) return std::string_view::npos;
    const auto found =
        std::find_end(haystack.points.begin(), haystack.points.end(), needle.points.begin(), needle.points.end());
    if (found == haystack.points.end()) return std::string_view::npos;
    return haystack.offsets[static_cast<std::size_t>(found - haystack.points.begin())];
}

// Finds the version of a gacha for the other sex. The neighbouring id is tried first, a man's 40
// looking for 41 and a woman's 41 for 40, and it counts only if its name holds the shared stem.
// After that any gacha with the stem and another sex will do. One meant for both sexes looks for
// its own id.
GachaInfo searchPartner(const GachaInfo& from, const std::vector<GachaInfo>& all, std::string_view manMarker,
                        std::string_view womanMarker) {
    // Without this early way out, a man's gacha with id -1 would go looking for id 0.
    if (from.id == -1) return GachaScreen::getGachaInfo(-1, all);
    int candidate = from.id;
    std::string stem = from.name;
    const auto cut = [&](std::string_view marker) {
        const std::size_t at = lastIndexWidthInsensitive(from.name, marker);
        // The stem is what stands before the last marker. A marker at the very start would leave
        // an empty stem that matches everything, so the whole name is kept then, as it is when
        // there is no marker.
        if (at != std::string_view::npos && at > 0) stem = from.name.substr(0, at);
    };
    if (from.sex == AvatarSexEnum::Man) {
        cut(manMarker);
        candidate = from.id + 1;
    } else if (from.sex == AvatarSexEnum::Woman) {
        cut(womanMarker);
        candidate = from.id - 1;
    }
    const bool both = from.sex == AvatarSexEnum::None;
    for (const GachaInfo& gacha : all) {
        if (gacha.id != candidate || !contains(gacha.name, stem)) continue;
        // A neighbour with the right id and stem but the same sex is no partner; the loop ends and
        // the search by name takes over.
        if (gacha.sex != from.sex || both) return GachaScreen::getGachaInfo(candidate, all);
        break;
    }
    // The second pass returns the version that it found, wherever its id lies.
    for (const GachaInfo& gacha : all) {
        if (contains(gacha.name, stem) && (both || gacha.sex != from.sex)) return gacha;
    }
    return GachaScreen::getGachaInfo(-1, all);
}

// Lists the buttons from left to right in meaning: 0 for the single draw, 1 for the multiple and 2
// for a ticket. The numbers are fixed, so a missing button does not shift the others. Gachas that
// are not of the product type are read from their steps.
std::vector<DrawButton> drawButtons(const GachaInfo& gacha, int allGachaTickets) {
    std::vector<DrawButton> buttons;
    if (gacha.id == -1) return buttons;
    // A paymentType of 0 means money, as in checkFirst, and takes the "_m_" picture.
    const auto one = [](int paymentType) { return paymentType == 0 ? "btn_1gacha_m_" : "btn_1gacha_"; };
    const auto many = [](int paymentType) { return paymentType == 0 ? "btn_11gacha_m_" : "btn_11gacha_"; };
    if (gacha.type != GachaInfo::productType) {
        const auto& steps = gacha.stepDataList;
        // Type 0 has no limit. Otherwise a loopLimitNum of 3 leaves the draw open at counts 0 to 2
        // and closes it at 3.
        const bool open = gacha.loopLimitType == 0 || gacha.loopCnt < gacha.loopLimitNum;
        if (open && !steps.empty() && steps[0].prizeNum == 1)
            buttons.push_back({GachaBtnKind::Step_0, one(steps[0].paymentType), 0});
        if (open && steps.size() >= 2 && steps[1].prizeNum >= 2)
            buttons.push_back({GachaBtnKind::Step_1, many(steps[1].paymentType), 1, steps[1].prizeNum});
        // Zero tickets still show the button; a negative count hides it.
        if (allGachaTickets >= 0 && !steps.empty() && steps[0].algt >= 1)
            buttons.push_back({GachaBtnKind::Step_Limit_Ticket, "btn_gacha_limit_", 2});
        return buttons;
    }
    const auto& products = gacha.productList;
    // An option with no price but a ticket cost can be had for tickets alone, so it gets no button
    // here. One with neither is a free draw and does.
    const auto payable = [](const GachaProductInfo& p) { return p.price > 0 || p.algt < 1; };
    if (!products.empty() && payable(products[0]))
        buttons.push_back({GachaBtnKind::Product_0, one(products[0].paymentType), 0});
    if (products.size() >= 2 && payable(products[1]))
        buttons.push_back({GachaBtnKind::Product_1, many(products[1].paymentType), 1, products[1].prizeNum});
    // The gacha's own ticket comes before the all-gacha ticket. Both would take place 2, so at
    // most one of them is added.
    if (gacha.ticketNum >= 1) {
        buttons.push_back({GachaBtnKind::Ticket, ticketButton(gacha.ticketId), 2});
    } else if (allGachaTickets >= 0 && !products.empty() && products[0].algt >= 1) {
        buttons.push_back({GachaBtnKind::Limit_Ticket, "btn_gacha_limit_", 2});
    }
    return buttons;
}

// Having exactly the price is enough. With all-gacha tickets only their number is compared, and
// the option's price and currency are ignored.
Shortage checkFirst(const GachaDrawOption& first, bool allGachaTicket, const Means& means) {
    if (allGachaTicket) return means.allGachaTickets < first.algt ? Shortage::AllGachaTickets : Shortage::None;
    if (first.paymentType == 0) return means.money < first.price ? Shortage::Money : Shortage::None;
    return means.gold < first.price ? Shortage::Gold : Shortage::None;
}

// Returns how many draws the second button stands for, or -1 for no such button.
int secondOffer(const GachaDrawOption& first, const GachaDrawOption* second, bool allGachaTicket, bool limited,
                int buyAble, const Means& means) {
    if (allGachaTicket) {
        // 25 tickets at 3 a draw give 25 / 3 = 8, and with a limit of 5 left to buy, 5. Ten is the
        // most. The inner max keeps an option without a ticket cost from dividing by zero.
        int n = std::min(10, means.allGachaTickets / std::max(1, first.algt));
        if (limited) n = std::min(n, buyAble);
        // One draw is what the first option already gives, so a second starts at 2.
        return n >= 2 ? n : -1;
    }
    if (!second) return -1;
    // Measured in the first option's currency, as the payment and holdings lines are; should the second be paid
    // otherwise, the server refuses a draw that the player cannot cover.
    const std::int64_t held = first.paymentType == 0 ? means.money : means.gold;
    if (held < second->price) return -1;
    // The count comes from the digits in the option's name, so a name without any makes the offer
    // disappear even when it could be paid.
    const int count = countInName(second->name);
    return count > 0 ? count : -1;
}

// Gathers the digits of the whole name, so "Draw 11" gives 11 and digits apart from each other
// join into one number. Only ASCII digits count; the bytes of wider characters are passed over.
int countInName(std::string_view name) {
    int count = 0;
    bool any = false;
    for (const char c : name) {
        if (c < '0' || c > '9') continue;
        any = true;
        // The cap keeps the next step within int: at most 1,000,000 * 10 + 9.
        count = std::min(count * 10 + (c - '0'), 1'000'000);
    }
    return any ? count : 0;
}

} // namespace grelo::GachaRules

#include "engine/io/text_format.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"

namespace grelo::GachaRules {

// Two lines, name and amount. Crops add the unit of their rank to the name, both kinds of
// all-gacha ticket use one common name, and the currencies show the amount alone. Kinds not listed
// give an empty text.
std::string nameAndAmount(ItemKind kind, int id, int num) {
    // getItemNum takes the number before the id, the other way round from this function.
    const std::string amount = CommonFunc::getItemNum(kind, num, id);
    const std::string name = CommonFunc::getItemName(kind, id);
    switch (kind) {
    case ItemKind::Crop: return name + AppDefine::CROP_RANK_SEED_UNIT() + "\n" + amount;
    case ItemKind::CropB: return name + AppDefine::CROP_RANK_B_UNIT() + "\n" + amount;
    case ItemKind::CropA: return name + AppDefine::CROP_RANK_A_UNIT() + "\n" + amount;
    case ItemKind::CropS: return name + AppDefine::CROP_RANK_S_UNIT() + "\n" + amount;
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return AppDefine::All_GACHA_TICKET_NAME() + "\n" + amount;
    case ItemKind::Money:
    case ItemKind::Gold:
    case ItemKind::PaidDiamond: return amount;
    case ItemKind::Object:
    case ItemKind::Avatar:
    case ItemKind::Item:
    case ItemKind::GachaTicket:
    case ItemKind::ItemSet:
    case ItemKind::Gold_Chip:
    case ItemKind::ResortFarm:
    case ItemKind::Interior: return name + "\n" + amount;
    default: return "";
    }
}

// Each case returns the untouched offer as soon as a condition fails, so `offered` becomes true
// only for a draw that is still possible. The gacha may have changed since its button was pressed,
// which is why the type and sizes are tested again.
RepeatOffer repeatOffer(const GachaInfo& gacha, GachaBtnKind kind, int allGachaTickets) {
    RepeatOffer offer;
    if (gacha.id == -1) return offer;
    const auto& p = gacha.productList;
    const auto& s = gacha.stepDataList;
    const bool product = gacha.type == GachaInfo::productType;
    const auto payable = [](const GachaProductInfo& option) { return option.price > 0 || option.algt <= 0; };
    const bool open = gacha.loopLimitType == 0 || gacha.loopCnt < gacha.loopLimitNum;
    switch (kind) {
    case GachaBtnKind::Product_0:
        if (!product || p.empty() || !payable(p[0])) return offer;
        offer.products.push_back(p[0]);
        // A single draw brings the multiple along as a second option when that can be paid; after
        // a multiple draw only the multiple is offered.
        if (p.size() >= 2 && payable(p[1])) offer.products.push_back(p[1]);
        break;
    case GachaBtnKind::Product_1:
        if (!product || p.size() < 2 || !payable(p[1])) return offer;
        offer.products.push_back(p[1]);
        break;
    case GachaBtnKind::Ticket:
        if (!product || gacha.ticketNum <= 0) return offer;
        offer.ticket = true;
        break;
    case GachaBtnKind::Limit_Ticket:
        // Asks for at least one ticket, where drawButtons shows its button with none. Whether the
        // tickets cover p[0].algt is not tested here.
        if (!product || allGachaTickets < 1 || p.empty() || p[0].algt < 1) return offer;
        offer.products.push_back(p[0]);
        offer.algt = true;
        break;
    case GachaBtnKind::Step_0:
        if (product || s.empty() || !open || s[0].prizeNum != 1) return offer;
        offer.steps.push_back(s[0]);
        if (s.size() >= 2 && s[1].prizeNum > 1) offer.steps.push_back(s[1]);
        break;
    case GachaBtnKind::Step_1:
        if (product || s.size() < 2 || !open || s[1].prizeNum <= 1) return offer;
        offer.steps.push_back(s[1]);
        break;
    case GachaBtnKind::Step_Limit_Ticket:
        if (product || allGachaTickets < 1 || s.empty() || s[0].algt < 1) return offer;
        offer.steps.push_back(s[0]);
        offer.algt = true;
        break;
    }
    offer.offered = true;
    return offer;
}

// The category matters for avatars alone: front and back pieces are animations, the others plain
// pictures. Kinds not listed have no file category.
FileCategory resultFileCategory(ItemKind kind, AvatarCategoryEnum category) {
    switch (kind) {
    case ItemKind::Crop:
    case ItemKind::Item:
    case ItemKind::Money:
    case ItemKind::Gold:
    case ItemKind::GachaTicket:
    case ItemKind::GratuitousAlgt:
    case ItemKind::ItemSet:
    case ItemKind::Gold_Chip: return FileCategory::Middle;
    case ItemKind::Object:
    case ItemKind::Interior: return FileCategory::Animation;
    case ItemKind::Avatar:
        return category == AvatarCategoryEnum::Front || category == AvatarCategoryEnum::Back ? FileCategory::Animation
                                                                                             : FileCategory::Middle;
    default: return FileCategory::None;
    }
}

} // namespace grelo::GachaRules

namespace grelo::GachaRules {

// One line for each of the first two options. A gacha of neither type gives an empty text.
std::string priceText(const GachaInfo& gacha) {
    const auto blocks = [](const GachaDrawOption& option) { return option.price < 1 && option.algt >= 1; };
    const auto unit = [](const GachaDrawOption& option) {
        return option.paymentType != 0 ? AppDefine::GOLD_UNIT() : AppDefine::MONEY_UNIT();
    };
    std::string text;
    // A single option that takes only tickets turns this off and hides the whole text, not just
    // its own line.
    bool shown = true;
    // The break goes in front of every line but the first, so the text neither starts nor ends
    // with one.
    const auto add = [&](const std::string& line) { text += text.empty() ? line : "\n" + line; };
    if (gacha.type == GachaInfo::productType) {
        for (std::size_t i = 0; i < gacha.productList.size() && i < 2; ++i) {
            const GachaProductInfo& option = gacha.productList[i];
            add(option.name + withThousands(option.price) + unit(option));
            shown = shown && !blocks(option);
        }
    } else if (gacha.type == GachaInfo::stepUpType) {
        for (std::size_t i = 0; i < gacha.stepDataList.size() && i < 2; ++i) {
            const GachaStepData& option = gacha.stepDataList[i];
            // The first line has three wordings: paymentType 1 before the last step, paymentType 1
            // from the last step on, and other payments. The second line only tells money from the
            // rest.
            const char* key =
                i == 0 ? (option.paymentType == 1 ? (option.step < gacha.max_step ? "GachaMain#2109" : "GachaMain#2113")
                                                  : "GachaMain#2118")
                       : (option.paymentType != 0 ? "GachaMain#2127" : "GachaMain#2126");
            add(T::_(key, option.name, withThousands(option.price), unit(option)));
            shown = shown && !blocks(option);
        }
        // A used-up limit replaces the prices with its own message, and does so even when a
        // ticket-only option would have hidden them.
        if (gacha.loopCnt >= gacha.loopLimitNum && (gacha.loopLimitType == 1 || gacha.loopLimitType == 2)) {
            return T::_(gacha.loopLimitType == 1 ? "GachaMain#2136" : "GachaMain#2145");
        }
    }
    return shown ? text : "";
}

// Ids count from 0, so a negative one means no picture. A room sample takes the place of the top
// picture. topStep and titleStep are copied as they are, negative ones too, and mean something
// only when `top` or `title` is set.
TopPictures topPictures(const GachaInfo& gacha) {
    TopPictures pictures;
    pictures.titleShown = gacha.interiorSampleId >= 0 || !gacha.outfit.itemIds.empty();
    const bool room = gacha.interiorSampleId >= 0;
    if (gacha.type == GachaInfo::stepUpType) {
        pictures.top = !room && gacha.topImgId >= 0;
        pictures.topStep = gacha.topImgId;
        pictures.title = gacha.fontImgId >= 0;
        pictures.titleStep = gacha.fontImgId;
    } else {
        pictures.top = !room;
        pictures.title = true;
    }
    return pictures;
}

} // namespace grelo::GachaRules
