#include "engine/io/fields.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "game/core/tunables.h"
#include "game/data/const_data.h"
#include "game/data/master/master_cache.h"
#include "game/data/master/master_categories.h"
#include "game/data/master/versions.h"
#include "net/net_test.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using State = ExternalResouceManager::VerCheckState;

class MasterDataTest : public NetTest {
protected:
    void SetUp() override {
        open();
        logIn();
    }

    static MasterData& master() { return driver().masterData; }

    /// What the title does, without the packages.
    static Task startUp() {
        co_await master().checkMasterDataUpdate();
        co_await master().updateMasterData(true);
        co_await master().updateConstData();
    }

    /// The commands of one start-up that come after its check.
    std::vector<std::string> fetchesOfStartUp() {
        takeSent();
        EXPECT_TRUE(run(startUp()));
        const std::vector<std::string> sent = takeSent();
        return {sent.begin() + 2, sent.end()};
    }

    /// Makes the server hold five avatar items, in parts of two.
    void splitAvatars(const std::string& secondPart = R"([{"id":3},{"id":4}])") {
        patch("data.get_split", R"({"splits":[{"id":3,"column_sum":5,"limit":2}]})");
        patch("data.get_data", R"({"avatar_item":[{"id":1},{"id":2}]})");
        patch("data.get_data", R"({"avatar_item":)" + secondPart + "}");
        patch("data.get_data", R"({"avatar_item":[{"id":5}]})");
    }
};

TEST_F(MasterDataTest, TheFirstStartFetchesEverythingAndTheSecondNothing) {
    splitAvatars();
    ASSERT_TRUE(run(startUp()));
    EXPECT_THAT(takeSent(),
                ElementsAre("data.get_split id=0", "data.get_version", "data.get_data id=8 offset=0 limit=2",
                            "data.get_data id=8 offset=2 limit=2", "data.get_data id=8 offset=4 limit=2",
                            "data.get_data id=33554423", "data.get_const"));
    EXPECT_TRUE(exists(dataFile("avatar_item_2")));
    EXPECT_EQ(apiRequest().dat_ver, 1);
    play("wait idle");
    const std::string firstCrop = game().getCropData(1).name;
    const int plowCost = AppDefine::tunables().FARM_FIELD_FROM_FLAT_AP;
    EXPECT_FALSE(firstCrop.empty());

    session().restart();
    session().step();
    logIn();
    AppDefine::tunables().FARM_FIELD_FROM_FLAT_AP = -1;
    EXPECT_THAT(fetchesOfStartUp(), IsEmpty());
    EXPECT_EQ(master().loadDataType, MasterData::LoadDataType::DBData);
    EXPECT_EQ(game().getCropData(1).name, firstCrop);
    EXPECT_EQ(game().m_appAvatar.size(), 5u);
    EXPECT_EQ(AppDefine::tunables().FARM_FIELD_FROM_FLAT_AP, plowCost);
}

TEST_F(MasterDataTest, OnlyWhatIsNewerOrMissingIsFetchedAgain) {
    fetchesOfStartUp();
    server().set("master", {"crop", "1", "name", "大蘿蔔"});
    EXPECT_THAT(fetchesOfStartUp(), ElementsAre("data.get_data id=2"));
    EXPECT_EQ(game().getCropData(1).name, "大蘿蔔");

    server().set("master", {"farm_house"});
    server().set("master", {"const"});
    remove(dataFile("coufixed"));
    EXPECT_THAT(fetchesOfStartUp(), ElementsAre("data.get_data id=2097408", "data.get_const"));
    EXPECT_EQ(apiRequest().dat_ver, 2) << "the houses' places do not count";
}

TEST_F(MasterDataTest, AvatarsWhosePartsDoNotAddUpAreFetchedWholeAndKept) {
    splitAvatars(R"([{"id":"three"}])");
    patch("data.get_data", R"({"avatar_item":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}]})");
    EXPECT_EQ(fetchesOfStartUp().at(3), "data.get_data id=33554431");
    EXPECT_EQ(game().m_appAvatar.size(), 5u);

    // The server stops splitting them, and splits the crops instead.
    const char* otherSplit = R"({"splits":[{"id":1,"column_sum":26,"limit":5}]})";
    server().set("master", {"avatar_item"});
    patch("data.get_split", otherSplit);
    patch("data.get_data", R"({"avatar_item":[{"id":8},{"id":9}]})");
    EXPECT_THAT(fetchesOfStartUp(), ElementsAre("data.get_data id=8"));
    EXPECT_EQ(game().m_appAvatar.size(), 2u);
    EXPECT_EQ(game().getAvatarData(9).id, 9);

    patch("data.get_split", otherSplit);
    EXPECT_THAT(fetchesOfStartUp(), IsEmpty());
}

TEST_F(MasterDataTest, ADamagedFileIsFetchedAgainFromTheTitle) {
    fetchesOfStartUp();
    enterGame();
    writeFile(dataFile("object"), "<ArrayOfAppObject><AppObj");
    EXPECT_FALSE(run(startUp()));
    play("expect text MasterData#damaged\ntap ErrorWnd/btn\nexpect scene Title");
    EXPECT_THAT(fetchesOfStartUp(), ElementsAre("data.get_data id=4"));
}

TEST_F(MasterDataTest, ARefusedExchangeRecordsNothing) {
    const struct {
        const char* mishap;
        const char* message;
        const char* unwritten;
    } cases[] = {
        {"data.get_split 1", "MasterData#949", "MasterVer"},
        {"data.get_version 1", "MasterData#622", "MasterVer"},
        {"data.get_data 1", "MasterData#1017", "MasterVer"},
        {"data.get_data 1 skip 1", "MasterData#1022", "MasterVer"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.mishap);
        driver().downloadView.isVisible = true;
        play(fmt::format("server refuse {}", each.mishap));
        patch("data.get_split", R"({"splits":[{"id":3,"column_sum":1,"limit":1}]})");
        EXPECT_FALSE(run(startUp()));
        play(fmt::format("expect text {}\ntap ErrorWnd/btn\nexpect no node DLView\nserver heal", each.message));
        EXPECT_FALSE(exists(dataFile(each.unwritten)));
    }
}

TEST_F(MasterDataTest, ARefusedFetchOfTheConstantsLeavesTheDefaultsThatAskAgain) {
    const auto version = [] { return fromXml<ConstVersion>(readFile(dataFile("ConstVer"))).constVer; };
    const auto cached = [] { return fromXml<ConstData>(readFile(dataFile("ConstData"))); };
    ASSERT_TRUE(run(master().checkMasterDataUpdate()));
    ASSERT_TRUE(run(master().updateMasterData(true)));
    ASSERT_NE(master().newConstVer, -1);

    play("server refuse data.get_const 1");
    EXPECT_FALSE(run(master().updateConstData()));
    play("expect text MasterData#2583\ntap ErrorWnd/btn\nserver heal");
    EXPECT_EQ(version(), -1);
    EXPECT_EQ(cached().FARM_ACTION_MAX, AppDefine::tunables().FARM_ACTION_MAX);
    EXPECT_EQ(cached().FARM_FIELD_FROM_FLAT_AP, 0);

    ASSERT_TRUE(run(master().updateConstData()));
    EXPECT_EQ(version(), master().newConstVer);
    EXPECT_GT(cached().FARM_FIELD_FROM_FLAT_AP, 0);

    // Another version on the server: the cached constants give way to the defaults until the fetch replaces them.
    master().newConstVer += 1;
    patch("data.get_const", R"({"const":null})");
    begin(master().updateConstData());
    EXPECT_FALSE(runIntoFault().empty());
    EXPECT_EQ(version(), master().newConstVer - 1) << "a version never vouches for constants that were not stored";
    EXPECT_EQ(cached().FARM_FIELD_FROM_FLAT_AP, 0);
}

TEST_F(MasterDataTest, TheTutorialCarriesTheSameDataAsTheServer) {
    const auto contents = [] {
        std::map<std::string, std::string> files;
        for (const MasterCategory& category : masterCategories()) {
            for (const auto& list : category.lists) files[list->file] = list->toXml(game());
        }
        return files;
    };
    ASSERT_TRUE(run(master().setTutorialMasterData(true)));
    EXPECT_FALSE(game().m_appHelp.empty());
    EXPECT_THAT(game().m_appCrop, IsEmpty());

    ASSERT_TRUE(run(master().setTutorialMasterData(false)));
    EXPECT_EQ(master().loadDataType, MasterData::LoadDataType::Tutorial);
    const auto builtIn = contents();
    EXPECT_EQ(builtIn.size(), 27u);
    fetchesOfStartUp();
    EXPECT_TRUE(contents() == builtIn);
}

TEST_F(MasterDataTest, TheTutorialPutsEachFileInPlaceOfItsListAsItIsRead) {
    // Each list starts with one blank record, which its file replaces.
    const std::vector<const MasterList*> lists = tutorialLists(false);
    for (const MasterList* list : lists) {
        const std::string file = resources().read("Data/" + list->file + ".xml");
        const std::size_t start = file.find("<ArrayOf") + 8;
        const std::string record = file.substr(start, file.find_first_of(" >", start) - start);
        list->replaceXml(game(), fmt::format("<ArrayOf{0}><{0}/></ArrayOf{0}>", record));
    }
    std::map<const MasterList*, std::string> unread;
    for (const MasterList* list : lists) unread[list] = list->toXml(game());

    begin(master().setTutorialMasterData(false));
    std::vector<std::string> readInTurn;
    for (int frame = 0; frame < 40 && !completed; ++frame) {
        EXPECT_EQ(master().loadDataType, MasterData::LoadDataType::Tutorial);
        EXPECT_FALSE(master().loadMDataEnd);
        session().step();
        std::string read;
        for (const MasterList* list : lists) {
            if (!unread.contains(list) || list->toXml(game()) == unread.at(list)) continue;
            read += (read.empty() ? "" : " ") + list->file;
            unread.erase(list);
        }
        if (!read.empty()) readInTurn.push_back(read);
    }
    EXPECT_TRUE(completed);
    EXPECT_TRUE(master().loadMDataEnd);
    std::vector<std::string> inOrder;
    for (const MasterList* list : lists) inOrder.push_back(list->file);
    EXPECT_EQ(readInTurn, inOrder) << "one file a frame, in the order of tutorialLists";
}

TEST_F(MasterDataTest, TheDriverUpdatesWhatItsCheckFound) {
    ASSERT_TRUE(run(driver().checkDataUpdate(false, true)));
    EXPECT_EQ(driver().state, State::UpdateReady);
    ASSERT_TRUE(run(driver().updateDlData()));
    EXPECT_EQ(driver().state, State::Update);
    EXPECT_FALSE(driver().getIsMasterDataUpdated());

    bool finished = false;
    ASSERT_TRUE(run(driver().allDataUpdate(true, [&] { finished = true; })));
    EXPECT_TRUE(finished);
    EXPECT_EQ(driver().state, State::Finish);

    takeSent();
    ASSERT_TRUE(run(driver().checkDataUpdate(true, true)));
    EXPECT_EQ(driver().state, State::Finish);
    EXPECT_EQ(takeSent().size(), 3u);
    play("wait idle");
}

} // namespace
} // namespace grelo
