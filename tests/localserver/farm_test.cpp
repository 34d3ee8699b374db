#include <numeric>

#include "localserver/farm/plant.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

Fields on(const std::string& cells, Fields more = {}) {
    more.insert({{"farm", "0"}, {"field", cells}});
    return more;
}

class FarmTest : public ServerTest {
protected:
    Json farm() { return ok("user.mypage2").at("farm"); }
    Json crop(int cell) { return rowWith(farm().at("crop"), "field_id", cell); }
    Json holding(const std::string& list, int id) {
        return rowWith(ok("user.get_item", {{"id", "31"}}).at(list), list + "_id", id);
    }
};

TEST(PlantTest, TimeCanPassInAnySteps) {
    const Plant plants[] = {
        {.ripeAt = 100, .water = 30},
        {.ripeAt = 100, .wormsAt = 40},
        {.ripeAt = 100, .wormsAt = 40, .guard = 40},
        {.ripeAt = 100, .wormsAt = 40, .guard = 41},
        {.ripeAt = 100, .birdStay = 80},
    };
    for (Plant atOnce : plants) {
        Plant stepwise = atOnce;
        atOnce.advance(150, 0, 0);
        for (int second = 0; second < 150; ++second) stepwise.advance(1, 0, 0);
        EXPECT_EQ(plantRow(0, atOnce, false), plantRow(0, stepwise, false));
        EXPECT_EQ(atOnce.thirst, stepwise.thirst);
        EXPECT_EQ(atOnce.birdStay, stepwise.birdStay);
    }
}

TEST_F(FarmTest, FromPlowingToTheSale) {
    play("new");
    EXPECT_EQ(ok("farm.plow_field", on("5,6"))["user_param"]["ap_now"], 42);
    ok("farm.seed", on("5,6", {{"crop", "1"}}));
    ok("farm.water", on("5"));
    wait(59);
    EXPECT_EQ(crop(5)["growth"], 59);
    EXPECT_EQ(crop(5)["water"], 3600 - 59);
    EXPECT_EQ(code("farm.harvest", on("5")), 7);

    wait(1);
    Json harvest = ok("farm.harvest", on("5,6"));
    EXPECT_EQ(harvest["user_param"]["ap_now"], 50 - 7 * 4 + 1);
    EXPECT_GE(harvest["crops"][0]["rank"], 2);
    EXPECT_EQ(harvest["crops"][1]["rank"], 1) << "it was never watered";
    EXPECT_EQ(harvest["crops"][1]["sold"], -1);
    EXPECT_EQ(crop(5), nullptr);
    EXPECT_EQ(holding("crop", 1)["rank_b_num"], 3);
    EXPECT_EQ(holding("crop", 1)["seed_num"], 30);

    EXPECT_EQ(code("user.sell_crop", {{"crop", "[[1,1,2],[1,1,2]]"}}), 2);
    Json sale = ok("user.sell_crop", {{"crop", "[[1,1,3],[2,3,0]]"}});
    EXPECT_EQ(sale["sum"], 30);
    EXPECT_EQ(sale["user_param"]["money"], 530);
}

TEST_F(FarmTest, EachMatchmakingAchievementIsAnnouncedOnce) {
    play("farmer");
    ok("machicom.achieve", {{"no", "1"}});
    EXPECT_EQ(code("machicom.achieve", {{"no", "1"}}), 1);
    ok("machicom.achieve", {{"no", "0"}});
    EXPECT_EQ(code("machicom.achieve", {{"no", "2"}}), -1);
    EXPECT_EQ(code("machicom.achieve", {}), -1);
}

TEST_F(FarmTest, ARefusedBatchChangesNothing) {
    play("farmer");
    set("decoration 17 1");
    set("hold seed 1 2");
    set("hold item 0 7");
    set("give seed 1 17");
    set("give object 1 31");
    set("give object 1 101");
    const auto place = [](const char* add) { return Fields{{"farm", "0"}, {"add", add}}; };
    const std::tuple<const char*, Fields, int> refusals[] = {
        {"farm.plow_field", on("14,999"), 4},
        {"farm.plow_field", on("14,9"), 6},
        {"farm.plow_field", on("14,0"), 7},
        {"farm.plow_field", on("14,17"), 8},
        {"farm.plow_field", on("14", {{"farm", "1"}}), 10},
        {"farm.restore_field", on("9,14"), 6},
        {"farm.restore_field", on("9,0"), 7},
        {"farm.seed", on("9", {{"crop", "17"}}), 1},
        {"farm.seed", on("9,10", {{"crop", "2"}}), 2},
        {"farm.seed", on("9,14", {{"crop", "1"}}), 6},
        {"farm.seed", on("9,0", {{"crop", "1"}}), 7},
        {"farm.seed", on("9", {{"crop", "999"}}), 8},
        {"farm.seed", on("9", {{"crop", "23"}}), 9},
        {"farm.water", on("3,9"), 6},
        {"farm.water", on("3", {{"ouid", "55"}}), 1},
        {"farm.rid_worm", on("2,3"), 7},
        {"farm.harvest", on("5,2"), 8},
        {"farm.harvest", on("5", {{"ouid", "42"}}), 5},
        {"farm.remove_crop", on("0,5"), 7},
        {"farm.repel_bird", on("13,5"), 7},
        {"farm.repel_bird", on("13", {{"ouid", "55"}}), 1},
        {"farm.use_item", on("0", {{"item", "1"}}), 1},
        {"farm.use_item", on("0", {{"item", "7"}}), 2},
        {"farm.use_item", on("0,5", {{"item", "6"}}), 5},
        {"farm.use_item", on("0,12", {{"item", "11"}}), 6},
        {"farm.set_object", {{"farm", "0"}, {"remove", "[[17],[14]]"}}, 1},
        {"farm.set_object", place("[[14,1,0],[15,30,0]]"), 2},
        {"farm.set_object", place("[[14,1,0],[14,1,0]]"), 6},
        {"farm.set_object", place("[[14,31,0]]"), 7},
        {"farm.set_object", place("[[14,101,0]]"), 13},
        {"farm.levelup", {}, 3},
    };
    const auto state = [&] { return Json::array({farm(), ok("user.get_item", {{"id", "31"}})}); };
    const Json before = state();
    for (const auto& [api, fields, expected] : refusals) EXPECT_EQ(code(api, fields), expected) << api << Json(fields);
    EXPECT_EQ(state(), before);
}

TEST_F(FarmTest, ApIsChargedAsTheClientReckonsIt) {
    play("new");
    EXPECT_EQ(code("farm.plow_field", on("0,1,2,3,4,5,6")), 1);
    set("weather snow");
    set("ap 11");
    EXPECT_EQ(code("farm.plow_field", on("0,1")), 3);
    wait(90);
    EXPECT_EQ(ok("farm.plow_field", on("0,1"))["user_param"]["ap_now"], 0);
    wait(30);
    EXPECT_EQ(status()["ap_now"], 1) << "spending keeps the part of a minute already waited";
    set("event ap_percent 50");
    set("event cost_down 400");
    set("ap 10");
    EXPECT_EQ(ok("farm.plow_field", on("2"))["user_param"]["ap_now"], 8);
    wait(kDay);
    EXPECT_EQ(status()["ap_now"], 50);
}

TEST_F(FarmTest, WormsHaltACropUntilRidOrGuarded) {
    play("farmer");
    set("cell 0 wormy");
    const int halted = crop(2)["growth"];
    wait(100);
    ok("farm.use_item", on("2", {{"item", "6"}}));
    EXPECT_EQ(crop(2)["growth"], halted + 300);
    EXPECT_EQ(crop(2)["worm_breed"], Json::array({halted + 300}));
    ok("farm.rid_worm", on("2"));
    ok("farm.use_item", on("0", {{"item", "4"}}));
    wait(50);
    EXPECT_EQ(crop(2)["growth"], halted + 350);
    EXPECT_EQ(crop(0)["growth"], halted + 50);
    EXPECT_EQ(crop(0)["worm_flag"], false);
}

TEST_F(FarmTest, RainWatersUntilMidnightAndBirdsLeave) {
    play("farmer");
    EXPECT_EQ(crop(3)["water"], 0);
    EXPECT_EQ(crop(13)["bird_status"], 2);
    set("weather rain sunny");
    EXPECT_EQ(crop(3)["water"], 3600);
    wait(14 * kHour + 600);
    EXPECT_EQ(crop(3)["water"], 3000);
    EXPECT_EQ(crop(13)["bird_status"], 0);
    EXPECT_EQ(ok("weather.forecast")["weather"][0], 0);
}

TEST_F(FarmTest, TreesBearAgainAndAFullWarehouseSells) {
    play("new");
    set("cell 0 ripe 14");
    set("cell 1 ranked 1");
    for (const char* rank : {"crop_a", "crop_s"}) set(std::string("hold ") + rank + " 9999 1");
    wait(60);
    Json harvest = ok("farm.harvest", on("0,1"));
    EXPECT_EQ(harvest["levelup_lands"], Json::array({0}));
    EXPECT_GT(harvest["money"], 0);
    EXPECT_EQ(harvest["crops"][1]["sold"], harvest["money"]);
    EXPECT_EQ(crop(0)["growth"], 10800 * 6 / 10);
    EXPECT_EQ(crop(0)["repeat_rem"], 1);
}

/// The pieces that a harvest of many ripe fields brings on a fresh world, whose dice start as in every test.
std::vector<int> piecesHarvested(const std::string& setUp, const std::vector<std::string>& args) {
    constexpr int kFields = 120;
    LocalServer world(ServerTest::options());
    Device player(world.port());
    player.uuid = world.control().preparePlayer("new");
    player.login();
    world.control().set("farm_level", {"10"});
    std::string fields = "0";
    for (int field = 1; field < kFields; ++field) fields += "," + std::to_string(field);
    world.control().set("cell", {fields, "ripe"});
    world.control().set("ap", {std::to_string(kFields * 4)});
    world.control().set(setUp, args);
    const Json harvest = player.send("farm.harvest", on(fields));
    EXPECT_EQ(harvest["res_code"], 0) << harvest.value("error", "");
    std::vector<int> pieces;
    for (const Json& crop : harvest["crops"]) pieces.push_back(crop["num"]);
    return pieces;
}

// 1008 is the one legend avatar item. Under the same dice, only the bonus tells the harvests apart; a 3 % rise adds a
// piece to about one field in eleven.
TEST(HarvestBonusTest, ALegendItemHeldRaisesTheHarvestAsAHarvestEventOfItsRateWould) {
    const std::vector<int> plain = piecesHarvested("hold", {"avatar", "0", "1008"});
    const std::vector<int> legend = piecesHarvested("hold", {"avatar", "1", "1008"});
    EXPECT_EQ(legend, piecesHarvested("event", {"harvest_up", "30"}));
    EXPECT_GT(std::reduce(legend.begin(), legend.end()), std::reduce(plain.begin(), plain.end()));
}

TEST_F(FarmTest, LevelsBringPointsAndLand) {
    play("new");
    set("level 2");
    set("exp_to_go 1");
    Json levelUp = ok("farm.plow_field", on("0"))["levelup"];
    EXPECT_EQ(levelUp["level"], 3);
    EXPECT_EQ(levelUp["field_max"], 10);
    EXPECT_EQ(code("user.up_status", {{"str", "2"}, {"int", "2"}}), 1);
    Json user = ok("user.up_status", {{"str", "2"}, {"int", "0"}})["user"];
    EXPECT_EQ(user["base_str"], levelUp["base_str"].get<int>() + 2);
    EXPECT_EQ(user["status_pt"], 1);

    EXPECT_EQ(ok("user.mypage2")["user"]["farm_pt"], 1);
    EXPECT_EQ(ok("farm.levelup")["farm"]["land"].size(), 27u);
    EXPECT_EQ(ok("user.mypage2")["user"]["farm_pt"], 0);
    EXPECT_EQ(code("farm.levelup", {{"purchase", "1"}}), 2);
    set("level 10");
    EXPECT_EQ(ok("farm.levelup", {{"purchase", "1"}})["user_param"]["gold"], 0);
    EXPECT_EQ(code("farm.levelup", {{"purchase", "1"}}), 4);
}

TEST_F(FarmTest, DecorationsArePlacedMovedAndPutAway) {
    play("new");
    ok("farm.plow_field", on("0"));
    EXPECT_EQ(device.send("farm.set_object", {{"farm", "0"}, {"add", "[[1,19,0]]"}})["set_error"], 2);
    EXPECT_EQ(device.send("farm.set_object", {{"farm", "0"}, {"add", "[[3,19,0]]"}})["set_error"], 1);
    ok("farm.set_object", {{"farm", "0"}, {"add", "[[1,19,1],[15,7,0]]"}});
    EXPECT_EQ(code("farm.plow_field", on("4")), 8);
    EXPECT_EQ(holding("object", 7), nullptr);

    Json block = ok("farm.set_object", {{"farm", "0"}, {"remove", "[[1],[15]]"}, {"add", "[[4,7,0]]"}})["farm"];
    ASSERT_EQ(block["object"].size(), 1u);
    EXPECT_EQ(block["object"][0]["field_id"], 4);
    EXPECT_EQ(block["harvest_up_rate"], 5);
    EXPECT_EQ(holding("object", 19)["num"], 1);
}

TEST_F(FarmTest, FriendsAreVisitedHelpedAndFavoured) {
    play("farmer");
    const Fields visit = {{"farm", "0"}, {"ouid", "42"}};
    Json page = ok("farm.get_status2", visit);
    EXPECT_EQ(page["is_friend"], true);
    EXPECT_EQ(page["is_favorite_farm"], true);
    EXPECT_EQ(ok("farm.rid_worm", on("2", visit))["friendship"], 3);
    EXPECT_EQ(rowWith(ok("farm.get_status2", visit)["farm"]["crop"], "field_id", 2)["worm_flag"], false);
    EXPECT_EQ(crop(2)["worm_flag"], true);
    EXPECT_EQ(rowWith(ok("farm.friend_list", {{"disp", "0"}})["friendships"], "user_id", 42)["friendship"], 3);
    EXPECT_EQ(ok("farm.friend_list", {{"disp", "1"}})["couples"].size(), 3u);

    EXPECT_EQ(code("farm.get_status2", {{"farm", "0"}, {"ouid", "5"}}), 1);
    EXPECT_EQ(code("farm.get_status2", {{"farm", "1"}, {"ouid", "42"}}), 2);
    EXPECT_EQ(ok("farm.get_status2", {{"farm", "1"}, {"ouid", "-1"}, {"random_farm", "1"}})["owner_user"].size(), 2u);

    ok("farm.register", {{"ouid", "46"}, {"couple", "1"}});
    EXPECT_EQ(code("farm.register", {{"ouid", "45"}, {"couple", "1"}}), 2);
    EXPECT_EQ(ok("farm.unregister_multiple", {{"singleFarmList", "42"}, {"coupleFarmList", ""}})["value"].size(), 1u);
    EXPECT_EQ(code("farm.unregister", {{"ouid", "42"}, {"couple", "0"}}), 2);
    EXPECT_EQ(rowWith(ok("farm.friend_list", {{"disp", "4"}})["users"], "user_id", 42), nullptr);
}

TEST_F(FarmTest, ACoupleSharesItsFarm) {
    play("married");
    const Fields couple = {{"farm", "1"}};
    set("couple_exp_to_go 1");
    Json harvest = ok("farm.harvest", on("5", couple));
    EXPECT_EQ(harvest["crops"][0]["sold"], harvest["money"]);
    EXPECT_EQ(harvest["couple_levelup"]["level"], 13);

    set("spouse_harvest 99999 40");
    Json page = ok("farm.get_status2", couple);
    EXPECT_EQ(page["couple"]["savings_money"], 40);
    EXPECT_TRUE(page["couple"].contains("levelup"));
    EXPECT_FALSE(ok("farm.get_status2", couple)["couple"].contains("savings_money"));

    const Json spouses = rowWith(page["farm"]["object"], "owner", page["pertner_id"]);
    Fields edit = {{"farm", "1"},
                   {"client_update_dttm", page["update_dttm"]},
                   {"remove", Json::array({Json::array({spouses["field_id"]})}).dump()}};
    EXPECT_EQ(code("farm.set_object", edit), 1);
    edit["add"] = Json::array({Json::array({spouses["field_id"], spouses["object_id"], 0})}).dump();
    EXPECT_EQ(ok("farm.set_object", edit)["farm"]["object"].size(), page["farm"]["object"].size());
    EXPECT_EQ(code("farm.set_object", edit), 12);
}

TEST_F(FarmTest, ATyphoonIsReportedOnceAndSpoilsUnprotectedCrops) {
    play("farmer");
    set("hold item 1 10");
    set("weather typhoon typhoon sunny");
    EXPECT_FALSE(ok("user.mypage2").contains("typhoon"));
    wait(2 * kDay);
    EXPECT_EQ(ok("user.mypage2")["typhoon"], Json({{"num", 2}, {"guard", 1}, {"use", 1}, {"result", 1}}));
    EXPECT_FALSE(ok("user.mypage2").contains("typhoon"));
    EXPECT_EQ(ok("farm.harvest", on("5"))["crops"][0]["rank"], 1);
}

TEST_F(FarmTest, TheVeteranUsesEveryCellOfTheLargestFarms) {
    play("veteran");
    EXPECT_EQ(ok("user.mypage2")["farm_levelup_price"], -1);
    const Json layout = ok("data.get_data", {{"id", "1"}})["farm_field"];
    for (const int kind : {0, 1, 2}) {
        Json page = ok("farm.get_status2", {{"farm", std::to_string(kind)}});
        int used = static_cast<int>(page["farm"]["crop"].size());
        EXPECT_LE(used, page["user"]["field_max"]);
        for (const Json& object : page["farm"]["object"]) used += object["w"].get<int>() * object["h"].get<int>();
        EXPECT_EQ(used, std::ranges::count_if(layout, [&](const Json& cell) { return cell["farm_id"] == kind; }));
    }
}

} // namespace
} // namespace grelo::server
