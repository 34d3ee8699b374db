#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/machine_zone.h"
#include "localserver/older_builds.h"
#include "localserver/older_worlds.h"
#include "localserver/server_fixture.h"

// The world's clock across releases: the real builds of the older releases (tools/older-worlds/build-releases.sh, with
// the world driver in them) run the world between two spells of this server, with the machine's clock wrong under
// either. Skipped where the releases are not built; tools/older-worlds/clock-histories.sh builds them and runs these.
namespace grelo::server {
namespace {

namespace fs = std::filesystem;

constexpr const char* kZone = "Asia/Taipei";

/// "2027-01-04 10:00" in Taipei.
Time taipei(const std::string& text) {
    return momentOf(*Zone::named(kZone), text.size() == 16 ? text + ":00" : text);
}

/// A world that releases run in turn, in Taipei: an older release through its build's world driver, this one in the
/// test, both on the same folder.
class Turns {
public:
    explicit Turns(const std::string& name) : saved_("older-release-clock-" + name) {
        fs::create_directories(saved_.folder);
    }

    /// Plays `history` (the world driver's verbs) with `release`; false with the driver's log where it failed.
    testing::AssertionResult older(const std::string& release, const std::string& history) {
        return playOlder(release, saved_.folder, history, kZone, legs_++);
    }

    /// This release's server on the world, its clock at `machine` and its steady clock at `steady` of `boot`.
    std::unique_ptr<LocalServer> here(Time machine, Time steady, std::int64_t boot = 1) {
        ServerOptions options = saved_.options;
        options.dataDir = saved_.folder;
        options.time = machine;
        options.steadySeconds = steady;
        options.steadyBoot = boot;
        options.timeZone = kZone;
        return std::make_unique<LocalServer>(options);
    }

    std::filesystem::path file() const { return saved_.folder / "world.sqlite"; }
    /// A device of `user`'s, as the driver noted it.
    Device device(LocalServer& server, int user) {
        std::ifstream in(saved_.folder / "players.txt");
        int each = 0;
        Device device(server.port());
        for (std::string uuid; in >> each >> uuid;)
            if (each == user) device.uuid = uuid;
        EXPECT_EQ(device.login().at("res_code"), 0) << user;
        return device;
    }

    /// What the older releases answered the purchases, from the `seen`th on, which moves past them.
    std::vector<std::pair<std::string, int>> ordersSince(std::size_t& seen) const {
        std::vector<std::pair<std::string, int>> codes;
        std::ifstream in(saved_.folder / "orders.tsv");
        std::size_t at = 0;
        for (std::string line; std::getline(in, line); ++at) {
            const auto cells = tabCells(line);
            if (at >= seen && cells.size() == 5) codes.emplace_back(cells[2], std::stoi(cells[4]));
        }
        seen = std::max(seen, at);
        return codes;
    }

    /// What the releases answered the purchases the histories made: order id to code.
    std::map<std::string, int> orders() const {
        std::map<std::string, int> codes;
        std::ifstream in(saved_.folder / "orders.tsv");
        for (std::string line; std::getline(in, line);) {
            const auto cells = tabCells(line);
            if (cells.size() == 5) codes[cells[2]] = std::stoi(cells[4]);
        }
        return codes;
    }

private:
    SavedWorld saved_;
    int legs_ = 0;
};

Time worldOf(Device& device) {
    return momentOf(*Zone::named(kZone), device.send("user.return").at("request_dttm").get<std::string>());
}

/// Why a test of `releases` is skipped on this machine: the first whose build is not there, or nothing. A skip in a
/// function of its own would end only that function, and the test would go on without the release.
std::string unbuilt(std::initializer_list<const char*> releases) {
    for (const char* release : releases)
        if (olderBuild(release).empty())
            return fmt::format("{} is not built (tools/older-worlds/build-releases.sh)", release);
    return {};
}

/// This release kept every order id of a world that 1f2f04ee made, and read the machine more than a week behind,
/// while a purchase's verify did not get through; the player goes back to 2598b653, with the clock still behind, set
/// right, or after a reboot, and sends the receipt: 2598b653 pays it, as it would had it read that clock itself.
/// Before, it refused it as old (2), and the game deleted it: this release kept what the machine read in spans of its
/// own, and no longer widened the one span that 2598b653 reads.
TEST(OlderReleaseClock, APurchaseThisReleaseSawTheMachineDateIsPaidOnAReturnTo2598b653) {
    if (const std::string why = unbuilt({"1f2f04ee", "2598b653"}); !why.empty()) GTEST_SKIP() << why;
    for (const char* then : {"2026-12-26 13:00", "2027-01-08 10:00"}) {
        SCOPED_TRACE(then);
        Turns world(fmt::format("return-{}", then[3]));
        ASSERT_TRUE(world.older("1f2f04ee", "at 2027-01-02 10:00\nplayers 6\nlook 1005\n"));
        {
            auto server = world.here(taipei("2027-01-04 10:00"), 1000);
            Device device = world.device(*server, 1005);
            device.send("user.return");
            // Nine days behind, for two hours of the steady clock.
            server->control().setSteady(1000 + kHour, 1);
            server->control().setTime(taipei("2026-12-26 10:00"));
            device.send("user.return");
            server->control().setSteady(1000 + 3 * kHour, 1);
            server->control().setTime(taipei("2026-12-26 12:00"));
            device.send("user.return");
        }
        ASSERT_TRUE(world.older("2598b653", fmt::format("at {}\nlook 1005\nbought 1005 behind-1005 2026-12-26 11:00\n"
                                                        "bought 1005 behind-1005 2026-12-26 11:00\n",
                                                        then)));
        EXPECT_EQ(world.orders().at("behind-1005"), 4) << "paid, and then told it was";
    }
}

/// A release that records no set-back (8771f929, 0de2878f) runs the world with the clock 9 days behind after this one
/// kept every order id; a purchase there, more than a week before that start, did not get through. Once the clock is
/// set right, this release pays it: that release's start and its line tell the machine read that moment. Before, it
/// was refused as old (2).
TEST(OlderReleaseClock, APurchaseAReleaseCountingNoSetBackSawIsPaidOnceSetRight) {
    if (const std::string why = unbuilt({"1f2f04ee", "8771f929", "0de2878f"}); !why.empty()) GTEST_SKIP() << why;
    for (const char* release : {"8771f929", "0de2878f"}) {
        SCOPED_TRACE(release);
        Turns world(fmt::format("behind-{}", release));
        ASSERT_TRUE(world.older("1f2f04ee", "at 2027-01-02 10:00\nplayers 6\nlook 1005\n"));
        world.here(taipei("2027-01-04 10:00"), 1000);
        ASSERT_TRUE(world.older(release, "at 2026-12-26 10:00\nlook 1005\nat 2026-12-26 12:00\nlook 1005 1006\n"));
        auto server = world.here(taipei("2027-01-08 10:00"), 30, 2);
        Device device = world.device(*server, 1005);
        const auto gold = [&] { return device.send("user.return").at("user_param").at("gold").get<std::int64_t>(); };
        const std::int64_t before = gold();
        const std::string data = sandboxReceipt("behind-1005", "gold_30", taipei("2026-12-26 11:00"));
        for (const int code : {0, 4})
            EXPECT_EQ(
                device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}}).at("res_code"),
                code);
        EXPECT_EQ(gold(), before + 30);
    }
}

/// This release found the machine behind; 2598b653 or e99c6090 then ran the world for a week, meeting the machine set
/// right or walking it on this release's line; this release, behind again in the same boot, goes on from where that
/// release walked it at half the steady clock's pace: 2 days in 4. Before, it stood still: that release left this
/// one's steady record as it found it, whose moment lay behind what the other release walked to.
TEST(OlderReleaseClock, TheWorldGoesOnBehindAfterAnotherReleaseRanIt) {
    if (const std::string why = unbuilt({"2598b653", "e99c6090"}); !why.empty()) GTEST_SKIP() << why;
    for (const char* release : {"2598b653", "e99c6090"}) {
        for (const auto& [what, spell] :
             {std::pair{"met", "at 2027-01-15 11:00\nlook 1001\nat 2027-01-18 11:00\n"},
              std::pair{"on the line", "at 2027-01-04 11:00\nlook 1001\nat 2027-01-11 11:00\n"}}) {
            SCOPED_TRACE(fmt::format("{}, {}", release, what));
            Turns world(fmt::format("ran-{}-{}", release, what[0]));
            ASSERT_TRUE(world.older(release, "at 2027-01-02 10:00\nplayers 2\nlook 1001\n"));
            const Time start = taipei("2027-01-04 10:00");
            {
                auto server = world.here(start, 1000);
                Device device = world.device(*server, 1001);
                device.send("user.return");
                server->control().setSteady(1000 + kMinute, 1);
                server->control().setTime(start - 10 * kDay);
                EXPECT_EQ(worldOf(device), start) << "found behind";
            }
            ASSERT_TRUE(world.older(release, std::string(spell) + "look 1001\n"));
            const Time walked = Database(world.file()).number("SELECT value FROM settings WHERE name = 'world_clock'");
            const Time steady = 1000 + 14 * kDay;
            auto server = world.here(start - 3 * kDay, steady);
            Device device = world.device(*server, 1001);
            EXPECT_EQ(worldOf(device), walked) << "behind again";
            server->control().setSteady(steady + 4 * kDay, 1);
            server->control().setTime(start + kDay);
            EXPECT_EQ(worldOf(device), walked + 2 * kDay) << "at half the steady clock's pace";
        }
    }
}

/// "2027-01-04 10:00:00" in Taipei, which keeps no summer time.
std::string taipeiText(Time at) {
    const std::time_t local = at + 8 * kHour;
    std::tm parts{};
    gmtime_r(&local, &parts);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

/// A history in which any release of `releases` ("here" for this one) runs the world for a spell, with the machine's
/// clock moved under it or between: behind, ahead, set right, and reboots. Players look in, buy, and send receipts
/// whose verify did not get through under another release. After every spell the world has not gone back, is ahead
/// of a right clock by no more than the greatest lead a reading or a release took, and meets a right clock past what
/// any release told; every receipt dated by a moment the machine truly read is paid once, and never refused as old by
/// this release or by 2598b653, which reads the span this one keeps.
class ClockHistory {
public:
    ClockHistory(unsigned seed, std::vector<std::string> releases)
        : random_(seed), releases_(std::move(releases)), world_(fmt::format("history-{}", seed)) {}

    void play() {
        // A couple, whose four weeks run on, and presents in the box.
        ASSERT_TRUE(world_.older(
            "1f2f04ee",
            fmt::format(
                "at {}\nplayers 2\nset 1001 wedding 1001 1002\nset 1001 hold item "
                "40 1\nset 1001 friend 1002 100\nlook 1001 1002\nsend 1001 present.send tuid=1002 kind=3 id=1 num=1\n",
                taipeiText(real_))));
        // This release's first start keeps every order id from here.
        real_ += kHour;
        spell("here", 1);
        for (int each = 0; each < 8 && !testing::Test::HasFatalFailure(); ++each) {
            SCOPED_TRACE(testing::Message() << "spell " << each);
            move();
            const std::string& release = releases_[pick(releases_.size())];
            spell(release, 1 + static_cast<int>(pick(3)));
            if (testing::Test::HasFailure()) return;
        }
        // At last the clock is right, and this release is sent every receipt again.
        lead_ = 0;
        real_ += kDay;
        spell("here", 1, true);
        for (const auto& [order, bought] : all_) EXPECT_EQ(paid_[order], 1) << order << " paid once";
    }

private:
    std::size_t pick(std::size_t of) { return std::uniform_int_distribution<std::size_t>(0, of - 1)(random_); }

    /// The clock moves between two spells, and the machine may reboot.
    void move() {
        real_ += std::vector<Time>{kMinute, kHour, kDay, 3 * kDay}[pick(4)];
        switch (pick(7)) {
        case 0: lead_ = -std::vector<Time>{2 * kDay, 10 * kDay, 60 * kDay}[pick(3)]; break;
        case 1: lead_ = std::vector<Time>{kHour, 5 * kDay, 30 * kDay}[pick(3)]; break;
        case 2:
        case 3: lead_ = 0; break;
        case 4: lead_ /= 2; break;
        default: break;
        }
        if (pick(3) == 0)
            ++boot_, steady_ = 30;
        else
            steady_ += kHour;
    }

    /// A spell of `readings` readings an hour apart, played by `release`.
    void spell(const std::string& release, int readings, bool last = false) {
        SCOPED_TRACE(release);
        const Time before = walked();
        std::string history;
        std::unique_ptr<LocalServer> server;
        std::optional<Device> device;
        Time now = 0;
        for (int reading = 0; reading < readings; ++reading, real_ += kHour, steady_ += kHour) {
            const Time machine = real_ + lead_;
            mostAhead_ = std::max(mostAhead_, lead_);
            // A new purchase now, which gets through now or only later; and one that did not get through before.
            std::vector<std::pair<std::string, Time>> sent;
            const std::string order = fmt::format("o{}", orders_++);
            if (release == "here") readHere_.insert(order);
            if (pick(2) == 0)
                sent.emplace_back(order, machine);
            else
                waiting_.emplace_back(order, machine);
            if (!waiting_.empty() && pick(2) == 0) {
                const std::size_t which = pick(waiting_.size());
                sent.push_back(waiting_[which]);
                waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(which));
            }
            if (last)
                sent.insert(sent.end(), waiting_.begin(), waiting_.end()),
                    sent.insert(sent.end(), all_.begin(), all_.end());
            for (const auto& purchase : sent)
                if (std::ranges::find(all_, purchase) == all_.end()) all_.push_back(purchase);
            const bool gift = pick(2) == 0;
            if (release != "here") {
                history += fmt::format("at {}\nlook 1001 1002\n", taipeiText(machine));
                for (const auto& [id, bought] : sent) {
                    const std::string text = taipeiText(bought);
                    history += fmt::format("bought 1001 {} {} {}\n", id, text.substr(0, 10), text.substr(11));
                }
                continue;
            }
            if (!server) {
                server = world_.here(machine, steady_, boot_);
                device.emplace(world_.device(*server, 1001));
            }
            server->control().setSteady(steady_, boot_);
            server->control().setTime(machine);
            const Time told = std::max(before, now);
            now = worldOf(*device);
            if (lead_ == 0 && machine >= told) EXPECT_EQ(now, machine) << "a right clock past what was told, not met";
            // Once a day of the world's at most, which this one may not have reached.
            if (gift) device->send("present.send", {{"tuid", "1002"}, {"kind", "3"}, {"id", "1"}, {"num", "1"}});
            // No present lapses before its 30 days, less the most that the world ran ahead: each was sent since the
            // world was made.
            Device wife = world_.device(*server, 1002);
            const Json box = wife.send("present.list");
            std::set<std::int64_t> listed;
            for (const Json& row : box.at("list")) listed.insert(row.at("idx").get<std::int64_t>());
            if (real_ - made_ + mostAhead_ < 30 * kDay - kHour)
                for (const std::int64_t id : gifts_)
                    EXPECT_TRUE(listed.contains(id)) << "present " << id << " lapsed early";
            gifts_.insert(listed.begin(), listed.end());
            for (const auto& [id, bought] : sent) {
                const Json reply = device->send(
                    "billing.verify",
                    {{"id", "2"},
                     {"data",
                      fmt::format(R"({{"orderId":"{}","productId":"gold_100","purchaseTime":{}}})", id, bought * 1000)},
                     {"signature", "sandbox"}});
                const int code = reply.at("res_code");
                EXPECT_NE(code, 2) << id << ", bought " << taipeiText(bought) << ", refused as old by this release";
                if (code == 0) ++paid_[id];
                if (code != 0 && code != 4) waiting_.emplace_back(id, bought);
            }
        }
        if (release != "here") {
            ASSERT_TRUE(world_.older(release, history));
            for (const auto& [id, code] : world_.ordersSince(seen_)) {
                if (code == 0) ++paid_[id];
                // 2598b653 reads what this release kept: it pays what this release saw the machine date.
                if (release == "2598b653" && readHere_.contains(id))
                    EXPECT_NE(code, 2) << id << " refused as old by 2598b653";
                const auto purchase = std::ranges::find(all_, id, &std::pair<std::string, Time>::first);
                if (code == 2 && release != "2598b653") {
                    // Refused as old by a release before, by its own rule: the game deletes the purchase.
                    all_.erase(purchase);
                } else if (code != 0 && code != 4) {
                    waiting_.push_back(*purchase);
                }
            }
        }
        server.reset();
        const Time after = walked();
        if (std::getenv("GRELO_CLOCK_SEED"))
            std::cerr << fmt::format("{} {} readings, lead {} d, real {}, world {} -> {}\n", release, readings,
                                     lead_ / double(kDay), taipeiText(real_ - kHour), taipeiText(before),
                                     taipeiText(after));
        if (std::getenv("GRELO_CLOCK_SEED"))
            for (const Json& row :
                 Database(world_.file()).rows("SELECT name, value FROM settings WHERE name LIKE 'world%'"))
                std::cerr << "   " << row.at("name").get<std::string>() << " " << row.at("value").dump() << "\n";
        EXPECT_GE(after, before) << "ran back";
        // A release before this one may leap on its own line: that is a lead it took.
        if (release != "here") mostAhead_ = std::max(mostAhead_, after - (real_ - kHour));
        EXPECT_LE(after - (real_ - kHour), mostAhead_) << "ahead of a right clock by more than any release took";
    }

    Time walked() {
        return Database(world_.file())
            .number("SELECT IFNULL((SELECT value FROM settings WHERE name = 'world_clock'), 0)");
    }

    std::mt19937 random_;
    std::vector<std::string> releases_;
    Turns world_;
    Time real_ = taipei("2027-01-02 10:00"), lead_ = 0, steady_ = 1000, mostAhead_ = 0;
    std::int64_t boot_ = 1;
    int orders_ = 0;
    std::size_t seen_ = 0;
    std::vector<std::pair<std::string, Time>> waiting_, all_;
    std::map<std::string, int> paid_;
    std::set<std::string> readHere_;
    const Time made_ = real_;
    std::set<std::int64_t> gifts_;
};

TEST(OlderReleaseClock, HoldsOverGeneratedHistoriesAcrossReleases) {
    if (const std::string why = unbuilt({"1f2f04ee"}); !why.empty()) GTEST_SKIP() << why;
    std::vector<std::string> releases = {"here"};
    for (const char* release : {"2598b653", "e99c6090", "b41a07f2", "8771f929", "0de2878f", "1f2f04ee"})
        if (!olderBuild(release).empty()) releases.emplace_back(release);
    const char* count = std::getenv("GRELO_CLOCK_HISTORIES");
    const unsigned histories = count && *count ? static_cast<unsigned>(std::stoul(count)) : 6;
    const char* only = std::getenv("GRELO_CLOCK_SEED");
    for (unsigned seed = only && *only ? static_cast<unsigned>(std::stoul(only)) : 1;
         seed <= (only && *only ? static_cast<unsigned>(std::stoul(only)) : histories); ++seed) {
        SCOPED_TRACE(testing::Message() << "history " << seed);
        ClockHistory(seed, releases).play();
        if (testing::Test::HasFailure()) break;
    }
}

} // namespace
} // namespace grelo::server
