#include <gmock/gmock.h>

#include <algorithm>
#include <random>
#include <thread>

#include <fmt/ranges.h>

#include "localserver/core/call.h"
#include "localserver/core/database.h"
#include "localserver/core/refusal.h"
#include "localserver/core/secrets.h"
#include "localserver/older_worlds.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using TransferTest = ServerTest;

TEST_F(TransferTest, OnlyTheNewestCodeMovesTheAccountAndOnlyOnce) {
    play("farmer");
    const std::string replaced = ok("user.issue_transfer_code").at("code");
    const std::string newest = ok("user.issue_transfer_code").at("code");
    const auto transfer = [](Device& to, const std::string& id, const std::string& code) {
        return to.send("transfer", {{"id", id}, {"code", code}}).at("res_code");
    };

    Device second(server.port()), third(server.port());
    second.login();
    third.login();
    EXPECT_EQ(transfer(device, "1001", newest), 3);
    EXPECT_EQ(transfer(second, "1001", replaced), 1);
    EXPECT_EQ(transfer(second, "42", newest), 1);
    EXPECT_EQ(transfer(second, "1001", newest), 0);
    EXPECT_EQ(transfer(third, "1001", newest), 1);

    EXPECT_EQ(second.login().at("registered"), true);
    EXPECT_EQ(device.login().at("res_code"), -35);
}

TEST_F(TransferTest, ACodeExpires) {
    play("farmer");
    const std::string issued = ok("user.issue_transfer_code").at("code");
    wait(30 * 24 * 60 * 60);
    EXPECT_EQ(code("user.get_transfer_code"), 1);

    Device second(server.port());
    second.login();
    EXPECT_EQ(second.send("transfer", {{"id", "1001"}, {"code", issued}}).at("res_code"), 2);
}

TEST_F(TransferTest, AReceiptMustBeSignedAndOfAProductTheStoreSellsWhicheverBillingItemTheDeviceNotedBeside) {
    play("farmer");
    const std::int64_t gold = status().at("gold");
    const std::string receipt = sandboxReceipt("a1", "gold_30", now());
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "forged"}}), 2);
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", "[1"}, {"signature", "sandbox"}}), 2);
    const std::string unsold = sandboxReceipt("a2", "gold_9999", now());
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", unsold}, {"signature", "sandbox"}}), 6);
    // The receipt says what the store charged; the device's note of it may be lost or wrong.
    EXPECT_EQ(code("billing.verify", {{"id", "3"}, {"data", receipt}, {"signature", "sandbox"}}), 0);
    EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", receipt}, {"signature", "sandbox"}}), 4);
    EXPECT_EQ(status().at("gold"), gold + 30);
}

/// A receipt bought under one account, sent by each device that may hold it: it is paid to that account once.
TEST_F(TransferTest, AReceiptIsPaidToTheAccountThatBoughtItWhicheverDeviceSendsIt) {
    play("farmer");
    const std::string account = ok("billing.get_item").at("store_account");
    const auto verify = [](Device& from, const std::string& data) {
        return from.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}});
    };
    const auto goldOf = [](Device& of) -> std::int64_t { return of.send("user.return").at("user_param").at("gold"); };
    const std::int64_t gold = goldOf(device);

    // The farmer's account moves to a new phone; the old phone is told so at its next login, with its receipts kept.
    const std::string code = ok("user.issue_transfer_code").at("code");
    Device newPhone(server.port());
    newPhone.login();
    ASSERT_EQ(newPhone.send("transfer", {{"id", "1001"}, {"code", code}}).at("res_code"), 0);
    ASSERT_EQ(device.login().at("res_code"), -35);
    // Another player, on a phone of their own.
    Device stranger(server.port());
    stranger.uuid = server.control().preparePlayer("new");
    stranger.login();
    const std::int64_t strangersGold = goldOf(stranger);

    const struct {
        const char* who;
        Device* from;
        bool ownPlayer;
    } senders[] = {
        {"the old phone, which has no player now", &device, false},
        {"the new phone, which has the account", &newPhone, true},
        {"another player", &stranger, false},
    };
    int paid = 0;
    for (const auto& [who, from, ownPlayer] : senders) {
        SCOPED_TRACE(who);
        const std::string receipt = sandboxReceipt(who, "gold_30", now(), account);
        const Json first = verify(*from, receipt);
        ASSERT_EQ(first.at("res_code"), 0);
        ++paid;
        // The sender is told where it went when that is not its own player.
        EXPECT_EQ(first.contains("paid_to"), !ownPlayer);
        if (!ownPlayer) EXPECT_EQ(first.at("paid_to"), 1001);
        if (!ownPlayer) EXPECT_EQ(first.at("paid_to_name"), "小禾");
        // Never twice, whoever sends it again.
        for (Device* again : {&device, &newPhone, &stranger}) EXPECT_EQ(verify(*again, receipt).at("res_code"), 4);
        EXPECT_EQ(goldOf(newPhone), gold + 30 * paid);
        EXPECT_EQ(goldOf(stranger), strangersGold);
    }
    // Sent by all three at once, it is still paid once.
    for (int round = 0; round < 8; ++round) {
        const std::string receipt = sandboxReceipt(fmt::format("raced {}", round), "gold_30", now(), account);
        std::vector<int> codes(3);
        {
            std::vector<std::jthread> senders;
            for (Device* from : {&device, &newPhone, &stranger}) {
                senders.emplace_back(
                    [&, from, at = senders.size()] { codes[at] = verify(*from, receipt).at("res_code"); });
            }
        }
        std::ranges::sort(codes);
        EXPECT_THAT(codes, testing::ElementsAre(0, 4, 4)) << round;
        ++paid;
    }
    EXPECT_EQ(goldOf(newPhone), gold + 30 * paid);
    EXPECT_EQ(goldOf(stranger), strangersGold);
    EXPECT_EQ(newPhone.send("billing.get_item").at("monthly_amount"), 30 * paid) << "the account's own spend";
}

TEST_F(TransferTest, AReceiptNamingNoAccountOfThisWorldIsFalse) {
    play("farmer");
    const std::string account = ok("billing.get_item").at("store_account");
    const std::int64_t gold = status().at("gold");
    const std::string tampered = account.substr(0, account.size() - 1) + (account.back() == '0' ? "1" : "0");
    const struct {
        const char* what;
        Json account;
    } cases[] = {
        {"another world's name for the account", tampered},
        {"another account's number on this one's digest", "1002" + account.substr(account.find('-'))},
        {"a number", 1001},
        {"empty", ""},
    };
    for (const auto& [what, named] : cases) {
        Json data = Json::parse(sandboxReceipt(what, "gold_30", now()));
        data["buyerAccount"] = named;
        EXPECT_EQ(code("billing.verify", {{"id", "1"}, {"data", data.dump()}, {"signature", "sandbox"}}), 2) << what;
    }
    EXPECT_EQ(status().at("gold"), gold);
}

/// A receipt of a release before names no account: it goes to the device's player, or to the account that a move
/// took off the device, and waits while the device has neither.
TEST_F(TransferTest, AReceiptNamingNoAccountIsPaidToTheDevicesPlayerOrToTheAccountThatLeftIt) {
    play("farmer");
    const auto verify = [&](Device& from, const std::string& order) {
        return from.send("billing.verify",
                         {{"id", "1"}, {"data", sandboxReceipt(order, "gold_30", now())}, {"signature", "sandbox"}});
    };
    const std::int64_t gold = status().at("gold");
    EXPECT_EQ(verify(device, "own").at("res_code"), 0);
    EXPECT_FALSE(verify(device, "own").contains("paid_to"));

    const std::string code = ok("user.issue_transfer_code").at("code");
    Device newPhone(server.port());
    newPhone.login();
    ASSERT_EQ(newPhone.send("transfer", {{"id", "1001"}, {"code", code}}).at("res_code"), 0);
    ASSERT_EQ(device.login().at("res_code"), -35);
    const Json left = verify(device, "left on the old phone");
    EXPECT_EQ(left.at("res_code"), 0);
    EXPECT_EQ(left.at("paid_to"), 1001);

    Device fresh(server.port());
    fresh.login();
    EXPECT_EQ(verify(fresh, "on a device that never had a player").at("res_code"), -34) << "kept for later";
    EXPECT_EQ(newPhone.send("user.return").at("user_param").at("gold"), gold + 60);
}

/// Registers a newcomer on `device` as the game does, and gives the new player's id.
int registerOn(Device& device, const std::string& name) {
    const Json reply = registerNewcomer(device, name);
    EXPECT_EQ(reply.at("res_code"), 0);
    return reply.value("user_id", 0);
}

/// The old phone is away for more than an hour while a newcomer comes, so that the server forgets the device, and a
/// family member registers on it before its receipt, which names no account, gets through. The game takes a new id
/// whenever it is told -33; the device comes back as it was left instead, told -35, so that the game keeps its id and
/// the account that moved off is paid, once, and the family member nothing: in a world of this release, in one saved
/// while the device itself kept who left it, and in one where 8771f929, which kept it so, moved the account off. That
/// release kept one receipt waiting on a device, so the next one naming no account is the family member's.
TEST(TransferWorldTest, TheAccountThatLeftADeviceOutlivesTheDeviceUntilItsReceiptComes) {
    for (const std::string which : {"this release", "saved while the device kept it", "8771f929's"}) {
        SCOPED_TRACE(which);
        std::optional<SavedWorld> made;
        std::optional<Unpacked> older;
        if (which == "8771f929's") {
            const Fixture fixture = fixtureNamed("taipei-then-8771f929-moved-off");
            older.emplace(fixture);
            older->saved.options.time = fixture.opened;
            older->saved.options.timeZone = fixture.zone;
            older->saved.uuid = older->left.at(1001);
        } else {
            made.emplace("left-device", "farmer");
            LocalServer server(made->options);
            Device old(server.port());
            old.uuid = made->uuid;
            old.login();
            const std::string code = old.send("user.issue_transfer_code").at("code");
            Device newPhone(server.port());
            newPhone.login();
            ASSERT_EQ(newPhone.send("transfer", {{"id", "1001"}, {"code", code}}).at("res_code"), 0);
        }
        SavedWorld& saved = made ? *made : older->saved;
        if (which == "saved while the device kept it") {
            Database db(saved.file);
            db.run(
                "UPDATE devices SET left_by = COALESCE((SELECT user FROM devices_left WHERE device = devices.id), 0)");
            db.run("DROP TABLE devices_left");
            db.run("DELETE FROM seeds WHERE name = 'devices_left'");
        }
        LocalServer server(saved.options);
        server.control().setTime(*saved.options.time + 3600 + 1);
        EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 0);
        Device phone(server.port());
        phone.uuid = saved.uuid;
        const auto start = [&] {
            if (Json reply = phone.login(); reply.at("res_code") != kUnknownDevice) return reply;
            phone.uuid.clear();
            return phone.login();
        };
        EXPECT_EQ(start().at("res_code"), kAccountMoved) << "made again as it was left";
        EXPECT_EQ(start().at("registered"), false);
        EXPECT_EQ(phone.uuid, saved.uuid);
        const auto verify = [&](const std::string& order) {
            return phone.send("billing.verify", {{"id", "1"},
                                                 {"data", sandboxReceipt(order, "gold_30", *saved.options.time)},
                                                 {"signature", "sandbox"}});
        };
        const int family = registerOn(phone, "新主人");
        const Json paid = verify("kept");
        EXPECT_EQ(paid.at("res_code"), 0);
        EXPECT_EQ(paid.value("paid_to", 0), 1001);
        EXPECT_EQ(verify("kept").at("res_code"), 4);
        const Json next = verify("next");
        EXPECT_EQ(next.at("res_code"), 0);
        EXPECT_FALSE(next.contains("paid_to")) << "the family member's own";
        Database world(saved.file);
        EXPECT_EQ(world.number("SELECT COUNT(*) FROM receipts WHERE user = 1001"), 1);
        EXPECT_EQ(world.number("SELECT COUNT(*) FROM receipts WHERE user = ?", {family}), 1);
    }
}

/// Worlds that this release made and each older release then ran for a while (tools/older-worlds/make-fixtures.sh):
/// 1001 moved off a phone that kept a receipt naming no account, under the older release or here before it. The phone
/// comes back to this release, or came back to the older one first: the receipt is paid once, to 1001, and where the
/// older release answered it, that release paid 1001 or kept it waiting.
TEST(TransferWorldTest, AMoveBetweenTwoStartsIsPaidToTheMoverWhicheverReleaseSawIt) {
    int worlds = 0;
    for (const Fixture& fixture : manifest()) {
        if (!fixture.name.ends_with("-moved-off-between") && !fixture.name.ends_with("-back")) continue;
        SCOPED_TRACE(fixture.name);
        ++worlds;
        Unpacked older(fixture);
        older.saved.options.time = fixture.opened;
        older.saved.options.timeZone = fixture.zone;
        const ZipReader zip(fixtureFolder() / (fixture.name + ".zip"));
        bool paidThere = false;
        for (const auto& entry : zip.entries()) {
            if (entry.name != "receipts.tsv") continue;
            for (const std::string& line : split(zip.read(entry), '\n')) {
                const auto cells = tabCells(line);
                if (cells.size() < 5) continue;
                EXPECT_NE(cells[2], std::to_string(kUnknownDevice)) << line;
                if (cells[3] == "0") {
                    EXPECT_EQ(cells[4], "1001") << line;
                    paidThere = true;
                } else {
                    EXPECT_EQ(cells[3], std::to_string(kNotRegistered)) << "kept for later: " << line;
                }
            }
        }
        LocalServer server(older.saved.options);
        Device phone(server.port());
        phone.uuid = older.left.at(1001);
        EXPECT_NE(phone.login().at("res_code"), kUnknownDevice);
        const Json reply = phone.send(
            "billing.verify",
            {{"id", "2"}, {"data", sandboxReceipt("left-1001", "gold_100", fixture.opened)}, {"signature", "sandbox"}});
        if (paidThere) {
            EXPECT_EQ(reply.at("res_code"), 4);
        } else {
            EXPECT_EQ(reply.at("res_code"), 0);
            EXPECT_EQ(reply.value("paid_to", 0), 1001);
        }
        // 8771f929 paid it leaving no row that says which device sent it, so the record of the move stays, and the
        // phone's next receipt naming no account goes to the mover too: known, and said in older-worlds.md.
        if (paidThere && fixture.releases.ends_with("8771f929")) continue;
        // The phone's next receipt naming no account is its own player's, once one registers.
        const int family = registerOn(phone, "新主人");
        const Json next = phone.send(
            "billing.verify",
            {{"id", "1"}, {"data", sandboxReceipt("next", "gold_30", fixture.opened)}, {"signature", "sandbox"}});
        EXPECT_EQ(next.at("res_code"), 0);
        EXPECT_FALSE(next.contains("paid_to")) << "the family member's own";
        Database world(older.saved.file);
        EXPECT_EQ(world.number("SELECT user FROM receipts WHERE id = 'left-1001'"), 1001);
        EXPECT_EQ(world.number("SELECT user FROM receipts WHERE id = 'next'"), family);
    }
    EXPECT_GT(worlds, 0);
}

/// 8771f929's own statements for a phone that an account moves off and the receipt it holds, run on the world's file
/// as that release ran them (a player back on that build for a while), between two starts of this release.
struct Run8771f929 {
    Database db;
    Time now;

    Run8771f929(const SavedWorld& world, Time at) : db(world.file), now(at) {
        db.run("INSERT INTO world_starts (release, machine, world, zone) VALUES ('8771f929', ?, ?, 'Asia/Taipei')",
               {now, now});
    }
    void move(UserId user, const std::string& to) {
        db.run("INSERT INTO devices (id, address, made) VALUES (?, '', ?)", {digest(to), now});
        db.run(
            "UPDATE devices SET user = 0, moved = 1, left_by = ?3, session = NULL, address = ?1, made = ?2 WHERE "
            "user = ?3 AND id != ?4",
            {"", now, user, digest(to)});
        db.run("UPDATE devices SET user = ? WHERE id = ?", {user, digest(to)});
    }
    void forget() {
        db.run(
            "DELETE FROM devices WHERE rowid IN (SELECT rowid FROM devices WHERE user = 0 AND made <= ? ORDER BY made "
            "LIMIT 8)",
            {now - kHour});
    }
    /// The phone's login and its receipt, as that release answers them: who was paid, or the code.
    std::pair<int, UserId> verify(const std::string& uuid, const std::string& order) {
        const Json device = db.row("SELECT user, left_by FROM devices WHERE id = ?", {digest(uuid)});
        if (device.is_null()) return {kUnknownDevice, 0};
        db.run("UPDATE devices SET moved = 0 WHERE id = ?", {digest(uuid)});
        if (db.number("SELECT COUNT(*) FROM receipts WHERE id = ?", {order}) != 0) return {4, 0};
        const UserId buyer =
            device.at("user") != 0 ? device.at("user").get<UserId>() : device.at("left_by").get<UserId>();
        if (buyer == 0) return {kNotRegistered, 0};
        db.run("INSERT INTO receipts (id, user, price, at, bought) VALUES (?, ?, 30, ?, ?)", {order, buyer, now, now});
        return {0, buyer};
    }
};

/// Generated histories of a phone holding a receipt that names no account, whose account moves off it by a take-over
/// code, while this release and 8771f929 take turns to run the world: each spell moves, brings the phone back with
/// its receipt, registers a newcomer on it (here) or lets an hour pass while newcomers come. This release pays the
/// mover whichever release saw the move; 8771f929 pays by its own rule, from its own columns, which tell the mover
/// whichever release saw it, and pays the phone's player once one has registered. The receipt is paid once, and never
/// lost but where 8771f929 forgot the phone, as it did alone.
TEST(TransferWorldTest, AMoveAndItsReceiptReachTheMoverAcrossAnOlderReleaseThatRunsTheWorldBetween) {
    // Which release saw the move and which paid the receipt, for each history whose receipt was paid.
    std::vector<std::string> paidBy;
    for (unsigned seed = 1; seed <= 48; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::mt19937 dice(seed);
        const auto roll = [&](int sides) { return static_cast<int>(dice() % sides); };
        SavedWorld saved(fmt::format("moves-back-and-forth-{}", seed), "farmer");
        constexpr UserId kMover = 1001;
        const std::string phone = saved.uuid, order = fmt::format("kept-{}", seed);
        std::string current = phone;
        Time now = *saved.options.time;
        bool moved = false, registered = false, lost = false;
        std::string movedBy;
        std::vector<std::string> story;
        std::vector<UserId> paid;
        const int spells = 2 + roll(5);
        for (int spell = 0; spell < spells && !lost; ++spell) {
            // The world was made here, and is started here at last.
            const bool older = spell > 0 && spell + 1 < spells && roll(2) == 0;
            story.push_back(older ? "8771f929:" : "this:");
            const int actions = 1 + roll(3);
            if (older) {
                Run8771f929 run(saved, now);
                for (int action = 0; action < actions && !lost; ++action) {
                    switch (roll(4)) {
                    case 0:
                        if (moved) break;
                        current = fmt::format("new-{}", seed);
                        run.move(kMover, current);
                        moved = true;
                        movedBy = "by 8771f929";
                        story.push_back("move");
                        break;
                    case 1:
                    case 2: {
                        if (!moved || !paid.empty()) break;
                        const auto [code, buyer] = run.verify(phone, order);
                        story.push_back(fmt::format("back {}", code));
                        if (code == kUnknownDevice) lost = true;
                        if (code != 0) break;
                        paid.push_back(buyer);
                        paidBy.push_back(fmt::format("moved {}, paid by 8771f929", movedBy));
                        EXPECT_EQ(buyer, registered
                                             ? run.db.number("SELECT user FROM devices WHERE id = ?", {digest(phone)})
                                             : kMover)
                            << fmt::format("{}", fmt::join(story, " "));
                        break;
                    }
                    default:
                        run.now = now += kHour + 1;
                        run.forget();
                        story.push_back("hour");
                    }
                }
                // What this release recorded of the move is on the phone's row, while it has no player.
                const Json row = run.db.row("SELECT user, left_by FROM devices WHERE id = ?", {digest(phone)});
                if (moved && paid.empty() && !row.is_null() && row.at("user") == 0)
                    EXPECT_EQ(row.at("left_by"), kMover) << fmt::format("{}", fmt::join(story, " "));
                continue;
            }
            saved.options.time = now;
            LocalServer server(saved.options);
            Device device(server.port());
            device.uuid = phone;
            // Sent once the account has moved off, or at last in any case.
            const auto back = [&](bool last) {
                if ((!moved && !last) || !paid.empty()) return;
                const Json login = device.login();
                EXPECT_NE(login.at("res_code"), kUnknownDevice) << fmt::format("{}", fmt::join(story, " "));
                const Json reply = device.send(
                    "billing.verify",
                    {{"id", "1"}, {"data", sandboxReceipt(order, "gold_30", now)}, {"signature", "sandbox"}});
                story.push_back(fmt::format("back {}", reply.at("res_code").get<int>()));
                if (reply.at("res_code") != 0) return;
                paid.push_back(reply.value("paid_to", registered ? 0 : kMover));
                if (moved) paidBy.push_back(fmt::format("moved {}, paid here", movedBy));
                EXPECT_EQ(paid.back(), kMover) << fmt::format("{}", fmt::join(story, " "));
            };
            for (int action = 0; action < actions; ++action) {
                switch (roll(4)) {
                case 0: {
                    if (moved) break;
                    Device from(server.port()), to(server.port());
                    from.uuid = current;
                    from.login();
                    const std::string code = from.send("user.issue_transfer_code").at("code");
                    to.login();
                    ASSERT_EQ(to.send("transfer", {{"id", "1001"}, {"code", code}}).at("res_code"), 0);
                    current = to.uuid;
                    moved = true;
                    movedBy = "here";
                    story.push_back("move");
                    break;
                }
                case 1: back(false); break;
                case 2:
                    if (!moved || registered) break;
                    // Once its receipt is paid, the phone is any newcomer's.
                    if (!paid.empty()) break;
                    ASSERT_NE(device.login().at("res_code"), kUnknownDevice)
                        << fmt::format("{}", fmt::join(story, " "));
                    registerOn(device, "新主人");
                    registered = true;
                    story.push_back("newcomer");
                    break;
                default:
                    server.control().setTime(now += kHour + 1);
                    EXPECT_EQ(Device(server.port()).send("issue_uuid").at("res_code"), 0);
                    story.push_back("hour");
                }
            }
            if (spell + 1 == spells) back(true);
        }
        const std::string lived = fmt::format("{}", fmt::join(story, " "));
        EXPECT_EQ(Database(saved.file).number("SELECT COUNT(*) FROM receipts WHERE id = ?", {order}), lost ? 0 : 1)
            << lived;
        EXPECT_LE(paid.size(), 1u) << lived;
    }
    // The histories reach every way round.
    for (const char* way : {"moved here, paid here", "moved here, paid by 8771f929", "moved by 8771f929, paid here",
                            "moved by 8771f929, paid by 8771f929"})
        EXPECT_GE(std::ranges::count(paidBy, std::string(way)), 2) << way;
}

} // namespace
} // namespace grelo::server
