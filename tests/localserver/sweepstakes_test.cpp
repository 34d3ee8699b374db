/*
 * Buys sweepstakes entries with server commands and checks them through what other commands then
 * report: balances, the entry count, the spending log, draw results and presents. Every test
 * starts as the farmer, and the draw is reached by moving the clock on.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Sweepstakes : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }

    Json listed(int id) { return rowWith(ok("sweep.list").at("list"), "id", id); }
    int apply(int id, int num) {
        return code("sweep.apply", {{"id", std::to_string(id)}, {"num", std::to_string(num)}});
    }
};

TEST_F(Sweepstakes, AnEntryIsChargedCountedAndLogged) {
    const std::int64_t money = status().at("money");
    const Json before = listed(1);
    ASSERT_FALSE(before.is_null());
    EXPECT_EQ(before["apply_num"], 0);
    // 19 characters is the length of "yyyy-MM-dd HH:mm:ss".
    EXPECT_EQ(before["ed_dttm"].get<std::string>().size(), 19u);

    EXPECT_EQ(apply(1, 3), 0);
    EXPECT_EQ(status().at("money"), money - 3 * before["apply_prize"].get<std::int64_t>());
    EXPECT_EQ(listed(1)["apply_num"], 3);
    const Json log = ok("user.get_consume_log").at("consum_log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0]["type"], 130);
    EXPECT_EQ(log[0]["amount"], 3 * before["apply_prize"].get<int>());
}

TEST_F(Sweepstakes, RefusedEntriesChangeNothing) {
    set("give money 100000");
    set("give gold 1000");
    // These five entries use up sweepstake 3, so one more below is refused with 2.
    EXPECT_EQ(apply(3, 5), 0);
    const Json status0 = status();
    // The count must lie in 1 to 10 for each call: 0 and 11 both give 3.
    for (const auto& [id, num, expected] : {std::tuple{99, 1, 1}, {3, 1, 2}, {1, 0, 3}, {1, 11, 3}}) {
        EXPECT_EQ(apply(id, num), expected) << id << " " << num;
    }
    EXPECT_EQ(status()["money"], status0["money"]);
    EXPECT_EQ(listed(3)["apply_num"], 5);

    // A newcomer holds 30 gold and 700 in money: ten entries cost 50 gold or 3,000.
    play("new");
    // Too little gold answers 5, too little money 4.
    EXPECT_EQ(apply(2, 10), 5);
    EXPECT_EQ(apply(1, 10), 4);
    EXPECT_EQ(status()["gold"], 30);
}

TEST_F(Sweepstakes, TheDrawAtTheRoundsEndSendsEveryEntryItsPrize) {
    set("give money 100000");
    EXPECT_EQ(apply(1, 10), 0);
    EXPECT_EQ(apply(1, 10), 0);
    // Read before the wait, since afterwards the list shows the new round.
    const Json sweep = listed(1);
    wait(3 * 24 * 3600 + 60);

    const Json results = ok("user.mypage2").at("sweep_confirm_result");
    ASSERT_FALSE(results.empty());
    std::int64_t entries = 0;
    for (const Json& result : results) {
        // One result can stand for several entries, so the sum of `num` must be 10 + 10 = 20, not
        // the number of rows.
        entries += result.at("num").get<std::int64_t>();
        EXPECT_EQ(result["item_kind"], result["won"] == 1 ? sweep["win_item_kind"] : sweep["lose_item_kind"]);
    }
    EXPECT_EQ(entries, 20);
    EXPECT_FALSE(ok("user.mypage2").contains("sweep_confirm_result")) << "told once";
    EXPECT_EQ(listed(1)["apply_num"], 0) << "a new round";
    // At least, as the box may hold other presents too.
    EXPECT_GE(ok("present.list", {{"gift", "0"}}).at("list").size(), results.size());
}

} // namespace
} // namespace grelo::server
