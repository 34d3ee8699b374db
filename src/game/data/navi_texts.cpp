/*
 * Builds the table of guide texts, one entry for each kind of screen below `NaviKind::LAST`.
 * Screens with a text are listed by hand, with the names of currencies, item kinds and the present
 * interval put in as the table is built. A loop then fills the kinds that the list leaves out with
 * a blank text. The caller gets its own copy, so a later change to a tunable or a name shows up
 * just in a table built afterwards.
 */
#include "game/data/navi_texts.h"

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"

namespace grelo {

NaviTexts InitNaviInfo() {
    using namespace AppDefine;
    // Formatted from a tunable on every call, so the present text quotes the interval in force
    // when the table is built.
    const std::string presentInterval = CommonFunc::changeSecondToHMSTime(tunables().PRESENT_INTERVAL_TIME);
    // The map sorts by kind, so the order of the rows here has no effect. A kind listed twice
    // would keep just one of its rows.
    NaviTexts texts{
        {NaviKind::FarmOne, {T::_("AppData#7740")}},
        {NaviKind::MyRoom, {T::_("AppData#7746")}},
        {NaviKind::ProfileOwn, {T::_("AppData#7752")}},
        {NaviKind::Warehouse,
         {T::_("AppData#7758", ITEM_KIND_CROP_NAME(), ITEM_KIND_OBJECT_NAME(), ITEM_KIND_AVATAR_NAME(),
               ITEM_KIND_OBJECT_NAME())}},
        {NaviKind::Clothes, {T::_("AppData#7764", ITEM_KIND_AVATAR_NAME())}},
        {NaviKind::ProfileFriend, {T::_("AppData#7784")}},
        {NaviKind::ShopMain, {T::_("AppData#7804", MONEY_NAME(), GOLD_NAME(), GOLD_NAME())}},
        {NaviKind::ShopNoCharge, {T::_("AppData#7810", MONEY_NAME(), ITEM_KIND_CROP_NAME(), ITEM_KIND_OBJECT_NAME())}},
        {NaviKind::ShopCharge,
         {T::_("AppData#7816", GOLD_NAME(), ITEM_KIND_OBJECT_NAME(), FARM_CROP_GUARD_ITEM_NAME())}},
        {NaviKind::ShopGold, {T::_("AppData#7822", GOLD_NAME())}},
        {NaviKind::Gacha, {T::_("AppData#7828", MONEY_NAME(), GOLD_NAME())}},
        {NaviKind::Quest, {T::_("AppData#7834")}},
        {NaviKind::BBSOwn, {T::_("AppData#7840")}},
        {NaviKind::BBSFriend, {T::_("AppData#7846")}},
        {NaviKind::FarmCoupleOwn, {T::_("AppData#7864", LEVEL_FARM_COUPLR_LEVEL_NAME())}},
        {NaviKind::Help, {T::_("AppData#7876")}},
        {NaviKind::Ranking, {T::_("AppData#7882")}},
        {NaviKind::Notice, {T::_("AppData#7888")}},
        {NaviKind::Present, {T::_("AppData#7894", PRESENT_NAME(), FRIENDSHIP_NAME(), presentInterval)}},
        {NaviKind::LivingOwn, {T::_("AppData#7901")}},
        {NaviKind::FarmFriend, {T::_("AppData#7914", FRIENDSHIP_NAME())}},
        {NaviKind::Vote, {T::_("AppData#7926")}},
        {NaviKind::ProfileOther, {T::_("AppData#7790")}},
        {NaviKind::BBSOther, {T::_("AppData#7852")}},
        {NaviKind::FarmCoupleOther, {T::_("AppData#7870")}},
        {NaviKind::FarmOther, {T::_("AppData#7920")}},
        {NaviKind::FriendList, {T::_("AppData#7932", PRESENT_NAME(), FRIENDSHIP_NAME())}},
        {NaviKind::FriendSearch, {T::_("AppData#7938")}},
        {NaviKind::FriendReply, {T::_("AppData#7944")}},
        {NaviKind::FriendPropose, {T::_("AppData#7950")}},
        {NaviKind::CoupleLog, {T::_("AppData#7956")}},
        {NaviKind::BBSReply, {T::_("AppData#7858")}},
        {NaviKind::LivingOther, {T::_("AppData#7907")}},
    };
    // Walks the numbers from 0 up to, but not including, `LAST`, so a kind added before `LAST`
    // gets an entry even without a row above.
    for (int kind = 0; kind < static_cast<int>(NaviKind::LAST); ++kind) {
        // `try_emplace` leaves a kind that is already present as it is. A new one gets a list of
        // one empty string, not an empty list, so its first element can be read.
        texts.try_emplace(static_cast<NaviKind>(kind), 1, "");
    }
    return texts;
}

} // namespace grelo
