/*
 * Tests the game's file helpers on real files in a temporary folder, which the fixture hands to
 * its world as the game's folders. The path functions are checked as plain text. Deleting is
 * checked by what remains afterwards, and unpacking runs as a task over the world's frames, with
 * its progress and result kept in the fixture.
 */
#include "game/core/files.h"

#include <gmock/gmock.h>

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/strings.h"
#include "game/core/packages.h"
#include "support/zip_files.h"

namespace grelo::CommonFunc {
namespace {

using testing::ElementsAre;

TEST(FilePaths, SplitIntoFolderAndExtension) {
    EXPECT_EQ(findFolderPath("a//b/c.png"), "a//b");
    EXPECT_EQ(findFolderPath("/data/CACHE/"), "/data/CACHE");
    // A file directly under the root gives an empty folder, just like a bare name.
    for (const char* path : {"/x", "c.png", ""}) EXPECT_EQ(findFolderPath(path), "");
    EXPECT_EQ(findFileExtension("a/b.c/d.tar.gz"), "gz");
    // A name without a dot is returned whole, and the dot in its folder is ignored.
    EXPECT_EQ(findFileExtension("a.b/README"), "README");
    EXPECT_EQ(findFileExtension("a/b/"), "");
}

class GameFilesTest : public testing::Test {
protected:
    GameFilesTest() { world_.provide<Folders>(temporary_.path()); }

    /// Unpacks "package.zip" into "CACHE" and returns the number of frames that took.
    int unpack() {
        // The task runs at once up to its first wait, so one that fails before it takes 0 frames.
        const TaskHandle task = world_.tasks().start(world_.scene(), unpacking());
        int frames = 0;
        for (; task.running(); ++frames) world_.runFrame();
        // The package is removed whether or not it could be unpacked.
        EXPECT_FALSE(fileExists("package.zip"));
        return frames;
    }

    std::vector<int> progress;
    bool complete = false;

private:
    Task unpacking() {
        // Held in a local variable, so that it lives as long as the unpacking that calls it.
        const Callback<int> report = [this](int percent) { progress.push_back(percent); };
        complete = co_await openZipFile(internalPath("package.zip"), internalPath("CACHE"), report);
    }

    // Declared before the world, so it is destroyed after it and the folder outlasts the tasks.
    TemporaryFolder temporary_;
    World world_;
};

TEST_F(GameFilesTest, DeletingStaysWhereItBelongs) {
    writeFile(internalPath("uuid"), "id");
    writeFile(internalPath("CACHE/a/b"), "");
    writeFile(folders().cache() / "deep/file", "");
    // Clearing the cache must not follow this link, or it would empty the data folder.
    std::filesystem::create_directory_symlink(folders().data(), folders().cache() / "link");

    // These name the data folder itself, something above it, or a file; none of them may be
    // deleted.
    for (const char* path : {"", ".", "./", "..", "CACHE/..", "uuid"}) FolderDelete(path);
    FolderDelete("CACHE");
    deleteCacheFile();
    deleteUserFile();
    deleteMasterFile(true);

    EXPECT_EQ(LoadBin(internalPath("uuid")), "id");
    EXPECT_FALSE(folderExists("CACHE"));
    // Files in the cache go, but its folders stay.
    EXPECT_TRUE(is_empty(folders().cache() / "deep"));
}

TEST_F(GameFilesTest, StartingAfreshForgetsTheSettingsButNeverAKeptPurchase) {
    for (const char* file : {"loginData", "bgmSeSetting", "_InAppPurchase", "_billingItemId"}) {
        writeFile(internalPath(file), "x");
    }
    deleteUserFile();
    EXPECT_FALSE(fileExists("loginData") || fileExists("bgmSeSetting"));
    // Only the server's answer for good settles a purchase that the store charged.
    EXPECT_TRUE(fileExists("_InAppPurchase") && fileExists("_billingItemId"));
}

TEST_F(GameFilesTest, APackageUnpacksOverFramesWithItsProgress) {
    std::vector<std::pair<std::string, std::string>> entries{{"a/", ""}, {"b/", ""}, {"c/", ""}};
    for (int i = 0; i < 12; ++i) entries.emplace_back("a/deep/" + std::to_string(i), "data");
    writeZip(internalPath("package.zip"), entries);
    EXPECT_EQ(unpack(), 3);
    EXPECT_TRUE(complete);
    // Progress counts the 12 files and not the 3 folders, rounded down: 1 of 12 is 8, 2 are 16.
    EXPECT_THAT(progress, ElementsAre(8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91, 100));
    // The package has no entry for a/deep, so the folder is made for the file.
    EXPECT_EQ(LoadBin(internalPath("CACHE/a/deep/11")), "data");
    EXPECT_TRUE(folderExists("CACHE/c"));
}

TEST_F(GameFilesTest, ADamagedEntryFailsThePackageButNotItsNeighbours) {
    const std::string zip = internalPath("package.zip");
    writeZip(zip, {{"../escaped", "x"}, {internalPath("absolute"), "x"}, {"damaged", "original"}, {"last", "fine"}});
    // Both words have eight letters, so the sizes in the package still hold and the checksum is
    // what fails.
    writeFile(zip, replaceAll(readFile(zip), "original", "tampered"));
    unpack();
    EXPECT_FALSE(complete);
    for (const char* path : {"escaped", "absolute", "CACHE/damaged"}) EXPECT_FALSE(fileExists(path)) << path;
    EXPECT_EQ(LoadBin(internalPath("CACHE/last")), "fine");
}

TEST_F(GameFilesTest, WhatIsNoPackageFailsAtOnce) {
    writeFile(internalPath("package.zip"), "<html>");
    // Set beforehand, so that the false below must come from the task.
    complete = true;
    EXPECT_EQ(unpack(), 0);
    EXPECT_FALSE(complete);
}

} // namespace
} // namespace grelo::CommonFunc
