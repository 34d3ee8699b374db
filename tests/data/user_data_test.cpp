/*
 * Feeds literal replies to the player's data, calls the operations that spend, add, place or
 * remove things, and checks the fields, lists and return values that result. Much of this works on
 * the shared player and game data behind user() and game(), while some readers and interior
 * functions take the record or list as an argument. Within a test the steps build on each other,
 * so a line may depend on what an earlier reply left. Expiry checks rely on the fixture's server
 * time, noon on 2024-03-05.
 */
#include <fmt/format.h>

#include "data/store_test.h"
#include "game/core/define_names.h"
#include "game/data/furnishing.h"
#include "game/data/reading.h"
#include "game/data/records/friends.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using UserData = StoreTest;

TEST_F(UserData, EveryUserParamIsACompletePicture) {
    // A reference to the stored record, so the checks below see what each later call does to it.
    UserStatus& player = user().m_user;
    // No block here carries this field. The last check wants the 9 back, which shows that a
    // complete picture replaces only the fields it covers.
    player.str = 9;
    user().setUserParam(R"({"user_param":{"gold_chip":3,"flag":1,"couple_idx":4,"exist_unread_quest":"True",
                                          "ap_update_dttm":"1970-01-02 00:00:00"}})"_json);
    // A reply without a user_param block changes nothing; the gold_chip of 3 must survive it.
    user().setUserParam(R"({"res_code":0})"_json);
    // The flag is a number where a truth value is needed. The valid gold_chip of 8 beside it must
    // not get through either: the block is taken whole or not at all.
    EXPECT_THROW(user().setUserParam(R"({"user_param":{"gold_chip":8,"unread_notice_flag":1}})"_json), Fault);
    EXPECT_EQ(player.goldChip, 3);
    EXPECT_TRUE(player.isExistUnreadQuest);
    // The tutorial flag is false while flag is 1 and becomes true with the 2 in the next block.
    EXPECT_FALSE(player.getTutorialFlg());
    // Copied now because the next block overwrites the field.
    const auto secondDay = player.apUpdateDttm;

    // The all-zero date reads as the epoch, so the saved second day lies exactly 86400 seconds
    // after it. The missing gold_chip and couple_idx fall to 0 and -1 instead of keeping 3 and 4.
    user().setUserParam(R"({"user_param":{"flag":2,"ap_update_dttm":"0000-00-00 00:00:00"}})"_json);
    EXPECT_EQ(player.goldChip, 0);
    EXPECT_EQ(player.coupleIdx, -1);
    EXPECT_TRUE(player.getTutorialFlg());
    EXPECT_EQ(secondDay - player.apUpdateDttm, 86400);
    EXPECT_EQ(player.str, 9);
}

TEST_F(UserData, StatusBlocksResetOnlyTheirOwnFields) {
    // The starting values differ from 0 so that a reset shows. The money of 5 is touched by none
    // of the readers below and is checked after the last of them.
    UserStatus status{.level = 7, .apBase = 20, .money = 5, .itemCap = 30};
    // A level-up block without a level leaves the 7 alone, yet its missing base AP becomes 0.
    setUserLevelUp(status, R"({"status_pt":3})"_json);
    EXPECT_EQ(status.level, 7);
    EXPECT_EQ(status.apBase, 0);
    // The warehouse reader resets the capacity to 0 although the block names item_cap. The same
    // block gives 40 through setMyPageUser, so the two are not interchangeable.
    setUserWarehouse(status, R"({"item_cap":40})"_json);
    EXPECT_EQ(status.itemCap, 0);
    setMyPageUser(status, R"({"item_cap":40})"_json);
    EXPECT_EQ(status.itemCap, 40);
    // The default birthday depends on the reader: month and day here, a full date after
    // setUserProfile.
    EXPECT_EQ(status.birthDttm, "01-01 00:00:00");

    // The 2 for black counts as true, and the missing comment is filled with the default greeting,
    // not with empty text.
    setUserProfile(status, R"({"birth_public":1,"black":2})"_json);
    EXPECT_EQ(status.birthDttm, "1970-01-01 00:00:00");
    EXPECT_EQ(status.comment, AppDefine::DEFAULT_BBSALLTATION());
    EXPECT_TRUE(status.blackListFlag);
    EXPECT_EQ(status.money, 5);

    setCoupleStatusClear(status);
    EXPECT_EQ(status.partnerUserId, -1);
}

TEST_F(UserData, TheDivorceBonusIsThePlayersOnlyOnTheOwnFarm) {
    UserStatus owner;
    user().setFarmUser(owner, R"({"farm_pt":2,"divorce_bonus":"a"})"_json);
    EXPECT_EQ(owner.farmPt, 2);
    EXPECT_EQ(user().m_MYdivorceBonusExpiry, "a");
    // On the couple's farm the expiry goes to m_divorceBonusExpiry, and the player's own is
    // emptied. Leaving it alone would have kept the "a" of the first call.
    game().m_selectFarmType = FarmType::Couple;
    user().setFarmUser(owner, R"({"divorce_bonus":"b"})"_json);
    EXPECT_EQ(user().m_divorceBonusExpiry, "b");
    EXPECT_EQ(user().m_MYdivorceBonusExpiry, "");
}

TEST_F(UserData, ACoupleBlockAppliesItsLevelUps) {
    FarmCouple& couple = user().m_farmCouple;
    // The nested blocks are applied over the outer one: level 6 from couple_levelup wins over 5,
    // and levelup sets the level of the user passed as third argument to 9.
    setFarmCouple(couple, R"({"level":5,"couple_levelup":{"level":6,"add_farm_pt":1},"levelup":{"level":9}})"_json,
                  user().m_user);
    EXPECT_EQ(std::tuple(couple.level, couple.addFarmPt, user().m_user.level), std::tuple(6, 1, 9));
    // Without a couple_levelup the added points return to 0, so the gain of the last level-up does
    // not linger.
    setFarmCouple(couple, R"({"level":6})"_json, user().m_user);
    EXPECT_EQ(couple.addFarmPt, 0);
}

TEST_F(UserData, ApCostsRoundAsTheServerDoes) {
    const struct {
        int base;
        WeatherEnum weather;
        int percent;
        // The cases fit a rate in thousandths with the result rounded up: 4 less 200 is 3.2 and
        // costs 4, 10 less 250 is 7.5 and costs 8. A rate of 1000 takes off everything and still
        // costs 1, as does a percent of 0.
        int costDown;
        // The reduction holds only while the server time is before the expiry. One second past
        // noon still lowers 10 to 8; noon itself is too late and leaves 10.
        const char* expiry;
        int cost;
    } cases[] = {
        {3, WeatherEnum::Typhoon, 100, 0, "", 3},
        {3, WeatherEnum::Snow, 100, 0, "", 4},
        {3, WeatherEnum::Snow, 50, 0, "", 2},
        {4, WeatherEnum::Sunny, 0, 0, "", 1},
        {4, WeatherEnum::Sunny, 100, 200, "2024-03-05 12:00:01", 4},
        {10, WeatherEnum::Sunny, 100, 250, "2024-03-05 12:00:01", 8},
        {10, WeatherEnum::Sunny, 100, 250, "2024-03-05 12:00:00", 10},
        {10, WeatherEnum::Sunny, 100, 1000, "2024-03-05 12:00:01", 1},
    };
    for (const auto& c : cases) {
        // The index of the case; it works only because c is a reference into the array.
        SCOPED_TRACE(&c - cases);
        user().m_eventCostDownRate = c.costDown;
        user().m_eventCostDownExpiry = c.expiry;
        // One point short of paying twice, which pins the cost exactly. With a cost of 4 the
        // player starts at 7, pays once and has 3, is refused without losing anything, and with
        // one more point can act again.
        user().m_user.ap = 2 * c.cost - 1;
        EXPECT_TRUE(user().setSubAP(c.base, c.weather, c.percent));
        EXPECT_FALSE(user().setSubAP(c.base, c.weather, c.percent));
        EXPECT_EQ(user().m_user.ap, c.cost - 1);
        ++user().m_user.ap;
        EXPECT_TRUE(user().checkApAction(c.base, c.weather, c.percent));
    }
}

TEST_F(UserData, AFarmBlockKeepsTheListsItLeavesOut) {
    // Land comes as an object with named members, the other lists as arrays; both forms read. The
    // second fixed object has no kind and becomes a "FarmCollider".
    user().setFarmData(R"({"farm":{"scarecrow_time":90,"harvest_up_rate":5,
        "land":{"a":{"field_id":2},"b":{"field_id":1,"status":1}},"object":[{"field_id":4,"reverse":2}],
        "fixed_object":[{"object_kind":"Fountain","status":2},{}]}})"_json);
    // Called while the rate is still 5. At the end the current rate has been reset to 0, but the
    // player's own one must still be 5.
    user().setOwnEventCostDown();
    // Without a farm key nothing changes, not even the fixed objects.
    user().setFarmData("{}"_json);
    EXPECT_EQ(user().m_scarecrowTime, 90);
    EXPECT_THAT(column(user().m_putFixedObject, &UserPutFixedObject::objectKind),
                ElementsAre("Fountain", "FarmCollider"));

    // A farm block that names only the level keeps land and objects. The fixed objects are the
    // exception and are emptied, while the fountain's status, held apart from that list, stays.
    user().setFarmData(R"({"farm":{"level":1}})"_json);
    EXPECT_THAT(column(user().m_field, &UserField::fieldId), ElementsAre(2, 1));
    EXPECT_TRUE(user().getPutObjectFieldId(4).ReversalFlag);
    EXPECT_TRUE(user().m_putFixedObject.empty());
    EXPECT_EQ(user().m_fountainObject.status, FountainStatus::Coin_Created);
    EXPECT_EQ(std::pair(user().m_harvestUpRate, user().m_MYharvestUpRate), std::pair(0, 5));
}

TEST_F(UserData, RowsWithoutKeysTakeTheirDefaults) {
    // Every reader of the farm, the holdings and the couple, over a row that has none of its keys.
    AppUserData& u = user();
    // Both are set away from their defaults first, so the Remove and the 0 below can only come
    // from the farm block.
    u.m_fountainObject.status = FountainStatus::Coin_Created;
    u.m_scarecrowTime = 5;
    // The crop row is not quite empty: worm_breed has no default, and a row without it fails.
    u.setFarmData(R"({"farm":{"land":[{}],"crop":[{"worm_breed":[]}],"object":[{}],
        "fixed_object":[{"object_kind":"Fountain"}]}})"_json);
    // Level and next experience start at 1, the other fields at 0.
    const UserField& land = u.m_field.at(0);
    EXPECT_EQ(fmt::format("{} {} {} {} {} {}", land.fieldId, int(land.state), land.level, land.baseExp, land.nowExp,
                          land.nextExp),
              "0 0 1 0 0 1");
    const UserPutCrop& crop = u.m_putCrop.at(0);
    EXPECT_EQ(
        fmt::format("{} {} {} {} {} {} {} {} {} {}", crop.fieldId, crop.cropId, crop.growth, crop.water, crop.warmFlag,
                    crop.witherFlag, int(crop.harvest), int(crop.birdStatus), crop.careTime, int(crop.fixRank)),
        "0 0 0 0 false false 0 0 0 0");
    const UserPutObject& object = u.m_putObject.at(0);
    EXPECT_EQ(fmt::format("{} {} {} {}", object.ReversalFlag, object.w, object.h, object.ownerId), "false 1 1 0");
    // A fixed object without a size is 0 by 0, whereas a placed object above is 1 by 1.
    const UserPutFixedObject& fixed = u.m_putFixedObject.at(0);
    EXPECT_EQ(fmt::format("{} {} {}", fixed.sizeX, fixed.sizeY, fixed.reverseFlag), "0 0 false");
    EXPECT_EQ(u.m_fountainObject.status, FountainStatus::Remove);
    EXPECT_EQ(fmt::format("{} {} {} {}", u.m_scarecrowTime, u.m_farmFieldLevel, u.m_eventHarvestUpExpiry,
                          u.m_eventCostDownExpiry),
              "0 0 1970-01-01 00:00:00 1970-01-01 00:00:00");

    // The update date is the one key an avatar row needs here. With no use date, it also becomes
    // the date to sort by.
    u.setHaveAvatar(R"([{"update_dttm":"2020-01-02 00:00:00"}])"_json);
    const UserHaveAvatar& avatar = u.m_haveAvatar.at(0);
    EXPECT_EQ(
        fmt::format("{} {} {} [{}] {}", avatar.avatarId, avatar.num, avatar.lock_flg, avatar.useDttm, avatar.sortDttm),
        "0 0 0 [] 2020-01-02 00:00:00");
    u.setGift("[{}]"_json);
    u.setSavedItem("[{}]"_json);
    const UserGift& gift = u.m_gift.at(0);
    const UserSavedItem& saved = u.m_savedItem.at(0);
    // The brackets make an empty text visible. The sender falls back to -1, the other numbers to
    // 0.
    EXPECT_EQ(fmt::format("{} {} {} {} {} [{}] {} / {} {} [{}]", gift.idx, gift.sendUId, int(gift.kind), gift.itemId,
                          gift.num, gift.explain, gift.limitDttm, saved.idx, int(saved.kind), saved.text),
              "0 -1 0 0 0 [] 1970-01-01 00:00:00 / 0 0 []");

    u.m_farmCouple = {.level = 5, .addFarmPt = 3, .nextFarmPtLevel = 4};
    // An empty couple_levelup still counts as a level-up: its missing level puts 0 over the outer
    // 5, and the earlier point fields are cleared too.
    setFarmCouple(u.m_farmCouple, R"({"level":5,"couple_levelup":{}})"_json, u.m_user);
    const FarmCouple& couple = u.m_farmCouple;
    EXPECT_EQ(fmt::format("{} {} {} {} {} {} {}", couple.level, couple.expNext, couple.farmPt, couple.addFarmPt,
                          couple.nextFarmPtLevel, couple.newChat, couple.divorceDttm),
              "0 0 0 0 0 false 1970-01-01 00:00:00");
    FarmOwnerCouple owner;
    owner.clear();
    setFarmOwnerCouple(owner, "{}"_json);
    u.m_divorce.clear();
    setDivorceInfo(u.m_divorce, "{}"_json);
    EXPECT_EQ(fmt::format("{} {} {} [{}]", owner.coupleIdx, u.m_divorce.coupleIdx, u.m_divorce.compensation,
                          u.m_divorce.exSpouceName),
              "0 0 0 []");

    // Rows that lack what they cannot do without.
    EXPECT_THROW(u.setHaveObject("[{}]"_json), Fault);
    EXPECT_THROW(u.setHaveCrop("[{}]"_json), Fault);
    EXPECT_THROW(u.setHaveAvatar("[{}]"_json), Fault);
    // The farm reply above held an array row without a field_id, which read as field 0. Under a
    // member name such a row fails.
    EXPECT_THROW(u.setPutCrop(R"({"a":{"worm_breed":[],"harvest":0}})"_json), Fault);
}

TEST_F(UserData, PlowingStopsAtTheFieldLimit) {
    user().m_user.farmMax = 2;
    // Field 2 has no status and so starts flat; field 1 already counts towards the limit of 2.
    user().setField(R"([{"field_id":1,"status":1},{"field_id":2}])"_json);
    // The name misleads: true means that there is still room, here one plowed field of two. It
    // turns false once the second is plowed.
    EXPECT_TRUE(user().checkFarmFieldOver());
    // The change needs the field to be in the expected old state, and field 1 is no longer flat.
    EXPECT_FALSE(user().setFarmFieldState(1, FieldEnum::Flat, FieldEnum::Arable));
    EXPECT_TRUE(user().setFarmFieldState(2, FieldEnum::Flat, FieldEnum::Arable));
    EXPECT_FALSE(user().checkFarmFieldOver());
    EXPECT_FALSE(user().checkFieldState(3, FieldEnum::Flat));
    // An unknown field gives a record with the id -1, which callers must check for.
    EXPECT_EQ(user().getUserField(3).fieldId, -1);
}

TEST_F(UserData, CropsRipenAndTakeOnlySoMuchWater) {
    user().setPutCrop(R"([{"field_id":1,"growth":50,"growth_max":100,"water":3000,"worm_breed":[60.5]}])"_json);
    // The crop has 50 of 100, so 49 more leaves it one short and 50 ripens it exactly.
    EXPECT_FALSE(user().checkCropGrowth(1, 1, 49));
    EXPECT_TRUE(user().checkCropGrowth(1, 1, 50));
    // Field 2 has no crop, so watering it is refused.
    EXPECT_FALSE(user().setCropWater(2));
    EXPECT_TRUE(user().setCropWater(1));
    EXPECT_EQ(user().getPutCropFieldId(1).water, 3600);
    // 60.5 is exact in a float, so plain equality is enough.
    EXPECT_THAT(user().getPutCropFieldId(1).warmBreed, ElementsAre(60.5F));

    EXPECT_THROW(user().setPutCrop(R"([{"field_id":1}])"_json), Fault);
    // A crop under a member name needs more than worm_breed; the next reply supplies the field,
    // the wither flag and the harvest, and reads.
    EXPECT_THROW(user().setPutCrop(R"({"1":{"worm_breed":[]}})"_json), Fault);
    user().setPutCrop(R"({"1":{"field_id":1,"worm_breed":[],"wither_flag":false,"harvest":0}})"_json);
    EXPECT_TRUE(user().checkFieldCrop(1));
}

TEST_F(UserData, HoldingsSortNewestFirstOnRequest) {
    const Json avatars = R"([{"avatar_item_id":1,"update_dttm":"2020-02-01 00:00:00"},
        {"avatar_item_id":2,"update_dttm":"2020-01-02 00:00:00","use_dttm":"2020-03-04 00:00:00"},
        {"avatar_item_id":3,"update_dttm":"2020-02-02 00:00:00","use_dttm":"2020-01-01 00:00:00"}])"_json;
    user().setHaveAvatar(avatars);
    EXPECT_THAT(column(user().m_haveAvatar, &UserHaveAvatar::avatarId), ElementsAre(1, 2, 3));
    // The comparison looks at the update dates alone: February 1 is later than January 2, though
    // avatar 2 was used in March.
    EXPECT_GT(CompareUpdateDttm(user().m_haveAvatar[0], user().m_haveAvatar[1]), 0);
    user().setHaveAvatar(avatars, true);
    // The sort date is the later of update and use: March 4 for avatar 2, February 2 for avatar 3
    // and February 1 for avatar 1. Going by the use date alone would put 3 last.
    EXPECT_THAT(column(user().m_haveAvatar, &UserHaveAvatar::avatarId), ElementsAre(2, 3, 1));

    // The date does not lead for items: 5 comes before 17 although its update is 23 years older.
    user().setItem(R"([{"support_item_id":17,"update_dttm":"2024-01-01 00:00:00"},
                       {"support_item_id":5,"update_dttm":"2001-01-01 00:00:00"}])"_json,
                   true);
    EXPECT_THAT(column(user().m_item, &UserItem::itemId), ElementsAre(5, 17));
    EXPECT_THROW(user().setHaveCrop(R"([{"crop_id":1}])"_json), Fault);
}

TEST_F(UserData, EachRankTakesASlotAndPresentTicketsTakeNone) {
    user().setHaveCrop(R"([{"crop_id":1,"seed_num":2,"rank_s_num":1,"update_dttm":"2024-01-01 00:00:00"}])"_json);
    // Two seeds and one S-rank crop fill two slots, not three, since pieces of one rank share a
    // slot.
    EXPECT_EQ(user().getHaveCropNum(), 2);
    EXPECT_FALSE(user().setSubCropSeed(1, 3));
    // Spending the last seeds frees their slot; the S-rank crop keeps its own, so one remains.
    EXPECT_TRUE(user().setSubCropSeed(1, 2));
    EXPECT_THAT(user().getCropNum(1), ElementsAre(0, 0, 0, 1));
    EXPECT_EQ(user().getHaveCropNum(), 1);

    EXPECT_EQ(user().getHaveItemNum(), 20);
    game().m_appItem = {{.id = 3, .category = ItemCategoryEnum::PresentTicket}};
    // Item 0 has a single piece, so the second attempt fails. The count drops from 20 to 18: one
    // slot for the spent piece, one because item 3 is now known as a present ticket.
    EXPECT_TRUE(user().setSubItem(0, 1));
    EXPECT_FALSE(user().setSubItem(0, 1));
    EXPECT_EQ(user().getHaveItemNum(), 18);
}

TEST_F(UserData, AFullWarehouseTakesBackOnlyKindsItHolds) {
    game().m_appObject = {{.id = 1}, {.id = 2}};
    // Object 9 is not among the game's objects, so it cannot be added.
    EXPECT_FALSE(user().setAddObject(9, 1));
    EXPECT_TRUE(user().setAddObject(1, 1));
    // The second argument is the capacity in kinds. With object 1 stored, object 2 needs room for
    // two, while object 1 fits even at one.
    EXPECT_TRUE(user().checkRemoveObject(2, 2));
    EXPECT_FALSE(user().checkRemoveObject(2, 1));
    EXPECT_TRUE(user().checkRemoveObject(1, 1));

    EXPECT_FALSE(user().setSubObject(1, 2));
    EXPECT_TRUE(user().setSubObject(1, 1));
    // With its count at 0, object 1 no longer counts as held, yet its record still fills the only
    // slot.
    EXPECT_FALSE(user().checkRemoveObject(1, 1));
    EXPECT_TRUE(user().setAddObject(1, 1));
    EXPECT_EQ(user().getObjectNum(), 1);
}

TEST_F(UserData, AChangeReachesEveryRecordOfTheItem) {
    game().m_appObject = {{.id = 7}, {.id = 8}};
    game().m_appInterior = {{.id = 7}, {.id = 8}};
    enum Op { Add, Take, Room };
    // Item 7's records stand around one record of item 8, which no change may reach.
    const struct {
        // Add raises every record of the item, so {1, 0} plus 2 becomes {3, 2}, and makes a record
        // when there is none. Room changes nothing; it is true if any record has stock or a
        // further record would fit.
        Op op;
        std::vector<int> before;
        int amount;
        bool result;
        // For Take the first record decides. {3, 1} less 2 succeeds and leaves the short second
        // record at 1, while {1, 5} less 2 is refused although the second has enough.
        std::vector<int> after;
    } cases[] = {
        {Add, {1, 0}, 2, true, {3, 2}},  {Add, {}, 2, true, {2}},          {Take, {3, 5}, 2, true, {1, 3}},
        {Take, {3, 1}, 2, true, {1, 1}}, {Take, {1, 5}, 2, false, {1, 5}}, {Take, {0, 5}, 1, false, {0, 5}},
        {Room, {0, 2}, 3, true, {0, 2}}, {Room, {0, 0}, 3, false, {0, 0}}, {Room, {0, 0}, 4, true, {0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::Message() << "op " << each.op << " on " << ::testing::PrintToString(each.before));
        // The id and stock are passed as member pointers, so one lambda serves objects, interiors,
        // crops and items.
        const auto counts = [](const auto& list, auto id, auto stock) {
            std::vector<int> held;
            for (const auto& record : list) {
                if (record.*id == 7) held.push_back(record.*stock);
            }
            return held;
        };
        const auto fill = [&](auto& list, auto id, auto stock) {
            const auto push = [&](int item, int count) {
                list.emplace_back().*id = item;
                list.back().*stock = count;
            };
            list.clear();
            for (std::size_t i = 0; i < each.before.size(); ++i) {
                // Item 8 goes in before the second record: {1, 0} becomes 7 with 1, 8 with 5, 7
                // with 0. An empty list gets no item 8, which is why the last check then expects
                // 0.
                if (i == 1) push(8, 5);
                push(7, each.before[i]);
            }
        };

        fill(user().m_haveObject, &UserHaveObject::objectId, &UserHaveObject::num);
        HeldInteriors interiors;
        fill(interiors, &UserHaveInterior::interiorId, &UserHaveInterior::num);
        switch (each.op) {
        case Add:
            EXPECT_EQ(user().setAddObject(7, each.amount), each.result);
            EXPECT_EQ(setAddInterior(7, each.amount, interiors), each.result);
            break;
        case Take:
            EXPECT_EQ(user().setSubObject(7, each.amount), each.result);
            EXPECT_EQ(setSubInterior(7, each.amount, interiors), each.result);
            // Seeds and items are checked only for taking and must follow the same rule as objects
            // and interiors.
            fill(user().m_haveCrop, &UserHaveCrop::cropId, &UserHaveCrop::seedNum);
            fill(user().m_item, &UserItem::itemId, &UserItem::num);
            EXPECT_EQ(user().setSubCropSeed(7, each.amount), each.result);
            EXPECT_EQ(user().setSubItem(7, each.amount), each.result);
            EXPECT_EQ(counts(user().m_haveCrop, &UserHaveCrop::cropId, &UserHaveCrop::seedNum), each.after);
            EXPECT_EQ(counts(user().m_item, &UserItem::itemId, &UserItem::num), each.after);
            break;
        case Room:
            // Here the amount is the warehouse's capacity in kinds; three records fill three.
            EXPECT_EQ(user().checkRemoveObject(7, each.amount), each.result);
            EXPECT_EQ(checkRemoveInterior(7, each.amount, interiors), each.result);
            break;
        }
        EXPECT_EQ(counts(user().m_haveObject, &UserHaveObject::objectId, &UserHaveObject::num), each.after);
        EXPECT_EQ(counts(interiors, &UserHaveInterior::interiorId, &UserHaveInterior::num), each.after);
        EXPECT_EQ(user().getHaveObject(8).num, each.before.size() > 1 ? 5 : 0);
    }
}

TEST_F(UserData, ABadPlacementFailsTheWholeRoom) {
    // The items keep the order of the reply, b before a, and an item without keys reads as zeros
    // under its name.
    const std::vector<UserPutInterior> room{{3, 500, 7, "b"}, {0, 0, 0, "a"}};
    user().setPutInterior(R"({"version":12,"items":{"b":{"px":3,"item_id":500,"owner":7},"a":{}}})"_json);
    // A text where a number belongs, an item that is no object, and a filled array in place of the
    // named items. Version 13 must not stick either, since room and version change together.
    for (const char* bad :
         {R"({"version":13,"items":{"a":{},"b":{"px":"x"}}})", R"({"items":{"a":4}})", R"({"items":[{}]})"}) {
        EXPECT_THROW(user().setPutInterior(Json::parse(bad)), Fault) << bad;
    }
    EXPECT_EQ(user().m_putInterior, room);
    EXPECT_EQ(user().m_interiorVersion, 12);

    // An empty array, unlike a filled one, is a valid empty room and brings its version with it.
    user().setPutInterior(R"({"version":14,"items":[]})"_json);
    EXPECT_TRUE(user().m_putInterior.empty());
    EXPECT_EQ(user().m_interiorVersion, 14);
}

TEST_F(UserData, AnotherUsersRoomKeepsTheItemsBeforeABadOne) {
    const UserPutInterior a{1, 500, 7, "a"}, b{2, 0, 0, "b"};
    const struct {
        const char* items;
        std::vector<UserPutInterior> room;
        // Each of the two readers below reports the bad room once, hence 2. Taking the reports
        // also empties them, so the next case counts from 0.
        bool warns = true;
    } cases[] = {
        {R"({"a":{"px":1,"item_id":500,"owner":7},"b":{"px":2}})", {a, b}, false},
        {R"({"a":{"px":1,"item_id":500,"owner":7},"c":{"px":"x"},"b":{"px":2}})", {a}},
        {R"({"a":{"px":1,"item_id":500,"owner":7},"c":4,"b":{"px":2}})", {a}},
        {R"({"c":{"item_id":"5.5"},"a":{"px":1}})", {}},
        {R"([{"px":1}])", {}},
        {R"("room")", {}},
        {"null", {}, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.items);
        UserStatus owner;
        // Filled beforehand so that each case shows the old room being replaced, also by null, and
        // not extended.
        owner.interior = {b, b};
        // The items are pasted in as raw JSON; the doubled braces become single ones.
        setBoardOwner(owner, Json::parse(fmt::format(R"({{"name":"小滿","interior":{{"items":{}}}}})", each.items)));
        EXPECT_EQ(owner.name, "小滿") << "the rest of the board is filled";
        ASSERT_TRUE(owner.interior);
        EXPECT_EQ(*owner.interior, each.room);

        FriendUser card;
        setContactUser(card, Json::parse(fmt::format(R"({{"interior":{{"items":{}}}}})", each.items)));
        ASSERT_TRUE(card.interior);
        EXPECT_EQ(*card.interior, each.room);
        // Kept for the journeys, which fail on a reply that does not read.
        EXPECT_EQ(takeUnreadReplies().size(), each.warns ? 2u : 0u);
    }
}

TEST_F(UserData, EachInteriorCategoryHasItsOwnSlots) {
    using enum InteriorCategory;
    game().m_appInterior.resize(3);
    // Items 1 and 2 are floors and item 3 is a wall; only item 1 is two slots wide.
    for (int id = 0; auto& master : game().m_appInterior) {
        master.id = ++id;
        master.category = id == 3 ? Wall : Floor;
        master.sizeX = id == 1 ? 2 : 1;
    }
    user().m_user.id = 7;
    PlacedInteriors room;
    // Item 9 is unknown to the game and is not placed, so three records remain, each owned by user
    // 7.
    for (const auto& [id, slot] : {std::pair{1, 3}, {3, 0}, {2, 3}, {9, 1}}) setPutInstallInterior(id, slot, room);

    EXPECT_THAT(column(room, &UserPutInterior::ownerId), ElementsAre(7, 7, 7));
    // Item 1 covers slots 3 and 4, item 2 only slot 3. The next check lists free slots by starting
    // slot alone, so 4 still appears there.
    EXPECT_THAT(getPutInstallSizeFieldId(Floor, room), ElementsAre(3, 4, 3));
    EXPECT_THAT(getPutInteriorFieldIds(5, getPutInteriorCategoryList(Floor, room)), ElementsAre(0, 1, 2, 4));
    // Two floors share slot 3, and the lookup gives the later one.
    EXPECT_EQ(getPutInteriorCategoryFieldId(3, Floor, room).interiorId, 2);
    EXPECT_EQ(getPutInteriorCategoryFieldId(3, Wall, room).interiorId, -1);
    // Removal takes the first match instead: item 1 goes, and item 2 stays although the lookup had
    // found it.
    setPutRemoveInterior(3, Floor, room);
    EXPECT_THAT(column(room, &UserPutInterior::interiorId), ElementsAre(3, 2));
}

} // namespace
} // namespace grelo
