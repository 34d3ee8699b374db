/*
 * Plays the serial-code commands through a test device and checks the result codes, the receipts
 * left and the lock after wrong entries. Set-up runs before each test, but inside one test the
 * entries build on each other: a spent code or a wrong try changes what the next line should
 * answer.
 */
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

class Campaigns : public ServerTest {
protected:
    void SetUp() override { play("farmer"); }

    // Asks the server for the list anew at each call, so it shows what the last entry left behind.
    Json campaign(int id) { return rowWith(ok("serial.list").at("list"), "id", id); }
    Json enter(int id, const std::string& code) {
        return device.send("serial.input", {{"id", std::to_string(id)}, {"code", code}});
    }
};

TEST_F(Campaigns, TheRoomOffersEntryAndTheListNamesPeriodsRewardsAndReceipts) {
    const Json room = ok("user.myroom", {{"invit", "126"}});
    EXPECT_EQ(room["serial"], true);
    EXPECT_GT(room["present"]["num"].get<int>(), 0);

    const Json list = ok("serial.list").at("list");
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]["receipt_rem"], 3);
    EXPECT_EQ(list[0]["items"].size(), 3);
    EXPECT_EQ(list[1]["accept_ed_dttm"], "");
    EXPECT_GT(list[2]["accept_st_dttm"].get<std::string>(), list[0]["accept_st_dttm"].get<std::string>());
}

TEST_F(Campaigns, ACodeGivesTheRewardsOnceAndCountsTheReceipts) {
    const int gold = status().at("gold");
    const Json first = enter(1, "spring01");
    EXPECT_EQ(first["res_code"], 0);
    EXPECT_EQ(first["receipt_rem"], 2);
    EXPECT_EQ(status().at("gold"), gold + 30);
    EXPECT_EQ(campaign(1)["receipt_rem"], 2);

    EXPECT_EQ(enter(1, "SPRING01")["res_code"], 4) << "used already";
    // Campaign 2 has a single receipt to give. The same code again answers 5 rather than 4, so an
    // empty count is told before a used code.
    EXPECT_EQ(enter(2, "FRIENDS7")["receipt_rem"], 0);
    EXPECT_EQ(enter(2, "FRIENDS7")["res_code"], 5) << "none left";
    EXPECT_EQ(enter(3, "SUMMER01")["res_code"], 2) << "not begun";
    EXPECT_EQ(enter(9, "SPRING02")["res_code"], 1);
}

TEST_F(Campaigns, WrongCodesLockEntryForAWhile) {
    EXPECT_EQ(enter(1, "WRONG001")["res_code"], 3);
    EXPECT_EQ(enter(1, "WRONG002")["res_code"], 3);
    // The third wrong code in a row sets the lock and itself answers 8, not 3.
    const Json locked = enter(1, "WRONG003");
    EXPECT_EQ(locked["res_code"], 8);
    EXPECT_FALSE(locked["lockout_dttm"].get<std::string>().empty());
    EXPECT_EQ(enter(1, "SPRING02")["res_code"], 8) << "a right code waits too";
    EXPECT_EQ(campaign(1)["lockout_dttm"], locked["lockout_dttm"]);
    EXPECT_EQ(enter(2, "FRIENDS7")["res_code"], 0) << "other campaigns stay open";

    wait(30 * 60 + 1);
    EXPECT_EQ(campaign(1)["lockout_dttm"], "");
    EXPECT_EQ(enter(1, "SPRING02")["res_code"], 0);
    // Had the three earlier misses still counted, this one would answer 8.
    EXPECT_EQ(enter(1, "WRONG004")["res_code"], 3) << "a success starts the count again";
}

} // namespace
} // namespace grelo::server
