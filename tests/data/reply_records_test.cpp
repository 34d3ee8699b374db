/*
 * Feeds server replies to the setters that turn JSON rows into records and checks defaults,
 * conversions and what is left after a bad row. Most setters append to the list they are given,
 * some replace it, and some update a single record in place, so what the target held before a call
 * often decides the result. A list setter and the setter for one record may read the same row
 * differently. A few setters also consult or change the shared game and user state.
 */
#include "data/store_test.h"
#include "engine/base/fault.h"
#include "game/data/records/boards.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/contests.h"
#include "game/data/records/couple.h"
#include "game/data/records/friends.h"
#include "game/data/records/history.h"
#include "game/data/records/quests.h"
#include "game/data/records/rankings.h"
#include "game/data/records/sale_period.h"
#include "game/data/records/users.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using ReplyRecords = StoreTest;

TEST_F(ReplyRecords, ListsAppendAndKeepTheRowsBeforeABadOne) {
    std::vector<CropSellInfo> sold;
    setCropSellInfo(sold, R"([{"id":"42","status":3,"price":2147483648},{"id":null}])"_json);
    // An empty document adds nothing and is no error.
    setCropSellInfo(sold, Json());
    // The num of 2147483648 is one too large for a 32-bit int. Row 7 was already appended and
    // stays, and row 9 is not reached.
    EXPECT_THROW(setCropSellInfo(sold, R"([{"id":7},{"id":8,"num":2147483648},{"id":9}])"_json), Fault);
    EXPECT_THROW(setCropSellInfo(sold, "[5]"_json), Fault);

    // The text "42" is read as a number, and an id of null becomes 0.
    EXPECT_THAT(column(sold, &CropSellInfo::id), ElementsAre(42, 0, 7));
    EXPECT_EQ(sold[0].price, 2147483648);
    // Status 3 gives rank S, and a row without a status gets rank B.
    EXPECT_EQ(sold[0].rank, CropRankEnum::S);
    EXPECT_EQ(sold[1].rank, CropRankEnum::B);
}

TEST_F(ReplyRecords, NestedItemListsAreRead) {
    std::vector<LoginBonusInfo> bonuses;
    setLoginBonusInfo(bonuses,
                      R"([{"next_items":[{"item_kind":4,"item_num":500}],"list":[{"item_id":3,"cond":2}]}])"_json);
    // The reply has no list for this part, which leaves it empty and is no error.
    EXPECT_TRUE(bonuses.at(0).thisItems.empty());
    EXPECT_EQ(bonuses[0].nextItems.at(0).kind, ItemKind::Money);
    EXPECT_EQ(bonuses[0].lists.at(0).cond, 2);

    std::vector<RankingReward> tiers;
    setRankingReward(tiers, R"([{"rank":1,"items":[{"item_id":5},{"item_id":6}]}])"_json);
    EXPECT_THAT(column(tiers.at(0).items, &ItemInfo::id), ElementsAre(5, 6));
}

TEST_F(ReplyRecords, RankingDefaultsDifferFromZeroWhereTheServerMeansNone) {
    std::vector<RankingMascotInfo> mascots;
    setRankingMascotInfo(mascots, R"([{"id":3}])"_json);
    EXPECT_EQ(mascots.at(0).imageVersion, -1);
    EXPECT_EQ(mascots[0].zazazoId, -1);

    std::vector<RankingSpecialInfo> specials;
    // A flag may also come as text, in either case and with spaces around it.
    setRankingSpecialInfo(specials, R"([{"id":1,"reward":true,"entried":" True "},{"id":2,"reward":"false"}])"_json);
    EXPECT_TRUE(specials.at(0).reward);
    EXPECT_TRUE(specials[0].entried);
    EXPECT_FALSE(specials.at(1).reward);
    // A flag is true or false; a number in its place is unreadable, and the rows before it stay.
    for (const char* number : {R"([{"id":3},{"id":4,"reward":1}])", R"([{"id":3},{"id":4,"entried":"0"}])"}) {
        // Emptied for each round, so the size of 1 counts only the good row before the bad one.
        specials.clear();
        EXPECT_THROW(setRankingSpecialInfo(specials, Json::parse(number)), Fault) << number;
        EXPECT_EQ(specials.size(), 1u);
    }
    std::vector<RankingSpecialResultItemInfo> results;
    setRankingSpecialResultItemInfo(results, R"([{"id":1,"end":true},{"id":2}])"_json);
    EXPECT_TRUE(results.at(0).end);
    EXPECT_FALSE(results.at(1).end);
    EXPECT_THROW(setRankingSpecialResultItemInfo(results, R"([{"end":1}])"_json), Fault);

    RankingStandings standings;
    standings.read(RankingRSKind::Special,
                   R"({"ranking":{"name":"x"},"result":[{"rank":1,"score":"5000000000"}]})"_json);
    EXPECT_EQ(standings.special.kind, RankingInfoKind::None);
    // The score is sent as text and is too large for 32 bits.
    EXPECT_EQ(standings.users.at(0).score, 5000000000);
    EXPECT_EQ(standings.users[0].userId, -1);
}

TEST_F(ReplyRecords, TheStandingsHeaderOfTheFamilyChoosesTheRows) {
    RankingStandings standings;
    const Json couples = R"({"ranking":{"unit":1},"result":[{"rank":1,"user_id_0":4}]})"_json;
    standings.read(RankingRSKind::Regular, couples);
    // Unit 1 in the header means that the rows are couples, so the list of players stays empty.
    EXPECT_TRUE(standings.users.empty());
    EXPECT_EQ(standings.couples.at(0).userId0, 4);
    EXPECT_EQ(standings.couples[0].userId1, -1);

    // The special header is still the one of no reply, so its rows are players.
    standings.read(RankingRSKind::Super, R"({"result":[{"rank":2}]})"_json);
    // Each read replaces the rows of the one before, in both lists.
    EXPECT_TRUE(standings.couples.empty());
    EXPECT_EQ(standings.users.size(), 1U);

    // A mascot reply fills neither list, and its unit of 2 does not touch the regular header,
    // which keeps the 1 from the first read.
    standings.read(RankingRSKind::Mascot, R"({"ranking":{"unit":2},"result":[{"rank":1}]})"_json);
    EXPECT_TRUE(standings.users.empty());
    EXPECT_TRUE(standings.couples.empty());
    EXPECT_EQ(standings.regular.unit, 1);
}

TEST_F(ReplyRecords, AnOutfitIsReplacedWholeOrNotAtAll) {
    UserWearAvatar outfit;
    setWearAvatar(outfit, R"({"items":[3,"4"],"series":[9],"hash":77,
        "pattern":[1,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,5,6,7,8]})"_json);
    EXPECT_THAT(outfit.itemIds, ElementsAre(3, 4));
    EXPECT_EQ(outfit.hash, "77");
    // The numbers after the 5 are not taken over.
    EXPECT_EQ(outfit.patternIds.back(), 5);
    // A clone leaves the pattern out, so it is not equal to an outfit that has one.
    EXPECT_EQ(outfit.clone(), (UserWearAvatar{.itemIds = {3, 4}, .hash = "77", .seriesIds = {9}}));

    const UserWearAvatar before = outfit;
    // Items are required. The series in the failed reply must not reach the outfit either.
    EXPECT_THROW(setWearAvatar(outfit, R"({"series":[1]})"_json), Fault);
    EXPECT_EQ(outfit, before);

    setWearAvatar(outfit, R"({"items":[1]})"_json);
    // What the new reply leaves out is reset and not kept from the old outfit: no series, no
    // pattern, and a hash of "0".
    EXPECT_EQ(outfit, (UserWearAvatar{.itemIds = {1}, .hash = "0"}));
}

// Unlike the crop sales above, these lists are taken whole or not at all: the first row is good,
// but the unreadable level of the second keeps it out as well.
TEST_F(ReplyRecords, UserListsGainNothingFromABadReply) {
    const Json rows = R"([{"user_id":1},{"user_id":2,"level":"high"}])"_json;
    std::vector<SimpleUserData> simple;
    std::vector<FriendUser> friends;
    EXPECT_THROW(setSimpleUserData(simple, rows), Fault);
    EXPECT_THROW(setFriendUsers(friends, rows), Fault);
    EXPECT_TRUE(simple.empty());
    EXPECT_TRUE(friends.empty());
}

TEST_F(ReplyRecords, OnlyListedShortUsersCarryTheRequestMark) {
    const Json rows = R"([{"frinedRequest":true,"friend_num":4,"avatar":{"items":[8]}}])"_json;
    std::vector<SimpleUserData> list;
    setSimpleUserData(list, rows);
    EXPECT_TRUE(list.at(0).frinedRequest);
    EXPECT_EQ(list[0].friendStatus.friend_num, 4);
    EXPECT_THAT(list[0].wearAvatar.itemIds, ElementsAre(8));

    // The same row read into a single record clears the mark, even though the row sets it.
    setSimpleUserData(list[0], rows.at(0));
    EXPECT_FALSE(list[0].frinedRequest);
}

TEST_F(ReplyRecords, AContactKeepsWhatOnlyTheFriendRowKnew) {
    std::vector<FriendUser> rows;
    setFriendUsers(rows,
                   R"([{"couple_idx":3,"kstate":7,"new_topic":5,"birth_dt":"1990-05-06"},{},{"birth_public":1}])"_json);
    // A date without a time gets midnight added. A row with no birthday gets 01-01, but with
    // birth_public set the date part stays empty.
    EXPECT_THAT(column(rows, &FriendUser::birthDttm),
                ElementsAre("1990-05-06 00:00:00", "01-01 00:00:00", " 00:00:00"));
    EXPECT_THAT(column(rows, &FriendUser::couple_idx), ElementsAre(3, -1, -1));
    // The row sent 5, but the friend list does not take it over.
    EXPECT_EQ(rows[0].new_topic, 0);

    FriendUser card = rows[0];
    setContactUser(card, R"({"black":"2","present_ticket":4,"interior":{"items":{"ab":{"px":3}}}})"_json);
    EXPECT_TRUE(card.blackListFlag);
    EXPECT_EQ(card.interior.value().at(0).key, "ab");

    // The friend row's couple_idx wins over the 9 sent here, and kstate and the ticket number stay
    // because the reply lacks them. The blacklist flag and the interior, in contrast, are reset
    // when they are missing.
    setContactUser(card, R"({"couple_idx":9})"_json);
    EXPECT_EQ(card.couple_idx, 3);
    EXPECT_EQ(card.kstate, MarriageStatus::MarrigeSeriously);
    EXPECT_EQ(card.presentTicketNum, 4);
    EXPECT_FALSE(card.blackListFlag);
    EXPECT_FALSE(card.interior);
}

TEST_F(ReplyRecords, TheFirstRecordOfAUserWinsInATable) {
    const Json rows = R"([{"user_id":7,"name":"a","blacklist":1},{"user_id":7,"name":"b","blacklist":-1}])"_json;
    std::vector<OtherUserData> list;
    setOtherUserData(list, rows);
    // Only the 1 counts as listed; -1 does not. The list keeps both rows of user 7.
    EXPECT_THAT(column(list, &OtherUserData::isRegisteredBlacklist), ElementsAre(true, false));

    std::map<int, OtherUserData> table;
    setOtherUserData(table, rows);
    // Rows may also come as an object. Its keys x and y are ignored and user_id becomes the key,
    // and user 7 keeps the name from the earlier call.
    setOtherUserData(table, R"({"x":{"user_id":7,"name":"c"},"y":{"user_id":8,"name":"d"}})"_json);
    EXPECT_EQ(table.at(7).name, "a");
    EXPECT_EQ(table.at(8).name, "d");
}

TEST_F(ReplyRecords, PostsAreCutToOneShortLine) {
    std::vector<BoardTopicReplyInfo> replies;
    setBoardTopicReplyInfo(replies, R"([{"text":"早\n安\r你好嗎","create_dttm":"2024-03-05 07:08:09"},{}])"_json, 4);
    // The line feed is removed before the limit of 4 is applied, while the carriage return stays
    // and counts. The limit counts characters, not bytes.
    EXPECT_EQ(replies.at(0).text, "早安\r你");
    EXPECT_THAT(column(replies, &BoardTopicReplyInfo::time), ElementsAre("03/05 07:08", "01/01 01:01"));

    std::vector<BoardTopicListInfo> topics;
    setBoardLog(topics, Json::parse(R"([{"text":")" + std::string(40, 'x') + R"("}])"));
    EXPECT_EQ(topics.at(0).text, std::string(32, 'x'));
    EXPECT_THROW(setBoardLog(topics, R"([{"create_dttm":"soon"}])"_json), Fault);
}

TEST_F(ReplyRecords, CoupleTimesAreRewrittenForDisplay) {
    const Json rows = R"([{"dttm":"2021-03-04 05:06:07","create_dttm":"2021-03-04 05:06:07"},{}])"_json;
    std::vector<CoupleChatLog> chat;
    std::vector<CoupleHistory> history;
    setCoupleChatLog(chat, rows);
    setCoupleHistory(history, rows);
    // The chat keeps the seconds and the history drops them. A missing time is shown as the start
    // of 1970.
    EXPECT_THAT(column(chat, &CoupleChatLog::createDttm), ElementsAre("2021/03/04 05:06:07", "1970/01/01 00:00:00"));
    EXPECT_THAT(column(history, &CoupleHistory::dttm), ElementsAre("2021/03/04 05:06", "1970/01/01 00:00"));
}

TEST_F(ReplyRecords, AReviewNoticeHasNoLinkUnlessItIsListed) {
    const Json rows = R"([{"review":1,"link":9,"link_param":"12"},{"link":17,"link_param":"faq"}])"_json;
    std::vector<NoticeInfo> listed;
    setNoticeInfo(listed, rows);
    // The parameter "12" is stored as a number with an empty text. "faq" is not a number, so it is
    // stored as text beside a -1.
    EXPECT_THAT(column(listed, &NoticeInfo::linkParam), ElementsAre(12, -1));
    EXPECT_THAT(column(listed, &NoticeInfo::linkParamStr), ElementsAre("", "faq"));
    EXPECT_EQ(listed[0].review, 0);

    NoticeInfo& opened = listed[0];
    // Opening the notice reads the same row into the listed record: the review mark is now kept,
    // and it removes the link and its parameter.
    setNoticeInfo(opened, rows.at(0));
    EXPECT_EQ(opened.review, 1);
    EXPECT_EQ(opened.link, LinkKind::None);
    EXPECT_EQ(opened.linkParam, -1);
}

TEST_F(ReplyRecords, TheQuestJustFinishedIsLeftOut) {
    const Json rows =
        R"([{"id":11,"start_popup":0,"expiry_dttm":"e","finish_dttm":"f","task":[{"req_num":3}]},{"id":12},{}])"_json;
    std::vector<QuestInfo> open;
    setQuestInfo(open, rows, 12);
    setQuestInfo(open, rows);
    // The first call leaves out quest 12, the second takes every row. A row without an id becomes
    // -1 and is kept both times.
    EXPECT_THAT(column(open, &QuestInfo::id), ElementsAre(11, -1, 11, 12, -1));
    // The list setter sets the popup to 1 although the row says 0; only the setter for a single
    // quest takes the sent value.
    EXPECT_EQ(open[0].start_popup, 1);
    EXPECT_EQ(open[0].dttm, "e");
    EXPECT_EQ(open[0].questTaskList.at(0).reqNum, 3);

    setQuestInfo(open[0], rows.at(0));
    EXPECT_EQ(open[0].start_popup, 0);

    std::vector<QuestInfo> finished;
    setFinishQuestInfo(finished, rows);
    // An open quest shows its expiry time, a finished one the time it was finished.
    EXPECT_EQ(finished.at(0).dttm, "f");
}

TEST_F(ReplyRecords, GoodsBorrowMissingTextsAndAreNewUntilTheirTime) {
    game().m_appCrop = {{.id = 3, .name = "carrot", .explanation = "orange"}};
    std::vector<ShopProduct> goods;
    setShopProduct(goods, R"([{"item_id":3,"text":"own","new_dttm":"2024-03-05 12:00:01"},
                              {"item_id":3,"item_kind":4,"new_dttm":"2024-03-05 12:00:00"}])"_json);
    // Without an item_kind the goods count as a crop and borrow the name of crop 3. With kind 4
    // the same id is not looked up among the crops.
    EXPECT_THAT(column(goods, &ShopProduct::name), ElementsAre("carrot", ""));
    EXPECT_THAT(column(goods, &ShopProduct::text), ElementsAre("own", ""));
    // A time one second ahead is kept, while one equal to the current time is already past and
    // becomes empty.
    EXPECT_THAT(column(goods, &ShopProduct::newDttm), ElementsAre("2024-03-05 12:00:01", ""));
}

TEST_F(ReplyRecords, ADailyPackMayBeListedOnlyOnce) {
    std::map<int, DailyPack> packs;
    // The second pack with id 1 is an error and not an update, so the gold of the first stays 5.
    EXPECT_THROW(setDailyPack(packs, R"([{"id":1,"gold":5},{"id":1,"gold":6}])"_json), Fault);
    EXPECT_EQ(packs.at(1).gold, 5);
}

TEST_F(ReplyRecords, SweepstakesResultsReplaceTheEarlierOnes) {
    std::vector<ResultSweepstakes> results(3);
    setResultSweepstakes(results, R"([{"num":3,"item_num":5},{"num":3}])"_json);
    // The three old results are gone. The total is num times item_num, 3 * 5 = 15, and a missing
    // item_num makes it 0.
    EXPECT_THAT(column(results, &ResultSweepstakes::total_item_num), ElementsAre(15, 0));
}

TEST_F(ReplyRecords, OnlyAWholeSaleIsTakenAndItsPeriodIsAsShortAsItCanBe) {
    std::optional<SaleInfo> sale;
    setShopSaleInfo(sale, R"({"group_id":1,"st_dttm":"2024-03-05 00:00:00"})"_json);
    setShopSaleInfo(sale, R"({"st_dttm":"2024-03-05 00:00:00","ed_dttm":"2024-04-01 00:00:00"})"_json);
    // The first reply has no end and the second no group, so neither makes a sale.
    EXPECT_FALSE(sale);

    setShopSaleInfo(sale, R"({"group_id":1,"st_dttm":"2024-03-05 00:00:00","ed_dttm":"2024-04-01 00:00:00"})"_json);
    for (SaleInfo info : {sale.value(), SaleInfo{.wording = &userSaleWording}}) {
        // With true the call sets the start, with false the end. The loop works on copies, so the
        // sale itself does not change.
        info.setDttm("2024-03-05 00:00:00", true);
        // Only month and day are compared: the last end lies a year later but on the same 3/5, so
        // the period shrinks to a single day.
        for (const auto& [end, period] : {std::pair{"2024-04-01 00:00:00", "3/5～4/1"},
                                          {"2024-03-09 00:00:00", "3/5～3/9"},
                                          {"2025-03-05 23:00:00", "3/5限定"}}) {
            info.setDttm(end, false);
            EXPECT_EQ(info.getPeriod(), period);
        }
    }
}

TEST_F(ReplyRecords, AGachaReadsOnlyTheOptionsOfItsType) {
    std::vector<GachaInfo> gachas;
    setGachaInfo(gachas, R"([
        {"type":0,"ticket_num":2,"products":[{"id":4,"price":30,"confirm_increase_id":9}],"step_datas":[{}],
         "outfit":[5,6],"outfit_pattern":[1,2],"share_flg":-1,"share_img_path":"x"},
        {"type":1,"ticket_num":2,"products":[{}],"max_step_data":{"max_step":3},"share_img_path":"y","step_datas":[
            {"step":1,"sub_id":0,"font_img_id":5},{"step":1,"sub_id":2,"font_img_id":7},
            {"step":2,"sub_id":0,"font_img_id":9,"top_img_id":10},{"step":1,"sub_id":2,"font_img_id":11}]}])"_json);
    // Type 0 reads the ticket number and the products but no steps; type 1 reads the steps and
    // ignores the other two.
    EXPECT_THAT(column(gachas, &GachaInfo::ticketNum), ElementsAre(2, 0));
    EXPECT_THAT(column(gachas, &GachaInfo::shareImgPath), ElementsAre("", "y"));
    // The 9 comes from the entry for step 2, not from the last entry, which is for step 1 again.
    EXPECT_THAT(column(gachas, &GachaInfo::fontImgId), ElementsAre(-1, 9));
    EXPECT_THAT(column(gachas, &GachaInfo::max_step), ElementsAre(0, 3));
    EXPECT_EQ(gachas[0].productList.at(0).price, 30);
    EXPECT_TRUE(gachas[0].productList[0].isIncreaseConfirm);
    EXPECT_EQ(gachas[0].outfit, (UserWearAvatar{.itemIds = {5, 6}, .patternIds = {1, 2}}));
    EXPECT_TRUE(gachas[0].stepDataList.empty());
    EXPECT_TRUE(gachas[1].productList.empty());

    std::vector<GachaPrizeInfo> prizes(1);
    setGachaPrizeInfo(prizes, R"([{"rate":"0.50"},{}])"_json);
    // The first 0 is the prize that was there before. Numbering starts at 0 with the reply and not
    // at the length of the list.
    EXPECT_THAT(column(prizes, &GachaPrizeInfo::no), ElementsAre(0, 0, 1));
    // The rate stays text, so its last zero is not lost.
    EXPECT_EQ(prizes[1].rate, "0.50");
}

TEST_F(ReplyRecords, ASpendingIsAttachedByItsType) {
    std::vector<ConsumeLogInfo> log;
    setConsumeLog(log, R"([{"info":{"step":2},"type":21},{"type":10,"info":[]},{"type":30,"info":{"id":1}}])"_json);
    // Type 21 makes the info a gacha step.
    EXPECT_EQ(log.at(0).gachaStepData.value().step, 2);
    EXPECT_FALSE(log.at(1).shopProductInfo);
    // The info of type 30 is present but is attached nowhere.
    EXPECT_FALSE(log.at(2).shopProductInfo || log[2].gachaProductInfo || log[2].gachaStepData || log[2].sweepInfo);

    const Json rows = R"([{"user_id":1,"sender_user_id":2,"create_dttm":"c","receive_dttm":"r"}])"_json;
    std::vector<PresentInfo> presents;
    setReceivedPresent(presents, rows);
    setPresented(presents, rows);
    // One row gives two views: a received present names the sender and the time of receipt, a sent
    // one names the receiver and the time of creation.
    EXPECT_THAT(column(presents, &PresentInfo::userId), ElementsAre(2, 1));
    EXPECT_THAT(column(presents, &PresentInfo::dttm), ElementsAre("r", "c"));
}

TEST_F(ReplyRecords, FriendshipsGoToTheFirstMatchingEntrant) {
    std::vector<ZazazoEntryUserInfo> entrants;
    setZazazoEntryUserInfo(entrants, R"([{"user_id":1,"entry":0},{"user_id":1},{"user_id":2,"friendship":8},{}])"_json);
    setZazazoEntryUserFriendshipInfo(
        entrants, R"([{"user_id":1,"friendship":5},{"user_id":2},{"user_id":3,"friendship":6},{"friendship":7}])"_json);
    // User 1 is listed twice and only the first entry gets the 5. User 3 is not an entrant and is
    // not added, and a row without a user_id does not match the entrant that has none.
    EXPECT_THAT(column(entrants, &ZazazoEntryUserInfo::friendship), ElementsAre(5, 0, 0, 0));
    EXPECT_THAT(column(entrants, &ZazazoEntryUserInfo::entry), ElementsAre(false, true, true, true));

    InteriorContestInfo contest{{.day_ticket = 3}, {.score = 50}};
    setInteriorContestInfo(contest, R"({"id":4})"_json);
    // A missing ticket count becomes 10 and does not keep the 3, while the yell info, which this
    // call does not read, stays.
    EXPECT_EQ(contest.day_ticket, 10);
    EXPECT_EQ(contest.seriousYellInfo.score, 50);
}

TEST_F(ReplyRecords, AMarriageLevelUpReachesThePlayersStatus) {
    // Refers to the live user record, so it shows what the calls below change there.
    const UserStatus& player = user().m_user;
    setKLevelUpInfo(game().m_klevelInfo, R"({"klevel":5,"kblevel":4})"_json);
    EXPECT_EQ(std::pair(player.beforeMarriyLevel, player.marriyLevel), std::pair(4, 5));
    setKLevelUpInfo(game().m_klevelInfo, R"({"add_friend_pow":1})"_json);
    // A reply without levels leaves the level at 5 and moves the earlier level up to it, so the
    // pair no longer shows a rise. The record itself takes the missing level as 0.
    EXPECT_EQ(std::pair(player.beforeMarriyLevel, player.marriyLevel), std::pair(5, 5));
    EXPECT_EQ(game().m_klevelInfo.klevel, 0);
}

TEST_F(ReplyRecords, TheAnniversaryAnimatesWhenItsDaysChange) {
    // One object goes through all three rounds: the first 30 is a change, the same 30 again is
    // not, and an empty block keeps the days and does not animate.
    WeddingAnniversary anniversary;
    for (const auto& [block, animates] :
         {std::pair{R"({"next_days":30})", true}, {R"({"next_days":30})", false}, {"{}", false}}) {
        setWeddingAnniversary(anniversary, Json::parse(block));
        EXPECT_EQ(anniversary.animation_flag, animates) << block;
        EXPECT_EQ(anniversary.days, 30);
    }
}

} // namespace
} // namespace grelo
