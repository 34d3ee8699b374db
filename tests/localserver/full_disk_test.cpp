#include "localserver/core/database.h"
#include "localserver/server_fixture.h"
#include "support/file_size_limit.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

constexpr int kStorageFull = -507;

/// What a world of the release before kept: replies of devices since forgotten, 20 MB of them, which its next start
/// forgets, in a file that gives back no pages.
void keepRepliesAsTheReleaseBefore(const fs::path& world, std::int64_t now) {
    Database db(world);
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) INSERT INTO command_keys "
        "(device, key, user, form, reply, made, size) SELECT 'gone' || i, 'k', 0, '', hex(randomblob(25000)), ?, 0 "
        "FROM n",
        {now});
    db.run("DELETE FROM seeds WHERE name = 'command_key_sizes'");
    db.script("PRAGMA auto_vacuum = NONE; VACUUM; PRAGMA wal_checkpoint(TRUNCATE)");
}

TEST(FullDiskTest, AStartOpensTheWorldWhateverTheDiskAndConvertsItOnceThereIsRoom) {
    SavedWorld saved("full-disk-start", "farmer");
    keepRepliesAsTheReleaseBefore(saved.file, *saved.options.time);
    const auto size = fs::file_size(saved.file);
    Device device(0);
    {
        // No file grows past a tenth of the world's size: the world can be neither rewritten nor cleared.
        const FileSizeLimit full(size / 10);
        LocalServer server(saved.options);
        device = Device(server.port());
        device.uuid = saved.uuid;
        EXPECT_EQ(device.login().at("res_code"), kStorageFull);
        EXPECT_EQ(device.send("user.return").at("res_code"), kStorageFull);
        EXPECT_EQ(device.get("/vexo/image/none.png").status, 404) << "the content is served still";
    }
    {
        // No room even for the index of the world's log.
        const FileSizeLimit full(0);
        LocalServer server(saved.options);
        device = Device(server.port());
        device.uuid = saved.uuid;
        EXPECT_EQ(device.login().at("res_code"), kStorageFull);
    }
    EXPECT_EQ(fs::file_size(saved.file), size) << "nothing was lost or changed";
    {
        LocalServer server(saved.options);
        device = Device(server.port());
        device.uuid = saved.uuid;
        EXPECT_EQ(device.login().at("res_code"), 0);
    }
    EXPECT_LT(fs::file_size(saved.file), size / 4) << "converted, and the replies forgotten";
}

TEST(FullDiskTest, ACommandThatCannotBeWrittenIsToldSoAndDoesNothing) {
    SavedWorld saved("full-disk-command", "farmer");
    OpenWorld world(saved);
    const auto gold = [&] { return world.device.send("user.return").at("user_param").at("gold").get<int>(); };
    const int before = gold();
    const Fields purchase = {
        {"id", "1"}, {"data", sandboxReceipt("full", "gold_30", *saved.options.time)}, {"signature", "sandbox"}};
    {
        const FileSizeLimit full(0);
        EXPECT_EQ(world.device.send("billing.verify", purchase).at("res_code"), kStorageFull);
    }
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(world.device.send("billing.verify", purchase).at("res_code"), 0) << "sent again once there is room";
    EXPECT_EQ(gold(), before + 30);
}

} // namespace
} // namespace grelo::server
