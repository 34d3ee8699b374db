/*
 * Puts up the window that asks whether the chosen present, or several of them, should go to a
 * user, and sends them on yes. The choice has to be stored through setItem or setItems before the
 * window is built, because InitView and the later steps work from the stored fields alone.
 * InitView lays out one of two forms and then lets setLimits add the buttons or the reason for a
 * refusal. OnYes turns the stored choice into request fields, and the reply ends in
 * getRequestPresentItem or afterError. Both hide the window and hand control back to the chooser.
 */
#include "game/friends/presents/friend_present_confirm.h"

#include <cmath>

#include "engine/base/fault.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/presents/present_rules.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/device_messages.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Chooses between two ways of paying. With tickets on, the cost depends on the kind: tickets for
// some, AP within the interval for others. With tickets off, one AP rule covers all kinds, and the
// single form measures the interval from the game data instead of from the receiver.
bool ticketMode() {
    return AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE;
}

// The kinds paid for with present tickets. This set and that of isIntervalKind must stay disjoint:
// sendFields tests both in turn, and a kind in both would put the field "f" into the request
// twice.
bool isTicketKind(WarehouseKind kind) {
    return kind == WarehouseKind::Object || kind == WarehouseKind::Avatar || kind == WarehouseKind::Interior;
}

/// How much wider the window of several presents is drawn.
constexpr float widerBy = 1.5f;

// The kinds whose cost hangs on the time since the receiver's last present: sending again while
// the interval runs costs AP.
bool isIntervalKind(WarehouseKind kind) {
    return kind == WarehouseKind::Crop || kind == WarehouseKind::Item;
}

// What the player must have reached before a kind may be given. Zero in either number means no
// such limit, so a default Limit refuses nothing.
struct Limit {
    int level = 0;
    // Seconds since registration; setLimits turns them into hours for the text.
    int registerSeconds = 0;
    // The kind's name, for the message about the farm level.
    std::string word;
};

Limit limitOf(WarehouseKind kind) {
    const auto& c = AppDefine::tunables();
    switch (kind) {
    case WarehouseKind::Crop:
        return {c.PRESENT_SEND_LIMIT_FARM_LEVEL_CROP, c.PRESENT_SEND_LIMIT_REGISTER_TIME_CROP,
                AppDefine::ITEM_KIND_CROP_NAME()};
    case WarehouseKind::Object:
        return {c.PRESENT_SEND_LIMIT_FARM_LEVEL_OBJECT, c.PRESENT_SEND_LIMIT_REGISTER_TIME_OBJECT,
                AppDefine::ITEM_KIND_OBJECT_NAME()};
    case WarehouseKind::Avatar:
        return {c.PRESENT_SEND_LIMIT_FARM_LEVEL_AVATAR, c.PRESENT_SEND_LIMIT_REGISTER_TIME_AVATAR,
                AppDefine::ITEM_KIND_AVATAR_NAME()};
    case WarehouseKind::Item:
        return {c.PRESENT_SEND_LIMIT_FARM_LEVEL_ITEM, c.PRESENT_SEND_LIMIT_REGISTER_TIME_ITEM,
                AppDefine::ITEM_KIND_ITEM_NAME()};
    case WarehouseKind::Interior:
        return {c.PRESENT_SEND_LIMIT_FARM_LEVEL_INTERIOR, c.PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR,
                AppDefine::ITEM_KIND_INTERIOR_NAME()};
    // A kind without an entry gets no limit, so setLimits lets it through to the ticket test.
    default: return {};
    }
}

// The level quoted when the server refuses with code 5. It takes an ItemKind because a single crop
// is sent under the kind of its rank, and all crop ranks share one level. The tunables are the
// ones limitOf reads; a kind added to one switch belongs in the other too.
int levelNeededFor(ItemKind kind) {
    const auto& c = AppDefine::tunables();
    switch (kind) {
    case ItemKind::Crop:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS: return c.PRESENT_SEND_LIMIT_FARM_LEVEL_CROP;
    case ItemKind::Object: return c.PRESENT_SEND_LIMIT_FARM_LEVEL_OBJECT;
    case ItemKind::Avatar: return c.PRESENT_SEND_LIMIT_FARM_LEVEL_AVATAR;
    case ItemKind::Item: return c.PRESENT_SEND_LIMIT_FARM_LEVEL_ITEM;
    case ItemKind::Interior: return c.PRESENT_SEND_LIMIT_FARM_LEVEL_INTERIOR;
    default: return 0;
    }
}

/// The name, explanation, friendship and the player's stock of one item.
struct Shown {
    std::string name;
    std::string explanation;
    // For a crop the rank's rate is already applied; the event's percentage is not.
    std::int64_t friendly = 0;
    int stock = 0;
};

/// The player's own stock of an item, which the cell tapped may not show (the receiver's list shows theirs); the
/// cell's count when the player holds none.
template <typename Held>
int heldOr(const std::vector<Held>& holdings, int Held::*idOf, int id, int num) {
    for (const Held& held : holdings) {
        // An entry that is found counts even with a number of 0; the fallback is for an item with
        // no entry at all.
        if (held.*idOf == id) return held.num;
    }
    return num;
}

// Gathers what the single form shows. Crops stand apart: their stock is counted by rank and stays
// 0 when the player has no entry for the crop, whereas the other kinds fall back to the tapped
// cell's number.
Shown shownOf(WarehouseKind kind, int id, CropRankEnum rank, int num) {
    const AppGameData& game = AppFunc::getGameData();
    const AppUserData& user = AppFunc::getUserData();
    switch (kind) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = game.getCropData(id);
        int stock = 0;
        for (const UserHaveCrop& held : user.m_haveCrop) {
            if (held.cropId != id) continue;
            const int counts[] = {held.seedNum, held.rankBNum, held.rankANum, held.rankSNum};
            // The counts must stand in the numeric order of CropRankEnum. The mask keeps the index
            // within 0 to 3, so an unexpected rank cannot read past the array.
            stock = counts[static_cast<int>(rank) & 3];
            break;
        }
        // The cast drops the fraction: at a rate of 1.5, a crop worth 5 points gives 7.5 and shows
        // as 7.
        return {crop.name + rankSuffix(rank), crop.explanation,
                static_cast<std::int64_t>(rankRate(rank) * static_cast<float>(crop.friendly)), stock};
    }
    case WarehouseKind::Object: {
        const AppObject& object = game.getObjectData(id);
        return {object.name, object.explanation, object.friendly,
                heldOr(user.m_haveObject, &UserHaveObject::objectId, id, num)};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = game.getAvatarData(id);
        return {avatar.name, avatar.explanation, avatar.friendly,
                heldOr(user.m_haveAvatar, &UserHaveAvatar::avatarId, id, num)};
    }
    case WarehouseKind::Item: {
        const AppItem& item = game.getItemData(id);
        return {item.name, item.explanation, item.addFriendly, heldOr(user.m_item, &UserItem::itemId, id, num)};
    }
    case WarehouseKind::Interior: {
        const AppInterior& interior = game.getInteriorData(id);
        return {interior.name, interior.explanation, interior.friendly,
                heldOr(user.m_haveInterior, &UserHaveInterior::interiorId, id, num)};
    }
    default: return {.stock = num};
    }
}

// A crop's rank is part of its ItemKind, so it goes through cropItemKind. The other kinds are cast
// straight across, which holds as long as both enums give them the same numbers.
ItemKind pictureKind(WarehouseKind kind, CropRankEnum rank) {
    return kind == WarehouseKind::Crop ? cropItemKind(rank) : static_cast<ItemKind>(kind);
}

} // namespace

// The size given here is that of the single form; setItem and setItems set it again for each
// choice. The chooser is called back after the reply, so it has to outlive this window.
FriendPresentConfirm::FriendPresentConfirm(FriendPresent& chooser)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = true}), chooser_(chooser) {}

// Prepares the form for a single present. The window is reused, so the mode and the size are set
// back here; otherwise a choice made earlier through setItems would leave it wide and in the form
// for several.
void FriendPresentConfirm::setItem(const UserStatus& target, int id, WarehouseKind kind, int num, CropRankEnum rank) {
    targetUser_ = target;
    itemId_ = id;
    kind_ = kind;
    itemNum_ = num;
    // Kinds without ranks get a fixed one, so that nothing from an earlier crop or from the caller
    // lingers.
    rank_ = kind == WarehouseKind::Crop ? rank : CropRankEnum::Seed;
    multiplePresent_ = false;
    style.size = {0.47535f, 0.87291f};
}

// Prepares the form for several presents. The lists run in parallel: position i of each describes
// the same present, and ranks are needed for crops alone.
void FriendPresentConfirm::setItems(const UserStatus& target, std::vector<int> ids, std::vector<int> nums,
                                    WarehouseKind kind, std::vector<CropRankEnum> ranks, bool apConsumption) {
    // Tested before anything is stored, so a failed call leaves the earlier choice whole. Later
    // loops index the numbers by the position of the id and rely on the equal lengths.
    if (nums.size() != ids.size() || (kind == WarehouseKind::Crop && ranks.size() != ids.size())) {
        throw Fault("the chosen presents do not line up");
    }
    targetUser_ = target;
    items_ = std::move(ids);
    itemNums_ = std::move(nums);
    ranks_ = kind == WarehouseKind::Crop ? std::move(ranks) : std::vector<CropRankEnum>{};
    kind_ = kind;
    apConsumption_ = apConsumption;
    // Counts pieces, not entries: numbers of 2, 3 and 1 make 6. The ticket test and the AP cost
    // both work from this total.
    totalItemNum_ = 0;
    for (const int num : itemNums_) totalItemNum_ += num;
    multiplePresent_ = true;
    // Wider, for two entries to a line.
    style.size = {0.47535f * widerBy, 0.87291f};
}

// The two fillers leave the foot of the window empty; setLimits then adds the explanation and the
// buttons there for either form.
void FriendPresentConfirm::InitView(const View& view) {
    if (multiplePresent_) {
        fillMultiple(view);
    } else {
        fillSingle(view);
    }
    setLimits(view);
}

namespace {

/// The warning of what the present costs; empty for none.
std::string cautionOf(WarehouseKind kind, bool runs, bool multiple, int total, bool apConsumption) {
    const auto& tunables = AppDefine::tunables();
    const int ap = tunables.PRESENT_FORCE_SEND_AP;
    // Without tickets the kind and the number of pieces play no part: the price of one forced
    // present is named whenever the interval runs or the status is 0.
    if (!ticketMode()) {
        return runs || AppFunc::getGameData().m_friendPresentStatus == 0
                   ? T::_("FriendPresentConfirm#395", AppDefine::AP_NAME(), ap)
                   : std::string{};
    }
    if (isIntervalKind(kind)) {
        // A single crop or item is free once the interval is over, so there is nothing to warn of.
        if (!multiple) return runs ? T::_("FriendPresentConfirm#875", AppDefine::AP_NAME(), ap) : std::string{};
        // One piece after the interval is the free one.
        if (total <= 1 && !runs) return {};
        // The flag from setItems tells whether the first piece is paid for as well. With 4 pieces
        // at 5 AP each, the text names 20 when it is set and 15 when the first piece goes free.
        return apConsumption ? T::_("FriendPresentConfirm#1129", AppDefine::AP_NAME(), total * ap)
                             : T::_("FriendPresentConfirm#1130", AppDefine::AP_NAME(), (total - 1) * ap);
    }
    // With no ticket at all the cost goes unmentioned here, and setLimits says instead that
    // tickets are lacking.
    if (isTicketKind(kind) && AppFunc::getUserData().m_user.presentTicketNum >= 1) {
        return multiple ? T::_("FriendPresentConfirm#1120", total) : T::_("FriendPresentConfirm#885");
    }
    return {};
}

/// One entry of the multiple form's list and the friendship it brings.
std::pair<std::string, std::int64_t> entryOf(WarehouseKind kind, int id, int num, CropRankEnum rank) {
    const AppGameData& game = AppFunc::getGameData();
    // Widened first, so that the products below are worked out in 64 bits.
    const std::int64_t count = num;
    switch (kind) {
    case WarehouseKind::Crop: {
        const AppCrop& crop = game.getCropData(id);
        static constexpr const char* keys[] = {"FriendPresentConfirm#1022", "FriendPresentConfirm#1030",
                                               "FriendPresentConfirm#1037", "FriendPresentConfirm#1044"};
        const int r = static_cast<int>(rank);
        // An unknown rank would index past the keys. The empty entry returned instead makes
        // multiplePresentList pass over it.
        if (r < 0 || r > 3) return {};
        // A crop worth a single point brings that point whatever its rank.
        const std::int64_t each = crop.friendly >= 2
                                      ? static_cast<std::int64_t>(rankRate(rank) * static_cast<float>(crop.friendly))
                                      : crop.friendly;
        // The fraction is dropped for each piece before multiplying: 3 points at a rate of 1.5
        // make 4 a piece, so 4 pieces bring 16 and not 18.
        return {T::_(keys[r], crop.name, rankSuffix(rank), num), each * count};
    }
    case WarehouseKind::Object: {
        const AppObject& object = game.getObjectData(id);
        return {T::_("FriendPresentConfirm#1053", object.name, num), object.friendly * count};
    }
    case WarehouseKind::Avatar: {
        const AppAvatar& avatar = game.getAvatarData(id);
        return {T::_("FriendPresentConfirm#1058", avatar.name, num), avatar.friendly * count};
    }
    case WarehouseKind::Interior: {
        const AppInterior& interior = game.getInteriorData(id);
        return {T::_("FriendPresentConfirm#1063", interior.name, num), interior.friendly * count};
    }
    case WarehouseKind::Item: {
        const AppItem& item = game.getItemData(id);
        return {T::_("FriendPresentConfirm#1068", item.name, num), item.addFriendly * count};
    }
    default: return {};
    }
}

// Gives the text key of what follows an entry on the same line, or null for a kind or rank that
// has none, which makes the caller skip the entry. The ranks go by the same order as the keys in
// entryOf.
const char* separatorOf(WarehouseKind kind, CropRankEnum rank) {
    switch (kind) {
    case WarehouseKind::Crop: {
        static constexpr const char* keys[] = {"FriendPresentConfirm#1023", "FriendPresentConfirm#1031",
                                               "FriendPresentConfirm#1038", "FriendPresentConfirm#1045"};
        const int r = static_cast<int>(rank);
        return r >= 0 && r <= 3 ? keys[r] : nullptr;
    }
    case WarehouseKind::Object: return "FriendPresentConfirm#1054";
    case WarehouseKind::Avatar: return "FriendPresentConfirm#1059";
    case WarehouseKind::Interior: return "FriendPresentConfirm#1064";
    case WarehouseKind::Item: return "FriendPresentConfirm#1069";
    default: return nullptr;
    }
}

} // namespace

// Builds the list text and adds up the friendship in one pass, so that both cover the same
// entries. The sum is written through the pointer before any event percentage; callers that need
// just the text may pass null.
std::string multiplePresentList(WarehouseKind kind, const std::vector<int>& ids, const std::vector<int>& nums,
                                const std::vector<CropRankEnum>& ranks, std::int64_t* friendship) {
    std::string list;
    std::int64_t raw = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The ranks are read for crops alone, since setItems leaves that list empty for other
        // kinds.
        const CropRankEnum rank = kind == WarehouseKind::Crop ? grelo::at(ranks, i) : CropRankEnum::Seed;
        const auto [entry, points] = entryOf(kind, ids[i], grelo::at(nums, i), rank);
        const char* separator = separatorOf(kind, rank);
        // A skipped entry adds neither text nor points, but it still takes up its place in the
        // count that decides the line breaks.
        if (entry.empty() || !separator) continue;
        // Two entries to a line, by their place among the chosen: every entry, the last one too, is followed by the
        // line's end or by its separator.
        list += entry;
        // With three entries the text is the first, a separator, the second, a line break, the
        // third and a separator.
        list += i % 2 == 1 ? std::string("\n") : T::_(separator);
        raw += points;
    }
    if (friendship) *friendship = raw;
    return list;
}

namespace {

/// The receiver and the friendship gained, which stand with their general wording until the present fills them.
void addFriendship(const View& view, std::string receiver, std::string gain) {
    view.text("friName", T::_("FriendPresentConfirm#362", AppDefine::FRIENDSHIP_NAME()), 44)
        .at(0.5f, 0.53f, Anchor::UpperCenter)
        .ChangeText(std::move(receiver));
    view.text("friValue", T::_("FriendPresentConfirm#373", AppDefine::FRIENDSHIP_NAME()), 44)
        .at(0.5f, 0.48f, Anchor::UpperCenter)
        .ChangeText(std::move(gain));
}

} // namespace

// Lays out the form for one present: name, picture, stock, explanation, friendship and cost.
void FriendPresentConfirm::fillSingle(const View& view) {
    const Shown shown = shownOf(kind_, itemId_, rank_, itemNum_);
    const float width = view.width();
    auto& name = view.text("nameObj", shown.name, 46).at(0.5f, 0.95f, Anchor::UpperCenter).fitted(0.9f * width);
    // Holding the name copies it, for a search elsewhere.
    clipName_ = shown.name;
    // The area is measured from the name's bounds, so it has to be made after the name has been
    // placed and fitted. It is half as high again as the text, which makes it easier to hit.
    view.touchArea("nameCopyObj", Rect::around(name.bounds().centre(), name.size() * Vec2{1, 1.5f}))
        .whileHeld(bind(&FriendPresentConfirm::OnNameHeld));
    auto& picture =
        view.item("imgObj", pictureKind(kind_, rank_), itemId_).sized(0.3f * width, 0.3f * width).at(0.25f, 0.72f);
    // Only objects carry these effect icons. Both calls take the same picture and differ in the
    // event, and each icon gets its own node name.
    if (kind_ == WarehouseKind::Object) {
        CommonFunc::setObjectEffectImageIcon(itemId_, EventKind::ObjectHarvest, ItemKind::Object, picture,
                                             "button_up_001_0")
            .node()
            .name = "imgObjEffHav";
        CommonFunc::setObjectEffectImageIcon(itemId_, EventKind::ObjectFAH, ItemKind::Object, picture,
                                             "button_stat_000_0")
            .node()
            .name = "imgObjEffHp";
    }
    CommonFunc::setCropRankHarvestIcon(itemId_, pictureKind(kind_, rank_), picture);
    view.text("numObj", T::_("FriendPresentConfirm#847", AppDefine::POSSESS_NAME(), shown.stock), 42)
        .at(0.45f, 0.85f, Anchor::UpperLeft);
    view.text("explaObj", T::_("FriendPresentConfirm#350"), 42)
        .at(0.45f, 0.77f, Anchor::UpperLeft)
        .aligned(TextAlignment::Left)
        .wrapped(std::floor(0.45f * width))
        .ChangeText(shown.explanation);
    const std::int64_t percent = AppFunc::getGameData().getEventInfoParam0(EventKind::FSPresent, std::int64_t{100});
    // The friendship passed on already holds the crop's rank rate, so only the event's percentage
    // is left to apply.
    addFriendship(
        view, T::_("FriendPresentConfirm#851", targetUser_.name),
        T::_("FriendPresentConfirm#854", AppDefine::FRIENDSHIP_NAME(), presentFriendshipGain(shown.friendly, percent)));
    // Feeds the warning alone. sendFields works out the interval anew at the yes and does not take
    // this result.
    const bool runs = presentIntervalRuns(targetUser_.lastPresentDttm, AppDefine::tunables().PRESENT_INTERVAL_TIME,
                                          CommonFunc::getServerRequestTime());
    // The last two arguments are placeholders: cautionOf reads the total and the AP flag just for
    // several presents.
    view.text("cautionObj", cautionOf(kind_, runs, false, 1, false), 50)
        .colored(Palette::red)
        .at(0.5f, 0.41f, Anchor::UpperCenter)
        .wrapped(0.9f * width);
}

// Lays out the form for several presents. It has no picture, stock or explanation; the list takes
// their place.
void FriendPresentConfirm::fillMultiple(const View& view) {
    const float width = view.width();
    std::int64_t raw = 0;
    // This call also fills the raw friendship, so it must come before the friendship texts.
    const std::string list = multiplePresentList(kind_, items_, itemNums_, ranks_, &raw);
    view.text("nameObj", T::_("FriendPresentConfirm#296"), 46).at(0.5f, 0.95f, Anchor::UpperCenter);
    view.text("multipleName", list, 38)
        .at(0.5f, 0.88f, Anchor::UpperCenter)
        .fitted(0.92f * width, 0.24f * view.height());
    view.text("totalObj", T::_("FriendPresentConfirm#1090", totalItemNum_, AppDefine::PRESENT_NAME()) + "\n", 44)
        .at(0.5f, 0.6f, Anchor::UpperCenter);
    const std::int64_t percent = AppFunc::getGameData().getEventInfoParam0(EventKind::FSPresent, std::int64_t{100});
    // The percentage is applied once to the whole sum, not entry by entry, so any rounding happens
    // a single time.
    addFriendship(view, T::_("FriendPresentConfirm#1094", targetUser_.name),
                  T::_("FriendPresentConfirm#1097", AppDefine::FRIENDSHIP_NAME(), presentFriendshipGain(raw, percent)));
    const bool runs = presentIntervalRuns(targetUser_.lastPresentDttm, AppDefine::tunables().PRESENT_INTERVAL_TIME,
                                          CommonFunc::getServerRequestTime());
    view.text("cautionObj", cautionOf(kind_, runs, true, totalItemNum_, apConsumption_), 50)
        .colored(Palette::red)
        .at(0.5f, 0.41f, Anchor::UpperCenter)
        .wrapped(0.9f * width);
}

// Adds the explanation and the buttons, then looks for a reason to refuse. The tests end at the
// first one that applies, so a player who fails several sees one message.
void FriendPresentConfirm::setLimits(const View& view) {
    const float width = view.width();
    const AppUserData& user = AppFunc::getUserData();
    auto& explain = view.text("explainObj", T::_("FriendPresentConfirm#424", AppDefine::PRESENT_NAME()), 52)
                        .at(0.5f, 0.32f, Anchor::UpperCenter)
                        .wrapped(0.9f * width);
    const auto [yesBtn, noBtn] = view.yesNo(0.11f, bind(&FriendPresentConfirm::OnYes), bind([this] { Hide(); }));
    // The wider window of several presents only stretches the frame: the buttons keep their places.
    const float spread = multiplePresent_ ? 1 / widerBy : 1;
    const float yesX = 0.5f + 0.25f * spread;
    yesBtn->at(yesX, 0.11f);
    noBtn->at(0.5f - 0.25f * spread, 0.11f);
    auto& endBtn = view.button("endBtn", "button_193", bind([this] { Hide(); })).at(0.5f, 0.11f).sound("back");
    // Made in advance but hidden; refuseWith shows it in place of yes and no.
    endBtn.hide();
    // Turns the window into a plain notice with one button to close it. It captures the local
    // widgets by reference, so it must not be kept beyond this call.
    const auto refuseWith = [&](std::string text) {
        explain.ChangeText(std::move(text));
        explain.colored(Palette::red);
        yesBtn->hide();
        noBtn->hide();
        endBtn.show();
    };

    // Every reason why it cannot go now, first the farm level, then the age of the registration, then the tickets.
    const Limit limit = limitOf(kind_);
    if (user.m_user.level < limit.level) {
        return refuseWith(T::_(multiplePresent_ ? "FriendPresentConfirm#1178" : "FriendPresentConfirm#937", limit.word,
                               AppDefine::LEVEL_FARM_NAME(), limit.level));
    }
    // The comparison includes the last moment: registered at 10:00:00 with a limit of 3600
    // seconds, the player is still refused at 11:00:00 and may give from the next second. A limit
    // of 0 skips the test.
    if (limit.registerSeconds > 0 &&
        CommonFunc::setDateTime(user.m_user.registerDttm).addSeconds(limit.registerSeconds) >=
            CommonFunc::getServerRequestTime()) {
        // Whole hours, by integer division: 7200 seconds read as 2.
        refuseWith(T::_(multiplePresent_ ? "FriendPresentConfirm#1193" : "FriendPresentConfirm#952",
                        limit.registerSeconds / 3600));
        explain.moved(0, 0.03f * view.height());
        return;
    }
    // A kind that needs no age still needs its ticket.
    const int needed = multiplePresent_ ? totalItemNum_ : 1;
    // Each piece needs a ticket of its own, so 5 pieces with 4 tickets are refused. Unlike the
    // refusals above, the no button stays and the way to the shop takes the place of yes.
    if (ticketMode() && isTicketKind(kind_) && user.m_user.presentTicketNum < needed) {
        explain.ChangeText(T::_(multiplePresent_ ? "FriendPresentConfirm#1208" : "FriendPresentConfirm#968"));
        explain.colored(Palette::red);
        yesBtn->hide();
        view.button("shopBtn", "button_170", [] { goToShop(ShopKind::Charge, ShopTabKind::Item); })
            .scaled(1.15f)
            .at(yesX, 0.11f)
            .sound("tap");
    }
}

void FriendPresentConfirm::OnNameHeld(int frames) {
    // Once a touch, after a short hold.
    if (frames == 15) CommonFunc::setClipBoard(clipName_);
}

// Writes the stored choice as request fields. One present names its id and a kind; several go as a
// bracketed list in one field with a common kind. The field "f" is "1" for a present forced
// through the interval.
std::vector<std::pair<std::string, std::string>> FriendPresentConfirm::sendFields() const {
    const auto& tunables = AppDefine::tunables();
    if (multiplePresent_) {
        std::string present = "[";
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (i > 0) present += ",";
            // Ids 12 and 7 with numbers 3 and 1 become [[12,3],[7,1]]. A crop's entry has a third
            // number, the item kind of its rank, since ranks may differ within one request.
            present += kind_ == WarehouseKind::Crop ? fmt::format("[{},{},{}]", items_[i], itemNums_[i],
                                                                  static_cast<int>(cropItemKind(grelo::at(ranks_, i))))
                                                    : fmt::format("[{},{}]", items_[i], itemNums_[i]);
        }
        present += "]";
        std::vector<std::pair<std::string, std::string>> fields{{"tuid", std::to_string(targetUser_.id)},
                                                                {"present", present}};
        if (isTicketKind(kind_)) fields.emplace_back("f", "0");
        // Several crops or items state the flag either way, whereas the single form below leaves
        // it out when nothing is forced.
        if (isIntervalKind(kind_)) {
            const bool runs = presentIntervalRuns(targetUser_.lastPresentDttm, tunables.PRESENT_INTERVAL_TIME,
                                                  CommonFunc::getServerRequestTime());
            fields.emplace_back("f", runs ? "1" : "0");
        }
        // The plain warehouse kind, for crops too: their ranks are already in the entries.
        fields.emplace_back("kind", std::to_string(static_cast<int>(kind_)));
        return fields;
    }
    // A single crop has no entry list to carry its rank, so the rank travels in the kind.
    const ItemKind kind = kind_ == WarehouseKind::Crop ? cropItemKind(rank_) : static_cast<ItemKind>(kind_);
    std::vector<std::pair<std::string, std::string>> fields{{"tuid", std::to_string(targetUser_.id)},
                                                            {"id", std::to_string(itemId_)},
                                                            {"kind", std::to_string(static_cast<int>(kind))}};
    const DateTime now = CommonFunc::getServerRequestTime();
    bool forced = false;
    if (ticketMode()) {
        // Limited to the interval kinds. The ticket kinds get their "0" just below, and forcing
        // them as well would add "f" a second time.
        forced = isIntervalKind(kind_) &&
                 presentIntervalRuns(targetUser_.lastPresentDttm, tunables.PRESENT_INTERVAL_TIME, now);
        if (isTicketKind(kind_)) fields.emplace_back("f", "0");
    } else {
        const AppGameData& game = AppFunc::getGameData();
        // Without tickets the interval counts from one time in the game data, whoever the receiver
        // is, and a status of 0 also forces the present.
        forced = presentIntervalRuns(game.m_presentInterValTime, tunables.PRESENT_INTERVAL_TIME, now) ||
                 game.m_friendPresentStatus == 0;
    }
    if (forced) fields.emplace_back("f", "1");
    return fields;
}

// Sends the choice and sets out both ways the reply can go. The window stays up meanwhile; the
// handlers for success and refusal hide it.
void FriendPresentConfirm::OnYes() {
    const auto fields = sendFields();
    // Several crops may be of mixed ranks, so they keep the plain crop kind; a single one takes
    // the kind of its rank.
    const ItemKind kind =
        kind_ == WarehouseKind::Crop && !multiplePresent_ ? cropItemKind(rank_) : static_cast<ItemKind>(kind_);
    itemKind_ = kind;
    Command send(api(), {});
    for (const auto& [name, value] : fields) send.with(name, value);
    // The codes 1 to 9 have their own wording, and other refusals share the text given to
    // otherwise. The texts and handlers have to be set before the final send.
    send.refusal(1, T::_("FriendPresentConfirm#1384"))
        .refusal(2, T::_("FriendPresentConfirm#1387"))
        .refusal(3, T::_("FriendPresentConfirm#1390", AppDefine::PRESENT_NAME(),
                         CommonFunc::changeSecondToHMSTime(AppDefine::tunables().PRESENT_INTERVAL_TIME)))
        .refusal(4, T::_("FriendPresentConfirm#1393"))
        .refusal(5, T::_("FriendPresentConfirm#1417", AppDefine::PRESENT_NAME(), AppDefine::LEVEL_FARM_NAME(),
                         levelNeededFor(kind)))
        .refusal(6, T::_("FriendPresentConfirm#1421", AppDefine::AP_NAME()))
        .refusal(7, T::_("FriendPresentConfirm#1425"))
        .refusal(8, T::_("FriendPresentConfirm#1429"))
        .refusal(9, T::_("FriendPresentConfirm#1433"))
        .otherwise(T::_("FriendPresentConfirm#1437", AppDefine::PRESENT_NAME()))
        .afterRefusal(bind(&FriendPresentConfirm::afterError))
        .send(bind(&FriendPresentConfirm::getRequestPresentItem));
}

// Handles a present that went through: it stores a marriage level-up if there is one, words the
// result and returns to the chooser, now or after the staging.
void FriendPresentConfirm::getRequestPresentItem(const Json& reply) {
    Hide();
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared first because the reply need not hold a level-up. One left from an earlier present
    // would make the action below raise the level-up pop-up again.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t friendship = reply["friendship"].asInt64(0);

    std::string message = T::_("FriendPresentConfirm#1354", targetUser_.name, AppDefine::PRESENT_NAME());
    // A gain of 0 is left out. With 5 marriage experience and no friendship the text is the first
    // sentence, a line break, the experience and the ending; the joining text appears when both
    // are there.
    if (kexp >= 1 || friendship >= 1) message += "\n";
    if (kexp >= 1) message += T::_("FriendPresentConfirm#1358", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    if (kexp >= 1 && friendship >= 1) message += T::_("FriendPresentConfirm#1360");
    if (friendship >= 1) message += T::_("FriendPresentConfirm#1362", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp >= 1 || friendship >= 1) message += T::_("FriendPresentConfirm#1364");

    FriendPresent& chooser = chooser_;
    // Tied to the chooser rather than to this window, which is already hidden. The message is
    // captured by copy, since the action may run after this method has returned.
    const Action finish = bindTo(chooser, [&chooser, message] {
        // A level-up takes the place of the message: the chooser raises its pop-up and goes back
        // itself, so returnToHost must not be called as well.
        if (AppFunc::getGameData().m_klevelInfo.klevel >= 1) return chooser.levelUpThenReturn();
        showMessage(message);
        chooser.returnToHost();
    });
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // With nothing staged, or with the staging already playing, the action runs at once; otherwise
    // it is handed to the app manager together with the waiting staging.
    if (staging.IsEmptyStagingList() || staging.IsPlayStage()) return finish();
    appManager().StagingAction(finish);
}

// Runs after a refusal. The chooser decides by its host's settings whether the player stays in it
// or leaves.
void FriendPresentConfirm::afterError() {
    Hide();
    chooser_.afterRefusal();
}

} // namespace grelo
