/*
 * Tests the download of game data against two servers, one that lists packages and one that holds
 * them as zip files. A run asks for the list, fetches and unpacks each package into the cache and
 * records the revision reached, which the next request for a list then names. Failures are brought
 * about by packages that are absent, broken or stalled, and answered through the retry window. The
 * later tests turn to the confirm windows that start a download or delete data, and to the parsing
 * of list entries, which needs no server.
 */
#include <climits>

#include "engine/io/files.h"
#include "engine/io/json_writer.h"
#include "game/core/file_controler.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/net/download/download_confirm.h"
#include "game/net/download/download_controller.h"
#include "game/net/reset_confirms.h"
#include "net/net_test.h"
#include "support/stub_server.h"
#include "support/zip_files.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// The game server lists packages that a content server of the test's own holds.
class DownloadTest : public NetTest {
protected:
    void SetUp() override {
        // Only the content server is replaced; the lists still come from the game server's stub.
        open({.contentServer = content.url()});
        logIn();
    }

    void host(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
        const TemporaryFolder folder;
        writeZip(folder.path() / "package.zip", files);
        // The body is read into memory here, because the folder with the zip file is deleted on
        // return. Hosting a path again replaces what it served.
        content.serve("/vexo/resource/" + path + ".zip", {.body = readFile(folder.path() / "package.zip")});
    }

    /// Lists the crop packages "a", "b" and so on, of a megabyte each, with these required revisions.
    void listCrops(const std::vector<int>& revisions) {
        JsonWriter reply;
        reply.beginObject().key("target").beginArray();
        char name = 'a';
        for (const int revision : revisions) {
            // Doubled braces are literal ones to the formatter. With {5, 6} this lists "a" at
            // revision 5 and "b" at revision 6, each number used for both kinds of revision.
            reply.raw(fmt::format(
                R"({{"item_id":0,"item_kind":0,"ver":4,"path":"{}","size":1048576,"req_revision":{},"sum_revision":{}}})",
                name++, revision, revision));
        }
        patch("data.get_dl_list", reply.endArray().endObject().text());
    }

    // Checks first, since the update works on the list that the check has fetched, and shows the
    // window before the packages start to load.
    static Task update() {
        co_await driver().checkDataUpdate(false, true);
        driver().downloadView.isVisible = true;
        co_await driver().updateDlData();
    }

    static int storedRevision() {
        // A fresh object read from disk, so it shows what would survive a restart and not what the
        // running download holds in memory.
        FileControler<DlRevisionInfoContainer> file;
        file.load("data_revision");
        return file.container.req_revision;
    }

    StubServer content;
};

TEST_F(DownloadTest, PackagesAreUnpackedAndTheirRevisionIsAskedFromNextTime) {
    host("CROP/a", {{"M/crop_1.png", "one"}});
    host("CROP/b", {{"S/Seed/crop_2.png", "two"}});
    listCrops({5, 6});
    ASSERT_TRUE(run(update()));

    // With nothing stored yet, both revisions are asked for as -1.
    EXPECT_EQ(takeSent().at(0), "data.get_dl_list all=1 req_revision=-1 sum_revision=-1");
    EXPECT_EQ(readFile(dataFile("CACHE/CROP/S/Seed/crop_2.png")), "two");
    // The package itself must not stay beside the files unpacked from it.
    EXPECT_FALSE(exists(dataFile("CACHE/CROP/a.zip")));
    EXPECT_EQ(content.requests().at(0).cookie, "") << "the session is the game server's alone";
    EXPECT_EQ(downloads().dlState, DownloadController::DownloadState::End);
    EXPECT_EQ(apiRequest().dat_rev, 6);
    EXPECT_EQ(world().targetFrameRate, 30);
    play("expect text DownloadController#909");

    // Revision 6, that of the last package, is now the starting point, so packages already held
    // need not be listed again.
    ASSERT_TRUE(run(downloads().setupDLList(false)));
    EXPECT_THAT(takeSent(), ElementsAre("data.get_dl_list all=1 req_revision=6 sum_revision=6"));
}

TEST_F(DownloadTest, AListReplyWithoutTargetsKeepsTheListReadBefore) {
    listCrops({5, 6});
    ASSERT_TRUE(run(downloads().setupDLList(false)));
    patch("data.get_dl_list", R"({"target":null})"); // a merge patch: the key is gone
    // The second reply has no targets, and the two entries of the first must still be there.
    ASSERT_TRUE(run(downloads().setupDLList(false)));
    EXPECT_EQ(downloads().dlInfo().download_list.size(), 2u);
    EXPECT_EQ(downloads().dlState, DownloadController::DownloadState::Init);
}

TEST_F(DownloadTest, AFailedPackageIsRecordedOnlyOnceARetryHasUnpackedIt) {
    // Only "a" is hosted, so "b" fails at first. Revision 5 may be recorded, as "a" is complete,
    // but 6 may not.
    host("CROP/a", {{"a.png", "a"}});
    listCrops({5, 6});
    begin(update());
    play("expect text DownloadController#263\nexpect text DownloadController#267\nexpect no node DLView");
    EXPECT_EQ(storedRevision(), 5);

    content.serve("/vexo/resource/CROP/b.zip", {.body = "not a zip file"});
    play("tap NetworkErrorWnd/yesBtn\nexpect node NetworkErrorWnd");
    // A sound zip that still cannot be unpacked: the first package has left a file named a.png
    // where this one needs a folder.
    host("CROP/b", {{"a.png/b.png", "cannot lie below a file"}});
    play("tap NetworkErrorWnd/yesBtn\nexpect node NetworkErrorWnd");
    EXPECT_EQ(storedRevision(), 5);

    host("CROP/b", {{"b.png", "b"}});
    play("tap NetworkErrorWnd/yesBtn");
    awaitEnd();
    play("expect node DLView");
    EXPECT_TRUE(completed);
    EXPECT_EQ(storedRevision(), 6);
    // One request for "a" and four for "b": absent, not a zip, not unpackable, and good. A retry
    // thus leaves finished packages alone.
    EXPECT_EQ(content.requests().size(), 5u);
}

TEST_F(DownloadTest, GivingUpLeavesTheDownloadPending) {
    // Listed but not hosted, so the download fails at its first package.
    listCrops({5});
    const TaskHandle task = appManager().start(update());
    play("expect node NetworkErrorWnd");
    // The higher frame rate holds while the window asks; giving up has to bring back 30, just as a
    // finished download does.
    EXPECT_EQ(world().targetFrameRate, 60);
    play("tap NetworkErrorWnd/noBtn\nwait frames 2\nexpect no node DLView");

    // All three must be reset, or a later attempt would take the abandoned download to be still
    // running.
    EXPECT_FALSE(task.running() || driver().isExec || downloads().isDownload());
    EXPECT_FALSE(driver().getIsDlDataUpdated());
    EXPECT_EQ(downloads().dlState, DownloadController::DownloadState::Init);
    EXPECT_EQ(world().targetFrameRate, 30);
}

TEST_F(NetTest, ADownloadThatStallsFailsAfterTenSeconds) {
    open();
    play("server stall .zip");
    driver().downloadView.isVisible = true;
    begin(downloads().versionUpdate(driver().downloadView, false));
    // Adds up to 9.5 seconds without a window, just under the limit; the text awaited next comes
    // when the limit is reached.
    play("wait seconds 3\nshot download_window\nwait seconds 6.5\nexpect no node NetworkErrorWnd");
    // The server is healed before the tap, so that the retry meets a working one.
    play(
        "expect text DownloadController#261\nwait frames 10\nshot download_stalled\nserver heal\ntap "
        "NetworkErrorWnd/yesBtn");
    awaitEnd();
    EXPECT_TRUE(completed);

    driver().downloadView.FadeOutHide();
    play("expect no node DLView");
}

TEST_F(DownloadTest, OnlyMissingFilesAreAskedForOnDemand) {
    const auto fetch = [this] {
        // The wanted items pile up between calls, so each round starts by clearing them.
        downloads().clearCheckResouceId();
        downloads().setCheckAvatarItems({101});
        downloads().setCheckResouceData(ItemKind::Object, 7, FileCategory::Animation);
        EXPECT_TRUE(run(downloads().getDLData()));
        play("wait idle");
        return takeSent();
    };
    // The object's animation is already there and its picture is not, so the request still names
    // the object, but for the picture alone.
    writeFile(dataFile("CACHE/OBJECT/ANIM/object_0000007.vordex"), "");
    host("AVATAR/hats", {{"M/avatar_00000101_0.png", ""}, {"S/avatar_00000101_0.png", ""}});
    patch("data.get_data_list", R"({"target":[{"item_id":101,"item_kind":2,"ver":1,"path":"hats","size":9}]})");
    EXPECT_THAT(fetch(), ElementsAre(R"(data.get_data_list item={"Avatar":{"101":{"k":2,"i":101,"t":3}},)"
                                     R"("Object":{"7":{"k":1,"i":7,"t":1}}})"));
    // Fetching single files says nothing about the packages as a whole, so no revision is
    // recorded.
    EXPECT_FALSE(exists(dataFile("data_revision")));
    EXPECT_TRUE(is_directory(dataFile("CACHE/OBJECT/S"))) << "looking makes the folder";

    // Now the picture exists too, and the avatar's files came with the first round. Nothing is
    // missing, and no request is sent.
    writeFile(dataFile("CACHE/OBJECT/S/object_0000007.png"), "");
    EXPECT_THAT(fetch(), IsEmpty());
}

TEST(DownloadList, DropsEntriesThatAreIncompleteOrLeadElsewhere) {
    const auto read = [](int kind, const std::string& path) {
        return DlTargetInfo::fromReply(
            Json::parse(fmt::format(R"({{"item_id":1,"item_kind":{},"ver":1,"size":5,"path":"{}"}})", kind, path)));
    };
    // The extension is added to the path in parsing, so the list names packages without it.
    EXPECT_EQ(read(7, "M/tickets").value().path, "M/tickets.zip");
    EXPECT_EQ(read(7, "tickets").value().kind, DataKind::Item);
    // A path becomes part of an address and of a file name. Steps upwards, absolute paths, the
    // characters that end an address's path, line breaks and empty paths are therefore all
    // dropped. The fifth but last but one holds an escape that JSON turns into a line break.
    for (const char* path : {"../uuid", "/etc/x", "a/../../b", "a?b", "a#b", "a\\nb", ""})
        EXPECT_FALSE(read(0, path)) << path;
    for (const int kind : {6, 12, 21, 90}) EXPECT_FALSE(read(kind, "a")) << kind;
    // Complete except for its size, which is enough to drop it.
    EXPECT_FALSE(DlTargetInfo::fromReply(Json::parse(R"({"item_id":1,"item_kind":0,"ver":1,"path":"a"})")));

    // Sizes round up to whole units: 36,700,160 bytes are exactly 35 times 1,048,576, while a
    // single byte over one megabyte already shows as 2MB.
    EXPECT_EQ(DlInfo{.ttl_size = 36'700'160}.getDataSize(DataUnit::MB), "35MB");
    EXPECT_EQ(DlInfo{.ttl_size = 1'048'577}.getDataSize(DataUnit::MB), "2MB");
}

TEST(DownloadList, ARevisionIsRecordedWhenTheListMovesPastIt) {
    const std::vector<DlTargetInfo> list{
        {.req_revision = 5}, {.req_revision = 5}, {.req_revision = 6}, {.sum_revision = 7}, {.sum_revision = 7}};
    DlRevisionInfoContainer stored;
    std::vector<std::pair<int, int>> recorded;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Null marks the end of the list. At index 0 the next entry also has revision 5, so
        // nothing is recorded; at index 1 the next has 6, so 5 is. The last entry has no successor
        // and records 7, which keeps a revision from counting before its final package.
        stored.advance(list[i], i + 1 < list.size() ? &list[i + 1] : nullptr);
        recorded.emplace_back(stored.req_revision, stored.sum_revision);
    }
    EXPECT_EQ(recorded, (std::vector<std::pair<int, int>>{{-1, -1}, {5, -1}, {6, -1}, {6, -1}, {6, 7}}));
}

Task askAndNote(Handle<DownloadConfirmBase> question, std::vector<bool>& answers) {
    // The same window is opened twice, and each await has to get the answer of its own opening,
    // not the one left from before.
    for (int i = 0; i < 2; ++i) answers.push_back(co_await question->answer("Title", "Explanation", "Note"));
}

TEST_F(DownloadTest, AQuestionGivesEachOpeningItsOwnAnswer) {
    std::vector<bool> answers;
    begin(askAndNote(world().scene().spawn<DownloadStartConfirm>("question"), answers));
    play("wait frames 10\nshot download_question\ntap question/yesBtn\ntap question/noBtn\nexpect no node question");
    EXPECT_THAT(answers, ElementsAre(true, false));
}

TEST_F(DownloadTest, DownloadingAgainDeletesWhatItsKindNamesAndNeverAKeptPurchase) {
    using Kind = DataReDownloadConfirm::Kind;
    for (const Kind kind : {Kind::Data, Kind::Images}) {
        // Written anew in each round, because the round before deleted some of them.
        for (const char* file :
             {"MasterVer", "ConstVer", "_InAppPurchase", "_billingItemId", "data_revision", "CACHE/CROP/a.png"}) {
            writeFile(dataFile(file), "");
        }
        enterGame();
        appManager().loadAndServerObjActive(false);
        auto& question =
            world().scene().spawn<DataReDownloadConfirm>("question", DataReDownloadConfirm::Host::ShortMenu, Action());
        question.open();
        question.setInfo(kind);
        play("wait frames 10\nshot download_again\ntap question/yesBtn\nwait frames 20");
        // Twenty frames after the tap the file is still there: the deletion waits for the change
        // to the title, so the running scene keeps its data.
        EXPECT_TRUE(exists(dataFile("MasterVer")));
        play("expect scene Title");

        const bool images = kind == Kind::Images;
        EXPECT_FALSE(exists(dataFile("MasterVer")) || exists(dataFile("ConstVer")));
        // The receipt of a purchase that the server has not settled is no game data, and stays.
        EXPECT_TRUE(exists(dataFile("_InAppPurchase")) && exists(dataFile("_billingItemId")));
        // Here the two kinds differ: fetching the images again also drops the cache and the
        // recorded revision, without which the packages would not all be listed again.
        EXPECT_EQ(exists(dataFile("data_revision")), !images);
        EXPECT_EQ(exists(dataFile("CACHE")), !images);
        EXPECT_EQ(DLAlertHideController().shouldWarn(100), !images);
    }
}

TEST_F(DownloadTest, ClearingTheCacheClaimsSuccessOnlyWhenAllIsGone) {
    int backToSettings = 0;
    // Spawns a new window each time, as the one before is gone after its answer.
    const auto ask = [&] {
        auto& question = world().scene().spawn<CacheClearConfirm>("question", [&] { ++backToSettings; });
        question.open();
        question.setInfo();
    };
    const std::filesystem::path cache = folders().cache();
    writeFile(cache / "a/picture.png", "");
    ask();
    play("wait frames 10\nshot clear_cache\ntap question/noBtn\nexpect no node question");
    EXPECT_EQ(backToSettings, 1);
    ask();
    play("tap question/yesBtn\nexpect text CacheClearConfirm#436\nwait frames 2");
    // The files are gone but their folder stays; is_empty would throw if it did not exist.
    EXPECT_TRUE(is_empty(cache / "a"));

    // A folder nested beyond the longest path cannot be emptied, whoever runs the test.
    std::filesystem::path deep = cache / "b";
    const std::string name(200, 'x');
    while (deep.native().size() < PATH_MAX - 2 * name.size()) deep /= name;
    // Each step of the loop adds 201 bytes and it stops within 400 of the limit, so this file can
    // still be written by its full path.
    writeFile(deep / "stuck.png", "");
    const std::filesystem::path longer = cache / name / name / name;
    create_directories(longer);
    // Moves the tree by its short top path, which is allowed at any depth. Three names of 200
    // characters now precede it, which puts the file beyond PATH_MAX.
    rename(cache / "b", longer / "b");
    writeFile(cache / "z/picture.png", "");
    appManager().loadAndServerObjActive(false);
    ask();
    play("tap question/yesBtn\nexpect text CacheClearConfirm#incomplete");
    // One folder that cannot be emptied must not keep the others from being cleared.
    EXPECT_TRUE(is_empty(cache / "z"));
    // Shortens the paths again, so that the clean-up after the test can delete the tree.
    rename(longer / "b", cache / "b");
}

} // namespace
} // namespace grelo
