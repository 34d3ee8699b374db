/*
 * Follows the settings files through their life: first start, exact bytes, restart, update, damage
 * and a writer killed while saving. ConfigFileSetting::settingFileData reads the files into the
 * game's state and writes the ones that are due, and the set functions save single changes.
 * FileControler is the layer below, pairing one container with one XML file, and is used directly
 * where bytes or return values matter. Files are read and planted in the data folder behind the
 * back of both.
 */
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "game/core/file_controler.h"
#include "game/core/tunables.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/sound_player.h"
#include "support/root_test.h"

namespace grelo {
namespace {

using testing::HasSubstr;

class SettingsFiles : public RootTest {
protected:
    // A file that cannot be read gives the word missing, which tests compare like any other
    // content.
    static std::string read(const char* name) { return tryReadFile(folders().data() / name).value_or("missing"); }
    static void write(const char* name, std::string_view bytes) { writeFile(folders().data() / name, bytes); }
};

TEST_F(SettingsFiles, FirstStartWritesTenFilesButNotTheUnaskedOne) {
    ConfigFileSetting::settingFileData();
    for (const auto& [name, content] : std::map<const char*, const char*>{{"popupData", "<neglectPopFlag>true<"},
                                                                          {"bgmSeSetting", "<seFlag>true<"},
                                                                          {"farmAnimationSetting", "<animationFlag>1<"},
                                                                          {"telopSetting", "<ArrayOfTelopSetting "},
                                                                          {"tipsSetting", "<viewFlag>1<"},
                                                                          {"interiorWhiteBGSetting", "<viewFlag>0<"},
                                                                          {"appVersionSetting", "<appversion>137<"},
                                                                          {"farmShowMode", "<mode>0<"},
                                                                          {"localNotice", "<recoveryMax>true<"},
                                                                          {"bulkActionSetting", "<animation>true<"},
                                                                          {"allDlModeSetting", "missing"}}) {
        EXPECT_THAT(read(name), HasSubstr(content)) << name;
    }
    // The flag is on although its file was not written. That file appears only through
    // setAllDlModeSetting.
    EXPECT_TRUE(game().m_allDlModeSetting.flag);
}

TEST_F(SettingsFiles, HaveExactBytes) {
    // The file starts with the three bytes of the UTF-8 byte order mark, and lines end in a bare
    // line feed.
    const std::string head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::string spaces = R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
                               R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema">)";
    // Fields that are not set are written too, and an empty text becomes a self-closing tag. Here
    // neglectPopFlag is false, so the true of a first start is not the container's own default.
    FileControler<PopUpData>{{.partnerNeglect = 3, .historyTime = ""}}.save("popupData");
    EXPECT_EQ(read("popupData"), head + "<PopUpData" + spaces + R"(
  <divorceCount>0</divorceCount>
  <partnerNeglect>3</partnerNeglect>
  <neglectPopFlag>false</neglectPopFlag>
  <manageNoticeIdx>0</manageNoticeIdx>
  <historyTime />
</PopUpData>
)");

    // An enum value is written by its name, and a list nests one element for each entry.
    FileControler<ListConfigContainer>{{2, {{1, 0, IdxList::Sort::RareDesc}}}}.save("WareListConf");
    EXPECT_EQ(read("WareListConf"), head + "<ListConfigContainer" + spaces + R"(
  <dataSchemeVar>2</dataSchemeVar>
  <configs>
    <ListConfig>
      <kind>1</kind>
      <optFilter>0</optFilter>
      <sort>RareDesc</sort>
    </ListConfig>
  </configs>
</ListConfigContainer>
)");
}

TEST_F(SettingsFiles, ChangesSurviveARestartAndDamageIsMended) {
    ConfigFileSetting::settingFileData();
    game().m_telopSettings = {{7, 2}};
    game().m_bgmSeSetting.seFlag = false;
    ConfigFileSetting::setTelopSetting();
    ConfigFileSetting::setBgmSeSetting();
    ConfigFileSetting::setFarmShowMode(FarmShowModeKind::Expansion);
    ConfigFileSetting::setAllDlModeSetting(true, false);
    // Two kinds of damage: this file breaks off in the middle, and the next is whole but holds the
    // settings of another type. Both must end up with the first-start values.
    write("popupData", "<PopUpData><partnerNeglect>");
    write("tipsSetting", read("localNotice"));

    // What is checked after the restart has to come from the files.
    session().restart();
    ConfigFileSetting::settingFileData();
    EXPECT_EQ(game().m_telopSettings.at(0).num, 2);
    EXPECT_FALSE(soundPlayer().isVolumeSE());
    EXPECT_FALSE(game().m_allDlModeSetting.flag);
    EXPECT_EQ(AppDefine::tunables().FARM_COUPLE_ZOOM_DEF_MUL, 0.46f);
    EXPECT_EQ(game().m_tipsSetting.viewFlag, 1);
    EXPECT_THAT(read("popupData"), HasSubstr("<neglectPopFlag>true<"));

    // The level has to be set before the mode is decided again, which then puts the largest zoom
    // at 0.8.
    AppFunc::getUserData().m_farmFieldLevel = 18;
    ConfigFileSetting::farmShowModeDecision({});
    EXPECT_EQ(AppDefine::tunables().FARM_MY_ZOOM_MAX_MUL, 0.8f);
}

TEST_F(SettingsFiles, RewriteTheDisplayModeAlwaysAndTheBulkSettingOnlyWhenMissing) {
    // Valid but without the byte order mark and the XML declaration, so their presence afterwards
    // proves that the file was rewritten, while its mode 1 is kept.
    write("farmShowMode", "<FarmShowMode><mode>1</mode></FarmShowMode>");
    write("bulkActionSetting", "<BulkActionSetting><animation>");
    ConfigFileSetting::settingFileData();
    EXPECT_THAT(read("farmShowMode"), testing::StartsWith("\xEF\xBB\xBF<?xml"));
    EXPECT_THAT(read("farmShowMode"), HasSubstr("<mode>1<"));
    EXPECT_EQ(AppDefine::tunables().FARM_COUPLE_ZOOM_DEF_MUL, 0.46f);
    // The broken file counts as present and is left byte for byte as it was.
    EXPECT_EQ(read("bulkActionSetting"), "<BulkActionSetting><animation>");
}

TEST_F(SettingsFiles, AnUpdateDropsTheCachesOnce) {
    // One below the 137 that a first start writes, so the first round is an update. That round
    // stores the new version, and the second round finds nothing to drop.
    FileControler<AppVersionSetting>{{136}}.save("appVersionSetting");
    for (const char* expected : {"missing", "cached"}) {
        write("MasterVer", "cached");
        write("ConstData", "cached");
        ConfigFileSetting::settingFileData();
        EXPECT_EQ(read("MasterVer"), expected);
        EXPECT_EQ(read("ConstData"), expected);
        // The ticker's counts go with the master data that they count.
        EXPECT_EQ(read("telopSetting") == "missing", std::string_view(expected) == "missing");
    }
}

TEST_F(SettingsFiles, ReportFailuresAsAsked) {
    FileControler<ChatSetting> file{{.coupleIdx = 5}};
    EXPECT_FALSE(file.load("chatSetting"));
    // The text cannot become a number. Without the second argument this load still returns true,
    // with it false, and in both cases the container keeps its 5.
    write("chatSetting", "<ChatSetting><coupleIdx>many</coupleIdx></ChatSetting>");
    EXPECT_TRUE(file.load("chatSetting"));
    EXPECT_FALSE(file.load("chatSetting", true));
    EXPECT_EQ(file.container.coupleIdx, 5);

    EXPECT_FALSE(file.save(""));
    // A name of 300 characters is longer than common file systems allow, so the write fails, and
    // only the second argument makes save say so. An empty name is refused either way.
    EXPECT_TRUE(file.save(std::string(300, 'x')));
    EXPECT_FALSE(file.save(std::string(300, 'x'), true));
}

TEST(SettingsFile, IsWholeAfterAKillInMidWrite) {
    const TemporaryFolder folder;
    World world;
    world.provide<Folders>(folder.path());
    // Many entries make a write long enough for the kill to land inside it.
    FileControler<std::vector<TelopSetting>> file{std::vector<TelopSetting>(2000)};
    // Leaves a whole file to fall back on if the first writer dies before it finishes one.
    ASSERT_TRUE(file.save("telopSetting"));

    for (int round = 1; round <= 10; ++round) {
        // The child saves the same file over and over until it is killed. The parent waits 3 to 30
        // milliseconds, so the kill hits different moments of a write.
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        while (writer == 0) file.save("telopSetting");
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
        kill(writer, SIGKILL);
        // The child must be gone before the file is read, or it could still be writing.
        waitpid(writer, nullptr, 0);
        // The strict load reports broken content as false, and the count catches a file that is
        // valid but short.
        ASSERT_TRUE(file.load("telopSetting", true));
        ASSERT_EQ(file.container.size(), 2000u);
    }
}

} // namespace
} // namespace grelo
