/*
 * Feeds one JSON value to the game's reply readers, whatever its shape, to see that they turn down
 * what does not fit with a Fault and nothing worse. The input is parsed once, and a World with a
 * clock is set up before any reader runs. The record readers then get the whole value, its direct
 * children and the first row of a child that is a list. Last, the whole value goes to the stores,
 * where several readers work on one object in turn.
 */
#include <map>

#include "engine/io/json.h"
#include "engine/scene/clock.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/master_categories.h"
#include "game/data/records/boards.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/contests.h"
#include "game/data/records/couple.h"
#include "game/data/records/downloads.h"
#include "game/data/records/events.h"
#include "game/data/records/farm.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/friends.h"
#include "game/data/records/gacha.h"
#include "game/data/records/history.h"
#include "game/data/records/interior.h"
#include "game/data/records/items.h"
#include "game/data/records/marriage.h"
#include "game/data/records/notices.h"
#include "game/data/records/outfit.h"
#include "game/data/records/quests.h"
#include "game/data/records/rankings.h"
#include "game/data/records/sale_period.h"
#include "game/data/records/shop.h"
#include "game/data/records/sweepstakes.h"
#include "game/data/records/time_windows.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"
#include "harness.h"

namespace grelo::fuzz {
namespace {

// Target is deduced from the reader's own signature, so a reader can be passed by name alone. That
// works only for a function with a single overload and exactly these two parameters; others need a
// cast or a lambda.
template <class Target>
void read(const Json& json, void (*reader)(Target&, const Json&)) {
    // A new target for each call keeps one reader's leftovers from the next, so the order of the
    // readers does not matter.
    Target target{};
    // Only a Fault is caught here. Any other exception leaves feed and counts as a finding.
    attempt([&] { reader(target, json); });
}

// Runs the readers from left to right on the same value. Each goes through its own attempt, so a
// Fault in one does not keep the rest from running.
template <class... Readers>
void readWith(const Json& json, Readers... readers) {
    (read(json, readers), ...);
}

/// A reader of a list and one of a row share a name, so each is named by its type.
void readOverloaded(const Json& json) {
    using Rows = const Json&;
    // The reader's third argument does not fit the pointer that read() takes, so a lambda fixes it
    // at 200.
    read<std::vector<BoardTopicReplyInfo>>(
        json, +[](std::vector<BoardTopicReplyInfo>& list, Rows rows) { setBoardTopicReplyInfo(list, rows, 200); });
    // This reader also fills or consults a UserStatus, which the lambda supplies.
    read<FarmCouple>(
        json, +[](FarmCouple& info, Rows block) {
            // Made inside the lambda, so it lives just as long as the call.
            UserStatus user;
            setFarmCouple(info, block, user);
        });
    // A bare overloaded name gives the compiler nothing to deduce the pack from; the cast picks
    // one overload. A new overload of these readers has to be added here by hand.
    readWith(json, static_cast<void (*)(std::vector<GachaProductInfo>&, Rows)>(setGachaProductInfo),
             static_cast<void (*)(GachaProductInfo&, Rows)>(setGachaProductInfo),
             static_cast<void (*)(std::vector<GachaStepData>&, Rows)>(setGachaStepData),
             static_cast<void (*)(GachaStepData&, Rows)>(setGachaStepData),
             static_cast<void (*)(std::vector<NoticeInfo>&, Rows)>(setNoticeInfo),
             static_cast<void (*)(NoticeInfo&, Rows)>(setNoticeInfo),
             static_cast<void (*)(std::vector<OtherUserData>&, Rows)>(setOtherUserData),
             static_cast<void (*)(std::map<int, OtherUserData>&, Rows)>(setOtherUserData),
             static_cast<void (*)(std::vector<ShopProduct>&, Rows)>(setShopProduct),
             static_cast<void (*)(ShopProduct&, Rows)>(setShopProduct),
             static_cast<void (*)(std::vector<SimpleUserData>&, Rows)>(setSimpleUserData),
             static_cast<void (*)(SimpleUserData&, Rows)>(setSimpleUserData),
             static_cast<void (*)(std::vector<SweepInfo>&, Rows)>(setSweepstakesInfo),
             static_cast<void (*)(SweepInfo&, Rows)>(setSweepstakesInfo));
}

// The readers are not matched to the value: an object meant for one is given to them all, and most
// inputs should end in a Fault for many of them. When a reader gains an overload, its name no
// longer compiles here and belongs in readOverloaded.
void readRecords(const Json& json) {
    readWith(json, setBoardLog, setBoardTopicInfo);
    readWith(json, setComebackBonusInfo, setLoginBonusInfo, setLoginBonusItemInfo, setSerialCampaign);
    readWith(json, setFarmContestInfo, setInteriorContestInfo, setSeriousYellInfo, setZazazoEntryCoupleInfo,
             setZazazoEntryUserFriendshipInfo, setZazazoEntryUserInfo, setZazazoInfo);
    readWith(json, setCoupleChatLog, setCoupleChatUserData, setCoupleHistory);
    readWith(json, setAppDownloadData);
    readWith(json, setEventCropInfo, setEventInfo, setEventObjectInfo);
    readWith(json, setCropHarvstInfo, setFarmCoupleLevelUp, setFarmOwner, setFarmOwnerCouple, setHouse, setTyphoonInfo);
    readWith(json, setFriendAdvice, setFriendSpace, setFriendStatus, setFriendWedding);
    readWith(json, setContactUser, setFriendUser, setFriendUsers);
    readWith(json, setGachaInfo, setGachaInteriorSampleInfo, setGachaLogInfo, setGachaMaxStepData, setGachaPrizeInfo,
             setGachaRarityInfo, setGachaResultInfo);
    readWith(json, setConsumeLog, setPresented, setReceivedPresent, setUserHistory);
    readWith(json, setPutInterior);
    readWith(json, setAvatarSellInfo, setCropSellInfo, setInteriorSellInfo, setItemInfo, setObjectSellInfo,
             setSupportItemSellInfo);
    readWith(json, setDivorceInfo, setKLevelUpInfo, setProposeInfo, setWeddingAnniversary);
    readWith(json, setBannerInfo, setNoticeList, setSNSInfo, setTelopInfo);
    readWith(json, setWearAvatar, setWearAvatarPattern);
    readWith(json, setFinishQuestInfo, setQuestTask);
    readOverloaded(json);
    // The plus sign turns the lambda into a function pointer. Without it read() could not deduce
    // Target, as no conversion is tried during deduction.
    read(
        json, +[](std::vector<QuestInfo>& list, const Json& rows) { setQuestInfo(list, rows); });
    readWith(json, setRankingCoupleResult, setRankingMascotInfo, setRankingRegularData, setRankingRegularInfo,
             setRankingRegularResultItemInfo, setRankingResultInfo, setRankingReward, setRankingSimpleData,
             setRankingSpecialData, setRankingSpecialInfo, setRankingSpecialResultItemInfo, setRankingSuperInfo,
             setRankingUserResult);
    readWith(json, setShopSaleInfo);
    readWith(json, setBillingData, setDailyPack, setGoldVerifyPrizeInfo, setUserDailyPack);
    readWith(json, setResultSweepstakes);
    readWith(json, setAppHarvestAmountUpTimeInfo, setAppReturnTimeInfo);
    readWith(json, addOtherUserData, setBlackListInfo, setGoodUserInfo, setUserListItem);
    readWith(json, setBoardOwner, setCircleStatus, setCoupleStatus, setFarmOwnerUser, setFarmUserStatus, setMyPageUser,
             setPresentStatus, setPrivateUserParam, setUserAtr, setUserCircleData, setUserLevelUp, setUserObjectSense,
             setUserProfile, setUserStatus, setUserStatusUp, setUserWarehouse);
}

// Unlike readRecords, this keeps one store through all its calls, so a later reader meets what an
// earlier one left, even one that stopped halfway with a Fault. The order of the calls is
// therefore part of what an input does.
void readIntoStores(const Json& json) {
    AppUserData user;
    attempt([&] { user.setUserParam(json); });
    attempt([&] { user.setFarmData(json); });
    attempt([&] { user.setPutInterior(json); });
    attempt([&] { user.setGift(json); });
    attempt([&] { user.setHaveCrop(json, true); });
    attempt([&] { user.setHaveObject(json, true); });
    attempt([&] { user.setHaveAvatar(json, true); });
    attempt([&] { user.setItem(json, true); });

    AppGameData game;
    attempt([&] { game.setConstData(json); });
    // Each category has its own attempt, so one with bad rows does not hide those after it. All of
    // them read into the same game data, after the constants.
    for (const MasterCategory& category : masterCategories()) attempt([&] { category.readRows(game, json, true); });
}

} // namespace

void feed(std::string_view input) {
    const std::optional<Json> json = Json::tryParse(input);
    // Text that is no JSON ends here, before the world is built.
    if (!json) return;
    // The world is built anew for each input and outlives every reader below. Its clock starts
    // from a default time instead of the present, so an input does not depend on when it is run.
    World stage;
    stage.provide<Clock, SteppedClock>(Clock::Time());
    readRecords(*json);
    // A reply keeps its records under keys, and lists of them one level further down.
    if (json->isObject() || json->isArray()) {
        // For {"a": [{"id": 1}, {"id": 2}]} the readers get the object, then the list under "a",
        // then {"id": 1}.
        for (const Json block : *json) {
            readRecords(block);
            // The list's readers have had every row already, so the first one is enough for the
            // readers of a single row. An empty list has no row 0 to take.
            if (block.isArray() && !block.empty()) readRecords(block.at(0));
        }
    }
    // The stores get the whole value only, not its children.
    readIntoStores(*json);
}

} // namespace grelo::fuzz
