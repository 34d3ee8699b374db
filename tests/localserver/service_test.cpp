/*
 * Checks what the server answers over HTTP, from registration, names and malformed requests to
 * content, files, injected mishaps and starts on saved worlds. Most tests talk to the fixture's
 * in-memory server through one device, whose clock moves only when a test moves it. The tests of
 * saved worlds work in turns: a first server writes the file and goes out of scope, the file may
 * be edited by SQL, and a second server opens it. Those scopes matter, since the edit must not
 * meet a running server. Many expected counts belong to the content the build provides and change
 * with it.
 */
#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <future>

#include "localserver/core/content.h"
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

using ServiceTest = ServerTest;

// What a client that holds nothing yet asks: the whole list, with no revision of its own.
const Fields kEverything = {{"all", "1"}, {"req_revision", "-1"}, {"sum_revision", "-1"}};

/// Born on a leap day, so that the same day of a year that has none is refused.
Fields leapDayRegistration(Device& device, const std::string& name) {
    Fields fields = registration(device, name);
    fields["by"] = "2000", fields["bm"] = "2", fields["bd"] = "29";
    return fields;
}

/// A folder that is gone after the test.
struct ScratchFolder {
    // Named by the process, so two of these at once in one test would share a folder. Declare it
    // before the servers that use it: it is then destroyed after them, once their files are
    // closed.
    fs::path path = fs::temp_directory_path() / fmt::format("grelo-server-test-{}", getpid());
    ~ScratchFolder() { fs::remove_all(path); }
};

TEST_F(ServiceTest, ANewcomerRegistersAndLandsOnAPlayableFarm) {
    // The refusals tell the stages apart: -36 before any login, -33 for a device id the server
    // does not know, and -34 below for a device that is logged in but not registered.
    EXPECT_EQ(code("user.mypage2"), -36);
    EXPECT_EQ(code("login", {{"uuid", "made-up"}}), -33);
    Json login = device.login();
    EXPECT_EQ(login["registered"], false);
    EXPECT_EQ(login["tutorial"], true);
    EXPECT_EQ(code("user.mypage2"), -34);

    const Fields form = leapDayRegistration(device, "安安");
    // Each round spoils one field of a form that is otherwise good: a year without 29 February, a
    // sex other than 0 or 1, and an outfit of the single id 1, which has a code of its own. The
    // unspoiled form must still succeed afterwards, so a refusal may leave nothing behind.
    for (const auto& [key, value, expected] : {std::tuple{"by", "2001", -1}, {"sex", "2", -1}, {"avatar", "1", 4}}) {
        Fields spoiled = form;
        spoiled[key] = value;
        EXPECT_EQ(code("register", spoiled), expected) << key;
    }
    EXPECT_EQ(ok("register", form)["name"], "安安");
    // The same device cannot register twice, though its form is still good.
    EXPECT_EQ(code("register", form), 1);
    EXPECT_EQ(device.login()["registered"], true);

    // The farm's guided lessons and the match-making lessons are ahead.
    Json page = ok("user.mypage2");
    // The exact sizes catch a field or a piece of land that is added or lost by accident.
    EXPECT_EQ(page["user_param"].size(), 20u);
    EXPECT_EQ(page["user_param"]["flag"], 0);
    EXPECT_EQ(page["task"], Json::array({0, 1, 2, 3}));
    // The birthday is given as month and day, without the year.
    EXPECT_EQ(page["user"]["birth_dt"], "02-29");
    EXPECT_EQ(page["farm"]["land"].size(), 18u);
    EXPECT_EQ(page["farm"]["crop"], Json::array());
    EXPECT_GT(ok("user.get_item", {{"id", "11"}})["crop"][0]["seed_num"], 0);
}

TEST_F(ServiceTest, NamesAreChecked) {
    device.login();
    // The plain space in front and the ideographic one behind are cut off, which leaves eight
    // characters. That is the longest length allowed, as the nine of "123456789" are refused
    // below.
    EXPECT_EQ(ok("check_name", {{"name", " 一二三四五六七八\u3000"}})["name"], "一二三四五六七八");
    // Quotes and dashes that mean something in SQL are ordinary characters of a name and come back
    // unchanged.
    EXPECT_EQ(ok("check_name", {{"name", "'; a=b--"}})["name"], "'; a=b--");
    // Code 3 answers a name too like one the world already has, as in the tests of older worlds
    // below. Code 2 refuses the name for itself, and "name_error" says why.
    EXPECT_EQ(code("check_name", {{"name", "小滿"}}), 3);
    // Error 1 is for blank or too long, 2 for characters that are not allowed, among them bytes
    // that are not UTF-8, and 3 for a name with reserved words.
    for (const auto& [name, error] :
         {std::pair{"  ", 1}, {"123456789", 1}, {"a\tb", 2}, {"<b>", 2}, {"\xff\xfe", 2}, {"官方小編", 3}}) {
        Json reply = device.send("check_name", {{"name", name}});
        EXPECT_EQ(reply["res_code"], 2) << name;
        EXPECT_EQ(reply["name_error"], error) << name;
    }
}

TEST_F(ServiceTest, MalformedRequestsAreRefused) {
    play("farmer");
    // Among them are a missing field, a repeated one, a trailing comma, a number beyond 32 bits
    // (99999999999 against 2147483647), a negative and a fractional amount, and JSON nested
    // 100,000 deep, which could exhaust the stack of a parser that calls itself for each bracket.
    // Each has to get a readable reply with -1, as a broken connection would leave code() nothing
    // to parse.
    const std::pair<const char*, Fields> requests[] = {
        {"no.such_command", {}},
        {"farm.water", {{"farm", "0"}}},
        {"farm.water", {{"farm", "7"}, {"field", "3"}}},
        {"farm.water", {{"farm", "0"}, {"field", "3,3"}}},
        {"farm.water", {{"farm", "0"}, {"field", "3,"}}},
        {"farm.water", {{"farm", "0"}, {"field", "99999999999"}}},
        {"user.sell_crop", {{"crop", "[[1,0,-5]]"}}},
        {"user.sell_crop", {{"crop", "[[1,9,1]]"}}},
        {"user.sell_crop", {{"crop", "[[1,0,1.5]]"}}},
        {"user.sell_crop", {{"crop", std::string(100'000, '[')}}},
        {"data.get_data_list", {{"item", R"({"Avatar":{"1":{"k":"x"}}})"}}},
        {"data.get_data_list", {{"item", "7"}}},
    };
    for (const auto& [api, fields] : requests) EXPECT_EQ(code(api, fields), -1) << api;
}

TEST_F(ServiceTest, MasterDataIsCompleteAndSorted) {
    // The id works as a set of bits: 2 and 8 each pick one category in these tests, and 33554431
    // is 2^25 - 1, the 25 lowest bits together. Every category that has a version must be in the
    // reply.
    Json all = ok("data.get_data", {{"id", "33554431"}});
    const Json versions = ok("data.get_version")["versions"];
    EXPECT_EQ(versions.size(), 23u);
    for (const Json& category : versions) EXPECT_TRUE(all[category["name"].get<std::string>()].is_array()) << category;
    for (const char* name : {"crop", "object", "avatar_item", "support_item", "interior_item"}) {
        // Finds the first neighbours that do not rise. Because of the >=, equal ids count as
        // misplaced too: 1, 2, 2 stops at the first 2. Reaching the end therefore means strictly
        // ascending and without duplicates.
        const auto misplaced = std::adjacent_find(all[name].begin(), all[name].end(),
                                                  [](const Json& a, const Json& b) { return a["id"] >= b["id"]; });
        EXPECT_EQ(misplaced, all[name].end()) << name;
    }
    EXPECT_EQ(ok("data.get_const")["const"].size(), 49u);

    const int count = ok("data.get_split", {{"id", "0"}})["splits"][0]["column_sum"];
    // Starts at the last row and asks for 100: a limit that runs past the end gives just what is
    // left, here one row.
    const Json tail = ok("data.get_data", {{"id", "8"}, {"offset", std::to_string(count - 1)}, {"limit", "100"}});
    EXPECT_EQ(tail["avatar_item"], Json::array({all["avatar_item"].back()}));
}

TEST_F(ServiceTest, ANewVersionTopsAllOthers) {
    set("master object");
    set("master crop 1 name 大蘿蔔");
    Json reply = ok("data.get_version");
    // Both categories start at 1. The change to object takes 2, and the one to crop then takes 3
    // rather than its own next number, 2. A client can so compare one highest number to learn that
    // anything changed.
    EXPECT_EQ(rowWith(reply["versions"], "name", "crop")["version"], 3);
    EXPECT_EQ(reply["last_data_ver"], 3);
    EXPECT_EQ(ok("data.get_data", {{"id", "2"}})["crop"][0]["name"], "大蘿蔔");
}

TEST_F(ServiceTest, PackagesAreListedUntilTheClientHasThem) {
    Json list = ok("data.get_dl_list", kEverything);
    const Json items = rowWith(list["target"], "item_kind", 3);
    EXPECT_EQ(items["req_revision"], list["last_appdata_rev"]);
    // The size in the list must be the exact number of bytes that the download delivers.
    EXPECT_EQ(device.get("/vexo/resource/ITEM/" + items["path"].get<std::string>() + ".zip?ver=1").body.size(),
              items["size"]);
    EXPECT_EQ(rowWith(list["target"], "item_kind", 22)["sum_revision"], 1);

    // A client at revision 1 has nothing left to fetch, until the set-up adds a package, which
    // must then be the only row.
    const Fields upToDate = {{"all", "0"}, {"req_revision", "1"}, {"sum_revision", "-1"}};
    EXPECT_EQ(ok("data.get_dl_list", upToDate)["target"], Json::array());
    set("new_package");
    EXPECT_EQ(ok("data.get_dl_list", upToDate)["target"].size(), 1u);

    // Asks for two single files by category and id, and gets a row for each; a category without
    // ids gives an empty list.
    const Json wanted = {
        {"Interior", {{"3", {{"k", 22}, {"i", 3}, {"t", 3}}}, {"4", {{"k", 22}, {"i", 4}, {"t", 3}}}}}};
    EXPECT_EQ(ok("data.get_data_list", {{"item", wanted.dump()}})["target"].size(), 2u) << "pictures and animations";
    EXPECT_EQ(ok("data.get_data_list", {{"item", R"({"Object":{}})"}})["target"], Json::array());
}

TEST_F(ServiceTest, OnlyServedFilesCanBeFetched) {
    EXPECT_EQ(device.get("/vexo/html/userAgreement.html?tm=1").status, 200);
    // A page that needs a login, a path that climbs out of its folder, an absolute path behind an
    // encoded slash, an index beside the served files, and a bare folder: all get the same 404.
    for (const char* path : {"/vexo/?api=welcome", "/vexo/html/../../master/crop.json", "/vexo/image/%2Fetc/passwd",
                             "/vexo/resource/index.json", "/vexo/html/"}) {
        EXPECT_EQ(device.get(path).status, 404) << path;
    }
    // After the login the welcome page is served, but a page name that climbs to another folder is
    // still not found, even though the file it leads to exists.
    device.login();
    EXPECT_EQ(device.get("/vexo/?api=welcome").status, 200);
    EXPECT_EQ(device.get("/vexo/?api=../html/userAgreement").status, 404);
}

TEST_F(ServiceTest, MaintenanceEndsByTheClock) {
    set("maintenance 600");
    Json reply = device.send("issue_uuid");
    EXPECT_EQ(reply["res_code"], -17);
    // The clock starts at 10:00 and 600 seconds make 10:10. The wait below lands exactly on that
    // moment, which already counts as after the maintenance.
    EXPECT_EQ(reply["maint_ed_dttm"], "2025-04-15 10:10:00");
    wait(600);
    ok("issue_uuid");
}

TEST_F(ServiceTest, MishapsStrikeOnceAndAreLogged) {
    using enum Mishap::Kind;
    play("new");
    TestControl& control = server.control();
    // Drops what the login sent, so that the count at the end covers only the requests made from
    // here on.
    control.takeReceived();
    const Fields plow = {{"farm", "0"}, {"field", "1"}};

    // The patch is merged into the refusal, so a test can give the reply fields that go with its
    // code.
    control.inject("farm.plow_field", {.kind = Refuse, .code = 6, .patch = R"({"set_error":2})"});
    EXPECT_EQ(device.send("farm.plow_field", plow)["set_error"], 2);
    control.inject("*", {Drop});
    // Status 0 is the fixture's sign of a connection that broke without a reply.
    EXPECT_EQ(device.post("farm.plow_field", plow).status, 0);

    control.inject("farm.plow_field", {Stall});
    // Sent from another thread, as the post returns only once the stall ends. The loop below waits
    // until the server holds the request; healing sooner would come before there was anything to
    // free. The device must not be used here until get() returns.
    auto stalled = std::async(std::launch::async, [&] { return device.post("farm.plow_field", plow).status; });
    while (control.stalledRequests() == 0) std::this_thread::yield();
    control.heal();
    EXPECT_EQ(stalled.get(), 0);
    // Still full: the plows that were refused, dropped and stalled cost nothing.
    EXPECT_EQ(status()["ap_now"], 50);

    control.inject("farm.plow_field", {Garble});
    EXPECT_FALSE(Json::accept(device.post("farm.plow_field", plow).body));
    // The garbled one was carried out and only its reply was spoiled, so it cost 4: 50 - 4 = 46.
    EXPECT_EQ(status()["ap_now"], 46);

    // With a skip of 1 the first request passes, the second is struck, and the third passes
    // because the mishap is used up.
    control.inject(".html", {.kind = Refuse, .code = 404, .skip = 1});
    for (const int expected : {200, 404, 200}) EXPECT_EQ(device.get("/vexo/html/userAgreement.html").status, expected);

    const auto received = control.takeReceived();
    // Four plows, two status requests and three pages make nine, so requests that got no proper
    // reply are logged as well.
    ASSERT_EQ(received.size(), 9u);
    EXPECT_EQ(received.front().fields.at("field"), "1");
    EXPECT_EQ(received.back().target, "/vexo/html/userAgreement.html");
}

TEST_F(ServiceTest, AStallEndsWhenTheClientHangsUp) {
    server.control().inject("issue_uuid", {Mishap::Kind::Stall});
    // The stall sends nothing, so the client gives up after 50 ms and closes its socket, which is
    // what the server has to notice.
    device.patience = std::chrono::milliseconds(50);
    EXPECT_EQ(device.post("issue_uuid").status, 0);
    // The server learns of it in its own time, so the test polls, but fails after ten seconds
    // instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.control().stalledRequests() > 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        std::this_thread::yield();
    }
}

TEST_F(ServiceTest, OneAddressRegistersOnlySoManyPlayersInAWhile) {
    ServerOptions bounded = options();
    bounded.registrationsPerAddress = 3;
    LocalServer shared(bounded);
    // Each call is a new device with a new session, so only the address they share can be what is
    // counted.
    const auto registers = [&](const std::string& name) {
        Device phone(shared.port());
        phone.login();
        return phone.send("register", registration(phone, name)).at("res_code").get<int>();
    };
    // A refused registration is not counted, and set-ups have no address.
    EXPECT_EQ(registers("官方"), 2);
    shared.control().preparePlayer("farmer");
    EXPECT_EQ(registers("Ann"), 0);
    EXPECT_EQ(registers("Bo"), 0);
    shared.control().setTime(*bounded.time + 1800);
    // Ann and Bo came at the start, so Cy half an hour later is the third and fills the bound; Di
    // is the fourth and gets 5.
    EXPECT_EQ(registers("Cy"), 0);
    EXPECT_EQ(registers("Di"), 5);
    // An hour after the first two, two more may come, but not a third.
    shared.control().setTime(*bounded.time + 3600);
    // Ann and Bo are exactly 3600 seconds old and no longer count, while Cy with 1800 still does.
    // Di and Ed make three again, so Fa is refused.
    EXPECT_EQ(registers("Di"), 0);
    EXPECT_EQ(registers("Ed"), 0);
    EXPECT_EQ(registers("Fa"), 5);

    ServerOptions unbounded = options();
    // Zero means no bound at all; 25 registrations from one address show it.
    unbounded.registrationsPerAddress = 0;
    LocalServer own(unbounded);
    for (int i = 0; i < 25; ++i) {
        Device phone(own.port());
        phone.login();
        ASSERT_EQ(phone.send("register", registration(phone, fmt::format("P{}", i))).at("res_code"), 0) << i;
    }
}

TEST_F(ServiceTest, BadSetUpsAndStartsThrow) {
    // Fails because no player has been prepared yet whom the gold could go to.
    EXPECT_THROW(set("give gold 1"), std::runtime_error);
    play("new");
    // An unknown set-up, a missing value, one value too many, an unknown good and a cell that the
    // farm does not have.
    for (const char* words : {"no_such_key", "ap", "ap 1 2", "give rubies 1", "cell 999 ripe"}) {
        EXPECT_THROW(set(words), std::runtime_error) << words;
    }
    EXPECT_THROW(play("nobody"), std::runtime_error);
    ServerOptions taken = options();
    // The fixture's server holds this port, so a second one must throw instead of coming up where
    // no client reaches it.
    taken.port = server.port();
    EXPECT_THROW(LocalServer{taken}, std::runtime_error);
    EXPECT_THROW(LocalServer({.contentDir = "/nowhere"}), std::runtime_error);
}

TEST_F(ServiceTest, AWorldSavedBeforeColumnsWereAddedGetsThemAtItsNextStart) {
    const ScratchFolder folder;
    ServerOptions saved = options();
    saved.dataDir = folder.path;
    {
        // Ends with its block, so the file is closed before the next block edits it.
        LocalServer first(saved);
        Device phone(first.port());
        phone.login();
        phone.send("register", registration(phone, "Ｆａｒｍ１"));
    }
    {
        Database older(folder.path / "world.sqlite");
        // Takes the world back to an older layout. The index goes first, as SQLite does not drop a
        // column that an index still uses. The two tables are made again with fewer columns.
        older.script(
            "DROP INDEX users_by_folded_name; ALTER TABLE users DROP COLUMN folded_name;"
            "DROP TABLE friendships; DROP TABLE gifts;"
            "CREATE TABLE friendships (user INTEGER, friend INTEGER, points INTEGER, PRIMARY KEY (user, friend));"
            "CREATE TABLE gifts (id INTEGER PRIMARY KEY, user INTEGER, kind INTEGER, item INTEGER, num INTEGER,"
            " message TEXT, sent INTEGER)");
    }
    LocalServer second(saved);
    Device phone(second.port());
    phone.login();
    // Names stored before they were kept folded are folded at the start, and still keep their look-alikes out.
    EXPECT_EQ(phone.send("check_name", {{"name", "Farm1"}}).at("res_code"), 3);
    phone.send("register", registration(phone, "Ann"));
    // These two commands read the tables that were made again above, so they fail if the start did
    // not add the missing columns.
    EXPECT_EQ(phone.send("friend.list").at("res_code"), 0);
    EXPECT_EQ(phone.send("present.list", {{"gift", "0"}}).at("res_code"), 0);
}

TEST_F(ServiceTest, AWorldWhoseNamesWereFoldedByAnOlderRuleIsFoldedAgainAtItsNextStart) {
    struct Case {
        /// Turns Ann's and Bo's names into what an older check let through, each folded as written.
        const char* older;
        // Names that must be refused with 3, since they look like one of the two stored names.
        std::vector<std::string> alikes;
        // A name near to them that must stay available, so that folding does not refuse too much.
        const char* free;
    };
    // Each script also deletes the mark of the step that folds names, which makes that step due
    // again at the next start. char() takes code points in decimal: 65024 is U+FE00, 8232 is
    // U+2028 and 8413 is U+20DD.
    const Case cases[] = {
        {// A selector hidden inside, and letters that look like others, before names were folded by look.
         "UPDATE users SET name = '小' || char(65024) || '芽', folded_name = '小' || char(65024) || '芽' "
         "WHERE name = 'Ann';"
         "UPDATE users SET name = 'Farm1', folded_name = 'Farm1' WHERE name = 'Bo';"
         "DELETE FROM seeds WHERE name = 'names by look'",
         {"小芽", "Farml", "FarmI"},
         "Farm2"},
        {// A line separator and a doubled enclosing mark, before either was dropped from the key.
         "UPDATE users SET name = '攻一' || char(8232), folded_name = '攻一' || char(8232) WHERE name = 'Ann';"
         "UPDATE users SET name = '攻' || char(8413, 8413), folded_name = '攻' || char(8413, 8413) "
         "WHERE name = 'Bo';"
         "DELETE FROM seeds WHERE name = 'names without breaks or repeated marks'",
         {"攻一", "攻\u20DD"},
         "攻二"},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so the second case does not find the world of the first.
        const ScratchFolder folder;
        ServerOptions saved = options();
        saved.dataDir = folder.path;
        {
            LocalServer first(saved);
            for (const char* name : {"Ann", "Bo"}) {
                Device phone(first.port());
                phone.login();
                phone.send("register", registration(phone, name));
            }
        }
        // The database is a temporary and closes at the end of this statement, before the second
        // server opens the file.
        Database(folder.path / "world.sqlite").script(c.older);
        LocalServer second(saved);
        Device phone(second.port());
        phone.login();
        for (const std::string& alike : c.alikes) {
            EXPECT_EQ(phone.send("check_name", {{"name", alike}}).at("res_code"), 3) << alike;
        }
        EXPECT_EQ(phone.send("check_name", {{"name", c.free}}).at("res_code"), 0) << c.free;
    }
}

TEST(StartSteps, OneThatBreaksAConstraintIsUndoneAndLoggedAndRunAgainWhileTheWorldServes) {
    const SavedWorld world("constraint-start", "farmer");
    {
        // A world edited by hand, whose rows refuse what a one-time step and a step of every start write.
        Database db(world.file);
        // Without its mark the one-time step runs again at the next start, and with the table
        // emptied it has a row to insert, which the trigger then refuses.
        db.run("DELETE FROM seeds WHERE name = 'serial'");
        db.run("DELETE FROM serial_world");
        db.script(
            "CREATE TRIGGER refused_serial BEFORE INSERT ON serial_world BEGIN SELECT RAISE(ABORT, 'by hand'); END;"
            "CREATE TRIGGER refused_versions BEFORE INSERT ON master_versions "
            "BEGIN SELECT RAISE(ABORT, 'by hand'); END;");
    }
    // Must begin before the world is opened, because the messages are written during the start.
    testing::internal::CaptureStderr();
    {
        const OpenWorld open(world);
        // A copy, since `open` is const and sending changes a device.
        Device device = open.device;
        EXPECT_EQ(device.send("user.return").at("res_code"), 0);
        EXPECT_EQ(device.send("data.get_version").at("res_code"), 0);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("one-time step \"serial\": The server's database failed: by hand"), log.npos) << log;
    const auto everyStart = log.find("The start's step ");
    EXPECT_NE(everyStart, log.npos) << log;
    // Searched from the message about the every-start step onwards, because "by hand" already
    // stands in the one-time step's message and would match there.
    EXPECT_NE(log.find("by hand.; left out.", everyStart), log.npos) << log;
    {
        Database db(world.file);
        // The mark is absent along with the row: a step that fails may not count as done, or it
        // would never run again.
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM seeds WHERE name = 'serial'"), 0) << "due again";
        EXPECT_EQ(db.number("SELECT COUNT(*) FROM serial_world"), 0) << "undone";
        db.script("DROP TRIGGER refused_serial; DROP TRIGGER refused_versions");
    }
    { const OpenWorld again(world); }
    Database db(world.file);
    // With the triggers gone the start in between has caught up, and both the mark and the row are
    // there exactly once.
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM seeds WHERE name = 'serial'"), 1);
    EXPECT_EQ(db.number("SELECT COUNT(*) FROM serial_world"), 1);
}

TEST(StartSteps, MissingContentStillEndsTheStart) {
    // The content as baked, but for a master file that only a step of every start reads, for its version.
    const ScratchFolder folder;
    const fs::path baked = ServerTest::options().contentDir;
    fs::create_directories(folder.path / "content" / "master");
    // Everything but "master" is linked whole. That folder has to be a real one, so that a single
    // file can be left out of it without touching the build's content.
    for (const auto& entry : fs::directory_iterator(baked)) {
        if (entry.path().filename() != "master")
            fs::create_symlink(entry.path(), folder.path / "content" / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(baked / "master")) {
        if (entry.path().filename() != "tips.json") {
            fs::create_symlink(entry.path(), folder.path / "content" / "master" / entry.path().filename());
        }
    }
    ServerOptions options = ServerTest::options();
    options.contentDir = folder.path / "content";
    options.dataDir = folder.path / "world";
    // Unlike a row that the database refuses, which the start logs and leaves out, a missing file
    // is an error that reaches the caller.
    EXPECT_THROW(LocalServer{options}, MissingContent);
}

TEST_F(ServiceTest, TheWorldSurvivesARestartAndHoldsNoDeviceId) {
    const ScratchFolder folder;
    ServerOptions saved = options();
    saved.dataDir = folder.path;
    // Kept outside the block, since the second server must recognise the same device after the
    // first is gone.
    std::string uuid;
    {
        LocalServer first(saved);
        Device phone(first.port());
        phone.login();
        phone.send("register", registration(phone, "Ann"));
        phone.send("farm.plow_field", {{"farm", "0"}, {"field", "5"}});
        uuid = phone.uuid;
    }
    std::ostringstream bytes;
    bytes << std::ifstream(folder.path / "world.sqlite").rdbuf();
    // Finding the name shows that the player's data really is in these bytes; only then does the
    // missing id in the next check mean anything.
    EXPECT_NE(bytes.str().find("Ann"), std::string::npos);
    EXPECT_EQ(bytes.str().find(uuid), std::string::npos);

    LocalServer second(saved);
    Device phone(second.port());
    phone.uuid = uuid;
    // The login still works with the old id, although the file does not contain it as text.
    EXPECT_EQ(phone.login()["user_param"]["name"], "Ann");
    Json page = phone.send("user.mypage2");
    // Field 5 was plowed before the restart, so the piece of land at index 5 must still have the
    // status 1.
    EXPECT_EQ(page["farm"]["land"][5]["status"], 1);
    EXPECT_EQ(page["last_data_ver"], 1);
    EXPECT_EQ(page["last_appdata_rev"], 1);
}

} // namespace
} // namespace grelo::server
