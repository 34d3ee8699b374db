/*
 * Sends commands to a test server and hands the parsed replies to the client's own readers, then
 * checks the records that these fill. The readers write into the fixture's store or into a test's
 * local records. Many expected values, such as a farm limit of 56, belong to the prepared players,
 * so a change to those presets shows here as well as a key that the two sides spell differently.
 */
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "engine/scene/clock.h"
#include "game/data/app_user_data.h"
#include "game/data/reading.h"
#include "game/data/records/contests.h"
#include "game/data/records/friends.h"
#include "game/data/records/history.h"
#include "game/data/user_status.h"
#include "localserver/server_fixture.h"

namespace grelo {
namespace {

/// The server spells its keys by hand and the client lists them on its records: here the two must meet.
class ClientReadersTest : public server::ServerTest {
protected:
    // Members are built before this body runs, so `world` is ready although it is declared further
    // down.
    ClientReadersTest() { world.provide<Clock, SystemClock>(); }

    // Does not look at the result code: a refused command shows only as a missing or wrong value
    // in what the test reads from the reply.
    Json reply(const std::string& api, server::Fields fields = {}) {
        return Json::parse(device.post(api, std::move(fields)).body);
    }

    World world;
    AppUserData store;
};

TEST_F(ClientReadersTest, ReadTheOwnFarmAndHoldings) {
    play("married");
    const Json page = reply("user.mypage2");
    store.setUserParam(page);
    setMyPageUser(store.m_user, page["user"]);
    store.setFarmData(page);
    EXPECT_FALSE(store.m_user.getTutorialFlg());
    EXPECT_EQ(store.m_user.ap, 100);
    EXPECT_EQ(store.m_user.coupleIdx, 7);
    EXPECT_EQ(store.m_user.farmMax, 56);
    EXPECT_EQ(store.m_user.itemCap, 40);
    EXPECT_EQ(store.m_farmFieldLevel, 8);
    EXPECT_EQ(store.m_field.at(9).state, FieldEnum::Arable);
    EXPECT_EQ(store.m_putCrop.at(2).warmBreed, std::vector{store.m_putCrop.at(2).growth});
    EXPECT_TRUE(store.m_putCrop.at(2).warmFlag);
    EXPECT_GT(store.m_putCrop.at(8).careTime, 0);
    EXPECT_EQ(store.m_putObject.at(0).ownerId, store.m_user.id);

    const Json items = reply("user.get_item", {{"id", "11"}});
    store.setHaveCrop(items["crop"]);
    store.setHaveObject(items["object"]);
    store.setItem(items["support_item"]);
    EXPECT_EQ(store.m_haveCrop.at(0).seedNum, 38);
    EXPECT_EQ(store.m_haveObject.at(0).objectId, 1);
    EXPECT_EQ(store.m_item.at(0).itemId, 1);
}

TEST_F(ClientReadersTest, ReadOwnersHarvestsAndLists) {
    play("married");
    std::vector<FarmOwnerUser> owners;
    setFarmOwner(owners, reply("farm.get_status2", {{"farm", "1"}})["owner_user"]);
    EXPECT_EQ(owners.at(0).part, PartEnum::Wife);
    EXPECT_EQ(owners.at(1).houseGrade, 3);

    std::vector<CropHarvstInfo> harvest;
    setCropHarvstInfo(harvest, reply("farm.harvest", {{"farm", "0"}, {"field", "7"}})["crops"]);
    EXPECT_EQ(harvest.at(0).id, 10);
    EXPECT_EQ(harvest.at(0).sold, -1);

    const Json list = reply("farm.friend_list", {{"disp", "0"}});
    std::vector<ZazazoEntryUserInfo> friends;
    setZazazoEntryUserInfo(friends, list["users"]);
    // Must follow the call above: the friendships go to users already in the list, and an empty
    // list has none to take them.
    setZazazoEntryUserFriendshipInfo(friends, list["friendships"]);
    EXPECT_GT(friends.at(0).friendship, 0);
    EXPECT_FALSE(friends.at(0).wearAvatar.itemIds.empty());
}

// The card and the board show another player's room as the room view itself reads it.
TEST_F(ClientReadersTest, AFriendsRoomReadsOnTheCardAndTheBoard) {
    // Finds the content from the running binary through Linux's /proc, not from the working
    // directory: a binary at /out/bin/tests gives /out/content.
    world.provide<Resources>(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content");
    play("farmer");
    store.setPutInterior(reply("interior.get_status", {{"scene", "0"}, {"ouid", "41"}})["interior"]);
    const std::vector<UserPutInterior>& room = store.m_putInterior;
    // An empty room would let the two comparisons below pass with nothing read, so the test stops
    // here if the room is too small.
    ASSERT_GE(room.size(), 5u);

    FriendUser contact;
    setContactUser(contact, reply("user.get_contact", {{"tuid", "41"}})["user"]);
    UserStatus owner;
    setBoardOwner(owner, reply("board.topic_list", {{"ouid", "41"}, {"p", "0"}})["owner"]);
    EXPECT_TRUE(takeUnreadReplies().empty());
    EXPECT_EQ(contact.interior, room);
    EXPECT_EQ(owner.interior, room);
    EXPECT_EQ(room.at(0).ownerId, 41);
    EXPECT_GT(room.at(0).interiorId, 0);
}

TEST_F(ClientReadersTest, TheSpendingListNamesWhatWasBought) {
    world.provide<Resources>(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content");
    play("farmer");
    // The order of these three matters, as the log lists the newest first: the sweep sent last is
    // log[0], the gacha log[1] and the shop log[2].
    device.post("shop.buy", {{"id", "106"}, {"qty", "1"}});
    device.post("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
    device.post("sweep.apply", {{"id", "1"}, {"num", "1"}});

    std::vector<ConsumeLogInfo> log;
    setConsumeLog(log, reply("user.get_consume_log")["consum_log"]);
    // Guards the plain indexing below, which goes up to log[3] without a bounds check.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].sweepInfo.value().win_item_num, 30);
    EXPECT_EQ(log[1].gachaProductInfo.value().name, "春日花園轉蛋（女） 1次");
    EXPECT_EQ(log[2].shopProductInfo.value().id, 106);
    // What was paid for nothing that the list names carries nothing.
    EXPECT_FALSE(log[3].shopProductInfo || log[3].gachaProductInfo || log[3].gachaStepData || log[3].sweepInfo);
}

} // namespace
} // namespace grelo
