/*
 * Runs the reply readers over small literal JSON inputs and compares what they leave behind with
 * literal results. In the first two tests a table row holds a lambda that builds its own records,
 * calls one or more readers and flattens the interesting fields into one text. The third test
 * counts instead how many records survive a failing row, then shows which loose spellings still
 * read. Two templates turn a list reader into such a probe, so a new case is mostly one more table
 * row.
 */
#include <fmt/format.h>

#include <functional>

#include "data/store_test.h"
#include "game/data/records/boards.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/contests.h"
#include "game/data/records/couple.h"
#include "game/data/records/events.h"
#include "game/data/records/farm.h"
#include "game/data/records/friends.h"
#include "game/data/records/history.h"
#include "game/data/records/marriage.h"
#include "game/data/records/notices.h"
#include "game/data/records/quests.h"
#include "game/data/records/rankings.h"
#include "game/data/records/users.h"

// The rules that every reply reader shares, each held over a table of readers: what a missing key gives, what a
// record reader keeps of the record it fills, and what a value of the wrong kind does.

namespace grelo {
namespace {

using ReplyRules = StoreTest;

// The return type follows the argument: an enumeration becomes an int, for which fmt has a
// formatter, and other values come back as a copy of their own type.
template <class V>
auto printable(const V& value) {
    // The branch must be chosen at compile time. With a plain if, the cast to int would also have
    // to compile for text, and the two returns would disagree on the type.
    if constexpr (std::is_enum_v<V>) {
        return static_cast<int>(value);
    } else {
        return value;
    }
}

/// The values joined by blanks, enumerations as their numbers.
std::string joined(const auto&... values) {
    // The fold below runs from left to right, so fields appear in argument order. The blank
    // depends on the text so far being empty, not on the position: 0, an empty name and 0 give
    // "0", then "0 ", then "0  0" with two blanks.
    std::string text;
    ((text += (text.empty() ? "" : " ") + fmt::format("{}", printable(values))), ...);
    return text;
}

/// The one record that a list reader makes of a row without keys.
template <class Record, class Reader>
Record readEmptyRow(Reader reader) {
    // Record cannot be deduced from the reader, so callers name it, while Reader is deduced. An
    // overloaded reader has to be cast to one signature first.
    std::vector<Record> list;
    reader(list, "[{}]"_json);
    // Throws if the reader added no record, which fails the test instead of reading past the end.
    return list.at(0);
}

/// Reads the rows, which must fail, and counts the records that the list has gained.
template <class Record, class Reader>
std::function<std::size_t(const Json&)> keptBy(Reader reader) {
    // The reader is captured by copy because the returned function outlives this call.
    return [reader](const Json& rows) {
        std::vector<Record> list;
        // An ASSERT would not compile here, since it returns without a value from a lambda that
        // must give a count. With EXPECT the count is still returned after a failure.
        EXPECT_THROW(reader(list, rows), Fault) << rows.dump();
        return list.size();
    };
}

// The reader text is only a label for the failure message. The std::function lets lambdas of
// different types stand in one array.
struct Case {
    const char* reader;
    std::function<std::string()> read;
    const char* expected;
};

// Expected texts are read by position, in the order that the lambda passes its fields. A full date
// holds a blank itself and so takes up two words.
TEST_F(ReplyRules, KeysThatARowLacksTakeTheirDefaults) {
    // Only the fields whose default is not the plain 0, false or empty text, and a few that others get wrong.
    const Case cases[] = {
        {"setItemInfo", [] { return joined(readEmptyRow<ItemInfo>(setItemInfo).kind); }, "0"},
        {"setEventInfo",
         [] {
             const auto e = readEmptyRow<EventInfo>(setEventInfo);
             return joined(e.kind, e.stDttm, e.edDttm);
         },
         "10000 1970-01-01 00:00:00 1970-01-01 00:00:00"},
        {"setSimpleUserData",
         [] {
             // The cast picks the overload that fills a list; the bare name would leave the
             // template nothing to deduce from.
             const auto u = readEmptyRow<SimpleUserData>(
                 static_cast<void (*)(std::vector<SimpleUserData>&, const Json&)>(setSimpleUserData));
             return joined(u.kstate, u.fstate, u.coupleIdx, u.frinedRequest);
         },
         "2 -1 0 false"},
        {"setFriendUsers",
         [] {
             // Similar fields fall back differently than in the case above: the couple index is -1
             // instead of 0, and fstate is 0 instead of -1. The two readers therefore cannot share
             // one set of defaults.
             const auto u = readEmptyRow<FriendUser>(setFriendUsers);
             return joined(u.couple_idx, u.kstate, u.present_dttm, u.divorce_dttm, u.birthDttm, u.fstate);
         },
         "-1 2 1970-01-01 00:00:00 1970-01-01 00:00:00 01-01 00:00:00 0"},
        {"setFriendWedding",
         [] {
             // This reader fills a single record, so it gets an empty object instead of a list
             // with an empty row.
             FriendWedding w;
             setFriendWedding(w, "{}"_json);
             return joined(w.couple_idx, w.part_0, w.part_1);
         },
         "-1 -1 -1"},
        {"setBoardLog", [] { return readEmptyRow<BoardTopicListInfo>(setBoardLog).time; }, "01/01 01:01"},
        {"setBillingData",
         [] {
             const auto b = readEmptyRow<BillingItem>(setBillingData);
             return joined(b.imageVersion, b.buyable, b.id);
         },
         "-1 -1 -1"},
        {"setDailyPack",
         [] {
             // These readers fill maps. A row without an id lands under the key -1, and at(-1)
             // throws if it is stored anywhere else.
             std::map<int, DailyPack> packs;
             std::map<int, UserDailyPack> bought;
             setDailyPack(packs, "[{}]"_json);
             setUserDailyPack(bought, "[{}]"_json);
             return joined(packs.at(-1).id, bought.at(-1).id);
         },
         "-1 -1"},
        {"setResultSweepstakes", [] { return joined(readEmptyRow<ResultSweepstakes>(setResultSweepstakes).id); }, "-1"},
        {"setCropHarvstInfo, setCropSellInfo",
         [] {
             return joined(readEmptyRow<CropHarvstInfo>(setCropHarvstInfo).rank,
                           readEmptyRow<CropSellInfo>(setCropSellInfo).rank);
         },
         "1 1"},
        {"setNoticeInfo, setBannerInfo",
         [] {
             NoticeInfo body;
             setNoticeInfo(body, "{}"_json);
             return joined(body.linkParam, body.link, readEmptyRow<BannerInfo>(setBannerInfo).linkParam);
         },
         "-1 0 -1"},
        {"setUserHistory, setReceivedPresent, setPresented, setConsumeLog",
         [] {
             const auto h = readEmptyRow<UserHistory>(setUserHistory);
             const auto r = readEmptyRow<PresentInfo>(setReceivedPresent);
             const auto s = readEmptyRow<PresentInfo>(setPresented);
             const auto c = readEmptyRow<ConsumeLogInfo>(setConsumeLog);
             // The four dates are folded into one truth value, which keeps the text short but does
             // not tell which reader's date was wrong.
             return joined(h.sendUserId, r.userId, s.userId, c.userId,
                           h.dttm == epochDttm && r.dttm == epochDttm && s.dttm == epochDttm && c.dttm == epochDttm);
         },
         "-1 -1 -1 -1 true"},
        {"setCoupleChatUserData, setUserListItem",
         [] {
             const auto m = readEmptyRow<CoupleChatUserData>(setCoupleChatUserData);
             return joined(m.part, m.stayDttm, m.updateDttm, readEmptyRow<UserListItem>(setUserListItem).part);
         },
         "-1 1970-01-01 00:00:00 1970-01-01 00:00:00 -1"},
        {"setGachaInfo",
         [] {
             const auto g = readEmptyRow<GachaInfo>(setGachaInfo);
             return joined(g.interiorSampleId, g.imageVersion, g.outfit_id, g.fontImgId, g.topImgId);
         },
         "-1 -1 -1 -1 -1"},
        {"setGachaProductInfo, setGachaStepData",
         [] {
             const auto p = readEmptyRow<GachaProductInfo>(
                 static_cast<void (*)(std::vector<GachaProductInfo>&, const Json&)>(setGachaProductInfo));
             const auto s = readEmptyRow<GachaStepData>(
                 static_cast<void (*)(std::vector<GachaStepData>&, const Json&)>(setGachaStepData));
             return joined(p.multiGachaNextExeCnt, s.multiGachaNextExeCnt, s.fontImgId, s.topImgId);
         },
         "1 1 -1 -1"},
        {"setGachaLogInfo, setGachaResultInfo",
         [] {
             // The same field has two defaults: a log row without a kind gives 2, a result row
             // gives 0.
             return joined(readEmptyRow<GachaLogInfo>(setGachaLogInfo).itemKind,
                           readEmptyRow<GachaResultInfo>(setGachaResultInfo).itemKind);
         },
         "2 0"},
        {"setGachaPrizeInfo, setGachaRarityInfo",
         [] {
             return joined(readEmptyRow<GachaPrizeInfo>(setGachaPrizeInfo).rate,
                           readEmptyRow<GachaRarityInfo>(setGachaRarityInfo).rate);
         },
         "0 0"},
        {"setFarmOwner, setQuestInfo",
         [] {
             // This reader takes a third argument, so a lambda brings it into the two-argument
             // shape that readEmptyRow calls.
             const auto q = readEmptyRow<QuestInfo>([](auto& list, const Json& rows) { setQuestInfo(list, rows, -1); });
             return joined(readEmptyRow<FarmOwnerUser>(setFarmOwner).part, q.id, q.start_popup, q.linkParam);
         },
         "-1 -1 1 -1"},
        {"ranking lists",
         [] {
             const auto r = readEmptyRow<RankingRegularInfo>(setRankingRegularInfo);
             const auto s = readEmptyRow<RankingSpecialInfo>(setRankingSpecialInfo);
             const auto m = readEmptyRow<RankingMascotInfo>(setRankingMascotInfo);
             return joined(r.imageVersion, r.entried, s.kind, s.imageVersion, s.zazazoId, m.imageVersion, m.zazazoId);
         },
         "-1 false 0 -1 -1 -1 -1"},
        {"ranking standings",
         [] {
             // The header's kind falls back to 1, while the kind of a RankingSpecialInfo row in
             // the case above falls back to 0.
             RankingSpecialData header;
             setRankingSpecialData(header, "{}"_json);
             const auto c = readEmptyRow<RankingCoupleResult>(setRankingCoupleResult);
             return joined(header.kind, header.zazazoId, readEmptyRow<RankingUserResult>(setRankingUserResult).userId,
                           c.userId0, c.userId1);
         },
         "1 -1 -1 -1 -1"},
        {"contest readers",
         [] {
             const auto e = readEmptyRow<ZazazoEntryUserInfo>(setZazazoEntryUserInfo);
             const auto c = readEmptyRow<ZazazoEntryCoupleInfo>(setZazazoEntryCoupleInfo);
             FarmContestInfo farm;
             setFarmContestInfo(farm, "{}"_json);
             return joined(e.entry, e.part, c.coupleIdx, c.score, c.limit, farm.day_ticket);
         },
         "true -1 -1 -1 -1 10"},
        {"setTelopInfo, setProposeInfo",
         [] {
             ProposeInfo proposal;
             setProposeInfo(proposal, "{}"_json);
             return joined(readEmptyRow<TelopInfo>(setTelopInfo).num, proposal.proposalExpiry);
         },
         "-1 1970-01-01 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.reader;
}

// The first block sets values that differ from the defaults wherever a reset is to be shown, so a
// leftover cannot pass for one.
TEST_F(ReplyRules, RecordReadersStartAfreshUnlessTheyKeep) {
    // Each record first holds what a full block gave it, then reads a block without keys.
    const Case cases[] = {
        {"setTyphoonInfo resets",
         [] {
             TyphoonInfo typhoon;
             setTyphoonInfo(typhoon, R"({"num":1,"guard":2,"result":3,"use":4})"_json);
             setTyphoonInfo(typhoon, R"({"num":5})"_json);
             return joined(typhoon.num, typhoon.guard, typhoon.result, typhoon.use);
         },
         "5 0 0 0"},
        {"setFriendStatus resets",
         [] {
             FriendStatus status;
             setFriendStatus(status, R"({"friend_num":3,"couple_idx":4})"_json);
             setFriendStatus(status, "{}"_json);
             return joined(status.friend_num, status.couple_idx);
         },
         "0 0"},
        {"setComebackBonusInfo replaces",
         [] {
             ComebackBonusInfo bonus;
             setComebackBonusInfo(bonus, R"({"id":3,"name":"x","notice_id":4})"_json);
             // A null name reads like a missing one and replaces "x" with empty text, hence the
             // two blanks in the expected text.
             setComebackBonusInfo(bonus, R"({"name":null})"_json);
             return joined(bonus.id, bonus.name, bonus.notice_id);
         },
         "0  0"},
        {"setRankingSpecialData resets",
         [] {
             RankingSpecialData header;
             // The kind is 0 here because the default is 1: reading 1 afterwards shows that the
             // field was reset and not merely left alone.
             setRankingSpecialData(header, R"({"kind":0,"zazazo_id":3,"unit":1})"_json);
             setRankingSpecialData(header, "{}"_json);
             return joined(header.kind, header.zazazoId, header.unit);
         },
         "1 -1 0"},
        {"setQuestInfo resets",
         [] {
             QuestInfo quest;
             setQuestInfo(quest, R"({"id":3,"start_popup":0,"link_param":"faq"})"_json);
             setQuestInfo(quest, "{}"_json);
             return joined(quest.id, quest.start_popup, quest.linkParamStr);
         },
         "-1 1 "},
        {"setSweepstakesInfo keeps",
         [] {
             SweepInfo sweep;
             setSweepstakesInfo(sweep, R"({"id":3,"apply_num":4})"_json);
             // Only apply_num is named, so it moves from 4 to 5 while the id stays 3. A resetting
             // reader would have lost the id.
             setSweepstakesInfo(sweep, R"({"apply_num":5})"_json);
             return joined(sweep.id, sweep.apply_num);
         },
         "3 5"},
        {"setBoardTopicInfo keeps the writer's name",
         [] {
             // The name is set by the caller and must survive both reads, although idx goes from 3
             // back to 0. Both blocks carry create_dttm, so a block without it is not covered
             // here.
             BoardTopicInfo topic{.name = "Ann"};
             setBoardTopicInfo(topic, R"({"idx":3,"create_dttm":"2024-03-05 07:08:09"})"_json);
             setBoardTopicInfo(topic, R"({"create_dttm":"2024-03-05 07:08:09"})"_json);
             return joined(topic.name, topic.idx);
         },
         "Ann 0"},
        {"setSeriousYellInfo keeps the chosen row",
         [] {
             // The id comes from the caller, not from the block. The reader may put score and
             // price back to 0 but must leave the id at 2.
             SeriousYellInfo yell{.id = 2};
             setSeriousYellInfo(yell, R"({"score":3,"price":4})"_json);
             setSeriousYellInfo(yell, "{}"_json);
             return joined(yell.id, yell.score, yell.price);
         },
         "2 0 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.reader;
}

TEST_F(ReplyRules, AValueOfTheWrongKindStopsTheReaderAndKeepsTheRowsBefore) {
    struct Bad {
        const char* row; ///< Follows a good row.
        std::function<std::size_t(const Json&)> read;
        // Records in the list after the failure: 1 if the good row stays, 0 if the reader adds its
        // rows all together or not at all.
        std::size_t kept;
    };
    const auto items = keptBy<ItemInfo>(setItemInfo);
    // This record stands for the wide numbers: its score holds more than 32 bits, so its limit is
    // tested separately from that of item_num.
    const auto ranked = keptBy<RankingUserResult>(setRankingUserResult);
    const auto others =
        keptBy<OtherUserData>(static_cast<void (*)(std::vector<OtherUserData>&, const Json&)>(setOtherUserData));
    const auto history = keptBy<CoupleHistory>(setCoupleHistory);
    // A short user list takes all of its rows or none.
    const auto shortUsers =
        keptBy<SimpleUserData>(static_cast<void (*)(std::vector<SimpleUserData>&, const Json&)>(setSimpleUserData));
    // The two large numbers each lie one past a limit: 2147483648 is 2^31, too big for a signed
    // 32-bit field, and 9223372036854775808 is 2^63, too big for a signed 64-bit one.
    const Bad cases[] = {
        {R"({"item_num":"many"})", items, 1},
        {R"({"item_num":1.5})", items, 1},
        {R"({"item_num":2147483648})", items, 1},
        {R"({"item_num":{"n":1}})", items, 1},
        {R"({"item_kind":"crop"})", items, 1},
        {"5", items, 1},
        {R"({"score":9223372036854775808})", ranked, 1},
        {R"({"blacklist":"yes"})", others, 1},
        {R"({"dttm":"soon"})", history, 1},
        {R"({"frinedRequest":1})", shortUsers, 0},
        {R"({"frinedRequest":"yes"})", shortUsers, 0},
    };
    // Doubled braces print as single ones, so the row 5 becomes "[{},5]": an empty row, which
    // reads, followed by the bad one.
    for (const Bad& c : cases) EXPECT_EQ(c.read(Json::parse(fmt::format("[{{}},{}]", c.row))), c.kept) << c.row;

    // What reads: a number as text or a text of digits, blanks and one sign around it, and a truth value in any case.
    std::vector<SimpleUserData> users;
    // Blanks and a plus sign around digits are accepted, so " +42 " gives 42, and " TRUE " gives
    // true. The table above shows that the number 1 and the text "yes" are refused as truth
    // values.
    setSimpleUserData(users, R"([{"user_id":" +42 ","level":"7","frinedRequest":" TRUE "}])"_json);
    EXPECT_EQ(joined(users.at(0).userId, users[0].level, users[0].frinedRequest), "42 7 true");
    std::vector<RankingUserResult> scores;
    // The number that item_num refused fits the wider score. A null user_id takes the default -1,
    // just as a missing key does.
    setRankingUserResult(scores, R"([{"score":2147483648,"user_id":null}])"_json);
    EXPECT_EQ(joined(scores.at(0).score, scores[0].userId), "2147483648 -1");
}

} // namespace
} // namespace grelo
