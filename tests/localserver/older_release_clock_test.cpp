#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/io/zip_reader.h"
#include "localserver/core/calendar.h"
#include "localserver/core/database.h"
#include "localserver/core/form.h"
#include "localserver/core/world_time.h"
#include "localserver/machine_clock_file.h"
#include "localserver/machine_zone.h"
#include "localserver/older_builds.h"
#include "localserver/older_worlds.h"
#include "localserver/server_fixture.h"
#include "localserver/server_process.h"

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

/// This release's server on a world: the game's own in this process, or the `grelo-server` program reading a machine
/// clock of the test's. The program has no set-ups: a server of this process runs them on its world at the same
/// readings, as a restart within the boot, and the devices keep their sessions.
class Here {
public:
    Here(ServerOptions options, MachineClockFile* clock) : options_(std::move(options)), clock_(clock) {
        if (clock_ == nullptr) {
            server_.emplace(options_);
            return;
        }
        clock_->set(*options_.time, *options_.steadySeconds);
        process_.emplace(options_.dataDir, *clock_, options_.steadyBoot, options_.timeZone, ZoneBy::Flag);
    }

    int port() const { return server_ ? server_->port() : process_->port(); }
    void setTime(Time machine) {
        if (server_)
            server_->control().setTime(machine);
        else
            clock_->set(machine, clock_->boot());
    }
    void setSteady(Time seconds, std::int64_t boot) {
        if (server_) return server_->control().setSteady(seconds, boot);
        EXPECT_EQ(boot, options_.steadyBoot) << "a new boot is a new start";
        clock_->set(clock_->calendar(), seconds);
    }
    /// Runs set-ups for the player of `uuid`, who sent the last command (none for a player prepared); a device that was
    /// on the program may have to move to `port()` after.
    void setUp(const std::string& uuid, const std::function<void(TestControl&)>& setUps) {
        if (server_) return setUps(server_->control());
        const fs::path file = options_.dataDir / "world.sqlite";
        std::vector<std::pair<std::string, std::optional<std::string>>> sessions;
        for (const Json& row : Database(file).rows("SELECT id, session FROM devices")) {
            const Json& session = row.at("session");
            sessions.emplace_back(row.at("id"),
                                  session.is_string() ? std::optional<std::string>(session) : std::nullopt);
        }
        const int port = process_->port();
        process_.reset();
        {
            ServerOptions here = options_;
            here.time = clock_->calendar();
            here.steadySeconds = clock_->boot();
            LocalServer server(here);
            if (!uuid.empty()) {
                Device player(server.port());
                player.uuid = uuid;
                player.login();
            }
            setUps(server.control());
        }
        {
            Database db(file);
            for (const auto& [id, session] : sessions) {
                if (session)
                    db.run("UPDATE devices SET session = ? WHERE id = ?", {*session, id});
                else
                    db.run("UPDATE devices SET session = NULL WHERE id = ?", {id});
            }
        }
        // On the port it had, unless another socket has taken it since.
        try {
            process_.emplace(options_.dataDir, *clock_, options_.steadyBoot, options_.timeZone, ZoneBy::Flag, port);
        } catch (const std::runtime_error&) {
            process_.emplace(options_.dataDir, *clock_, options_.steadyBoot, options_.timeZone, ZoneBy::Flag);
        }
    }

private:
    ServerOptions options_;
    MachineClockFile* clock_;
    std::optional<LocalServer> server_;
    std::optional<ServerProcess> process_;
};

/// A world that releases run in turn, in its zone (Taipei for a new one): an older release through its build's world
/// driver, this one in the test, both on the same folder.
class Turns {
public:
    explicit Turns(const std::string& name, const std::string& zone = kZone)
        : saved_("older-release-clock-" + name), zone_(zone), rules_(*Zone::named(zone)) {
        fs::create_directories(saved_.folder);
    }

    /// A committed world, with its players' devices as the driver keeps them, in the zone this server opens it in.
    Turns(const std::string& name, const Fixture& fixture) : Turns(name, fixture.zone) {
        const ZipReader zip(fixtureFolder() / (fixture.name + ".zip"));
        for (const auto& entry : zip.entries()) {
            if (entry.name == "world.sql")
                Database(file()).script(zip.read(entry).c_str());
            else if (entry.name == "players.txt" || entry.name == "left.txt")
                std::ofstream(saved_.folder / entry.name) << zip.read(entry);
        }
    }

    /// Plays `history` (the world driver's verbs) with `release`; false with the driver's log where it failed.
    testing::AssertionResult older(const std::string& release, const std::string& history) {
        return playOlder(release, saved_.folder, history, zone_, legs_++);
    }

    /// This release's server on the world, its clock at `machine` and its steady clock at `steady` of `boot`.
    std::unique_ptr<LocalServer> here(Time machine, Time steady, std::int64_t boot = 1) {
        return std::make_unique<LocalServer>(optionsAt(machine, steady, boot));
    }
    /// The same, or the program where this release runs as one.
    std::unique_ptr<Here> serve(Time machine, Time steady, std::int64_t boot) {
        return std::make_unique<Here>(optionsAt(machine, steady, boot), clock_ ? &*clock_ : nullptr);
    }

    /// The date this release was made, as its server is told it (a test's, before the build's own).
    void releasedOn(Time at) { saved_.options.releasedOn = at; }
    /// This release runs as the `grelo-server` program, whose release's date is its build's.
    void onTheProgram() {
        clock_.emplace(saved_.folder / "machine-clock");
        saved_.options.releasedOn = server::releasedOn();
    }
    bool onProgram() const { return clock_.has_value(); }

    std::filesystem::path file() const { return saved_.folder / "world.sqlite"; }
    const std::filesystem::path& folder() const { return saved_.folder; }
    const Zone& zone() const { return rules_; }
    /// "2027-01-04 10:00:00" in the world's zone, as the driver reads a moment.
    std::string text(Time at) const { return textOf(rules_, at); }
    /// The world's moment, as a reply tells it.
    Time worldOf(Device& device) const {
        return momentOf(rules_, device.send("user.return").at("request_dttm").get<std::string>());
    }
    /// The moment the world was walked to, as the last release to run it left it.
    Time walked() const {
        return Database(file()).number("SELECT IFNULL((SELECT value FROM settings WHERE name = 'world_clock'), 0)");
    }

    /// A device of `user`'s, as the driver noted it.
    Device device(LocalServer& server, int user) { return device(server.port(), user); }
    Device device(Here& server, int user) { return device(server.port(), user); }
    Device device(int port, int user) {
        std::ifstream in(saved_.folder / "players.txt");
        int each = 0;
        Device device(port);
        for (std::string uuid; in >> each >> uuid;)
            if (each == user) device.uuid = uuid;
        EXPECT_FALSE(device.uuid.empty()) << "no device of " << user;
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
    ServerOptions optionsAt(Time machine, Time steady, std::int64_t boot) const {
        ServerOptions options = saved_.options;
        options.dataDir = saved_.folder;
        options.time = machine;
        options.steadySeconds = steady;
        options.steadyBoot = boot;
        options.timeZone = zone_;
        return options;
    }

    SavedWorld saved_;
    std::string zone_;
    Zone rules_;
    int legs_ = 0;
    std::optional<MachineClockFile> clock_;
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

/// Periods published that end after `at`.
std::int64_t publishedEndingAfter(const fs::path& file, Time at) {
    return Database(file).number("SELECT COUNT(*) FROM ranking_published WHERE ed > ?", {at});
}

/// The committed worlds whose players 1001 and 1002 a history plays, by the older release that ran each last, in the
/// order the releases were made.
std::vector<std::pair<std::string, std::vector<Fixture>>> committedWorlds() {
    std::map<std::string, std::vector<Fixture>> byRelease;
    for (const Fixture& fixture : manifest()) {
        const ZipReader zip(fixtureFolder() / (fixture.name + ".zip"));
        std::set<int> players;
        for (const auto& entry : zip.entries()) {
            if (entry.name != "players.txt") continue;
            std::istringstream in(zip.read(entry));
            int user = 0;
            for (std::string uuid; in >> user >> uuid;) players.insert(user);
        }
        if (players.contains(1001) && players.contains(1002))
            byRelease[split(fixture.releases, ',').back()].push_back(fixture);
    }
    std::vector<std::pair<std::string, std::vector<Fixture>>> all;
    for (const std::string& release : olderReleases())
        if (const auto found = byRelease.find(release); found != byRelease.end()) all.emplace_back(*found);
    return all;
}

/// A history in which any release of `releases` ("here" for this one) runs the world for a spell, with the machine's
/// clock moved under it or between: behind, ahead, set right, dead batteries, and reboots, and two older releases in
/// a row. It begins from a world that 1f2f04ee makes or from a committed world of any release. Players look in, buy,
/// and send receipts whose verify did not get through under another release. After every spell the world has not
/// gone back, is ahead of a right clock by no more than the greatest lead a reading or a release took, and meets a
/// right clock past what any release told; no present lapses before its time; every receipt dated by a moment the
/// machine truly read is paid once, and never refused as old by this release or by 2598b653, which reads the span this
/// one keeps.
class ClockHistory {
public:
    using Worlds = std::vector<std::pair<std::string, std::vector<Fixture>>>;

    /// `program`: this release's spells are played by the `grelo-server` program.
    ClockHistory(unsigned seed, std::vector<std::string> releases, const Worlds& worlds, bool program = false)
        : random_(seed), releases_(std::move(releases)) {
        for (const std::string& release : releases_)
            if (release != "here") older_.push_back(release);
        // The seed picks where the history begins: a new world, or a committed world of each release in turn.
        const std::size_t start = (seed - 1) % (worlds.size() + 1);
        if (start == 0) {
            world_ = std::make_unique<Turns>(fmt::format("history-{}", seed));
        } else {
            const auto& [release, fixtures] = worlds[start - 1];
            fixture_ = fixtures[pick(fixtures.size())];
            world_ = std::make_unique<Turns>(fmt::format("history-{}", seed), *fixture_);
        }
        if (program) world_->onTheProgram();
    }

    void play() {
        SCOPED_TRACE(fixture_ ? fixture_->name : std::string("a new world"));
        // The right clock stands an hour past every moment the world's releases read or walked to (a player who
        // played the hour before), or days or months past it.
        const Time past = std::vector<Time>{kHour, kHour, 3 * kDay, 60 * kDay}[pick(4)];
        // No right clock reads before the program's build was made.
        const Time made = world_->onProgram() ? releasedOn() : 0;
        real_ = std::max(real_, made);
        if (fixture_) {
            real_ = std::max({fixture_->opened, lastWritten(world_->file()), world_->walked(), made}) + past;
            trace(fmt::format("{} in {}, from {}", fixture_->name, fixture_->zone, world_->text(real_)));
        } else {
            // A couple, whose four weeks run on, and presents in the box.
            ASSERT_TRUE(
                world_->older("1f2f04ee", fmt::format("at {}\nplayers 2\nset 1001 wedding 1001 1002\nset 1001 "
                                                      "hold item 40 1\nset 1001 friend 1002 100\nlook 1001 "
                                                      "1002\nsend 1001 present.send tuid=1002 kind=3 id=1 num=1\n",
                                                      world_->text(real_))));
        }
        if (!fixture_) real_ += past;
        // Older releases may run it first, the clock behind, as a player upgrades release by release; none buys, as a
        // receipt one paid and forgot before this release kept every order id is told by nothing.
        for (std::size_t each = 0, first = pick(3); each < first && !failed(); ++each) {
            lead_ = -std::vector<Time>{2 * kDay, 60 * kDay}[pick(2)];
            buying_ = false;
            spell(older_[pick(older_.size())], 1 + static_cast<int>(pick(2)));
            buying_ = true;
            real_ += std::vector<Time>{kMinute, kHour}[pick(2)], steady_ += kHour;
        }
        if (failed()) return;
        // This release's first start keeps every order id from here; it may find the machine behind, open the world
        // again behind in a new boot, and then the clock is set right.
        if (pick(2) == 0) lead_ = -std::vector<Time>{0, 2 * kDay, 60 * kDay}[pick(3)];
        spell("here", 1);
        if (lead_ < 0 && pick(2) == 0) {
            ++boot_, steady_ = 30, real_ += kHour;
            spell("here", 1);
            lead_ = 0, real_ += kHour, steady_ += kHour;
            spell("here", 1);
        }
        for (int each = 0; each < 8 && !failed(); ++each) {
            SCOPED_TRACE(testing::Message() << "spell " << each);
            move();
            switch (pick(8)) {
            case 0: {
                // The battery is dead: the machine reads 1970 or 2000 from its boot while an older release runs, then
                // this one on the same clock, and then it is set right.
                ++boot_, steady_ = 30;
                lead_ = momentOf(world_->zone(), pick(2) == 0 ? "1970-01-01 15:00:00" : "2000-01-01 15:00:00") - real_;
                spell(older_[pick(older_.size())], 1 + static_cast<int>(pick(2)));
                if (failed()) return;
                spell("here", 1 + static_cast<int>(pick(2)));
                if (failed()) return;
                lead_ = 0;
                real_ += kHour;
                spell("here", 1);
                break;
            }
            case 1: {
                // Two to four older releases in a row, as a player upgrades or goes back release by release, the
                // clock behind for all, or behind, ahead or right for each.
                const bool allBehind = pick(2) == 0;
                lead_ = -std::vector<Time>{2 * kDay, 10 * kDay, 60 * kDay}[pick(3)];
                std::string last;
                for (std::size_t each = 0, row = 2 + pick(3); each < row; ++each) {
                    std::string release = older_[pick(older_.size())];
                    if (release == last && older_.size() > 1)
                        release = older_[(pick(older_.size() - 1) + 1 + index(last)) % older_.size()];
                    if (each > 0) {
                        real_ += std::vector<Time>{kMinute, kHour, kDay}[pick(3)];
                        steady_ += kHour;
                        if (!allBehind) lead_ = std::vector<Time>{-2 * kDay, -60 * kDay, 0, kHour, 5 * kDay}[pick(5)];
                    }
                    spell(release, 1 + static_cast<int>(pick(3)));
                    if (failed()) return;
                    last = release;
                }
                break;
            }
            default: spell(releases_[pick(releases_.size())], 1 + static_cast<int>(pick(3)));
            }
            if (failed()) return;
        }
        // At last the clock is right, and this release is sent every receipt again.
        lead_ = 0;
        real_ += kDay;
        spell("here", 1, true);
        for (const auto& [order, bought] : all_) EXPECT_EQ(paid_[order], 1) << order << " paid once";
    }

    /// Whether this history failed, whatever those before it did.
    bool failed() const { return failures() > failuresBefore_; }

private:
    static int failures() {
        return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }

    std::size_t pick(std::size_t of) { return std::uniform_int_distribution<std::size_t>(0, of - 1)(random_); }
    std::size_t index(const std::string& release) const {
        return static_cast<std::size_t>(std::ranges::find(older_, release) - older_.begin());
    }

    static void trace(const std::string& line) {
        if (std::getenv("GRELO_CLOCK_SEED")) std::cerr << line << "\n";
    }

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

    /// A reading the driver can name: a local time that summer time neither skips nor repeats near it, in zones that
    /// keep one, so that the driver's clock and the test's are the same moment.
    void clearOfSummerTime() {
        const Zone& zone = world_->zone();
        for (Time machine = real_ + lead_; zone.offsetAt(machine - 2 * kHour) != zone.offsetAt(machine + 2 * kHour);
             machine = real_ + lead_)
            real_ += kHour, steady_ += kHour;
    }

    /// A spell of `readings` readings an hour apart, played by `release`.
    void spell(const std::string& release, int readings, bool last = false) {
        SCOPED_TRACE(release);
        const Time before = world_->walked();
        std::string history;
        std::unique_ptr<Here> server;
        std::optional<Device> device;
        Time now = 0;
        // A store dates a receipt by its own clock, which a dead battery does not move: the histories date receipts
        // by the machine, so none is made or sent while it reads decades off.
        const bool decadesOff = lead_ < -3650 * kDay;
        // 1f2f04ee and 0de2878f record neither their starts nor what they read: a reading of theirs behind the world is
        // kept only in their line, which another older release may replace before this one reads it. A receipt dated
        // by it is then one that no record tells from a receipt bought before and forgotten.
        if (release == "here") {
            keptInALine_.clear();
        } else {
            for (const auto& [order, by] : keptInALine_)
                if (by != release) lost_.insert(order);
        }
        for (int reading = 0; reading < readings; ++reading, real_ += kHour, steady_ += kHour) {
            clearOfSummerTime();
            const Time machine = real_ + lead_;
            mostAhead_ = std::max(mostAhead_, lead_);
            // A new purchase now, which gets through now or only later; and one that did not get through before.
            std::vector<std::pair<std::string, Time>> sent;
            if (!decadesOff && buying_) {
                const std::string order = fmt::format("o{}", orders_++);
                if (release == "here") readHere_.insert(order);
                if ((release == "1f2f04ee" || release == "0de2878f") && lead_ < 0) keptInALine_[order] = release;
                if (pick(2) == 0)
                    sent.emplace_back(order, machine);
                else
                    waiting_.emplace_back(order, machine);
                if (!waiting_.empty() && pick(2) == 0) {
                    const std::size_t which = pick(waiting_.size());
                    sent.push_back(waiting_[which]);
                    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(which));
                }
            }
            if (last)
                sent.insert(sent.end(), waiting_.begin(), waiting_.end()),
                    sent.insert(sent.end(), all_.begin(), all_.end());
            for (const auto& purchase : sent)
                if (std::ranges::find(all_, purchase) == all_.end()) all_.push_back(purchase);
            const bool gift = pick(2) == 0;
            if (release != "here") {
                history += fmt::format("at {}\nlook 1001 1002\n", world_->text(machine));
                for (const auto& [id, bought] : sent) {
                    const std::string text = world_->text(bought);
                    history += fmt::format("bought 1001 {} {} {}\n", id, text.substr(0, 10), text.substr(11));
                }
                continue;
            }
            if (!server) {
                server = world_->serve(machine, steady_, boot_);
                device.emplace(world_->device(*server, 1001));
                if (fixture_ && !setUp_) {
                    // 1001 can give 1002 presents, as in a new world.
                    setUp_ = true;
                    device->send("user.return");
                    server->setUp(device->uuid, [&](TestControl& control) {
                        for (const auto& [key, args] : {std::pair{"hold", std::vector<std::string>{"item", "40", "1"}},
                                                        std::pair{"friend", std::vector<std::string>{"1002", "100"}}}) {
                            try {
                                control.set(key, args);
                            } catch (const std::exception& refused) {
                                trace(refused.what());
                            }
                        }
                    });
                    device->moveTo(server->port());
                }
            }
            server->setSteady(steady_, boot_);
            server->setTime(machine);
            const Time told = std::max(before, now);
            now = world_->worldOf(*device);
            if (lead_ == 0 && machine >= told)
                EXPECT_EQ(now, machine) << world_->text(now) << " at the machine's " << world_->text(machine)
                                        << ": a right clock past what was told, not met";
            // Once a day of the world's at most, which this one may not have reached.
            if (gift) device->send("present.send", {{"tuid", "1002"}, {"kind", "3"}, {"id", "1"}, {"num", "1"}});
            Device wife = world_->device(*server, 1002);
            const Json box = wife.send("present.list");
            std::set<std::int64_t> listed;
            for (const Json& row : box.at("list")) {
                const std::int64_t id = row.at("idx");
                listed.insert(id);
                if (const std::string expiry = row.value("expiry_dttm", ""); !expiries_.contains(id) && !expiry.empty())
                    expiries_[id] = momentOf(world_->zone(), expiry);
            }
            // A present is listed until the expiry that the box showed when it came: one sent here lapses 30 days
            // on, and one of a committed world when its own days run out, however few were left. The world is ahead
            // of a right clock by no more than the most a reading or a release took (held after each spell), so while
            // the right clock is further than that before the expiry, the world has not reached it.
            std::vector<std::string> early;
            for (const auto& [id, expiry] : expiries_)
                if (real_ + mostAhead_ < expiry - 2 * kHour && !listed.contains(id))
                    early.push_back(fmt::format("{} (due to lapse {})", id, world_->text(expiry)));
            EXPECT_TRUE(early.empty()) << "presents lapsed early, at the right clock's " << world_->text(real_) << ": "
                                       << fmt::format("{}", fmt::join(early, ", "));
            for (const auto& [id, bought] : sent) {
                const Json reply = device->send(
                    "billing.verify",
                    {{"id", "2"},
                     {"data",
                      fmt::format(R"({{"orderId":"{}","productId":"gold_100","purchaseTime":{}}})", id, bought * 1000)},
                     {"signature", "sandbox"}});
                const int code = reply.at("res_code");
                if (!lost_.contains(id))
                    EXPECT_NE(code, 2) << id << ", bought " << world_->text(bought)
                                       << ", refused as old by this release";
                if (code == 0) ++paid_[id];
                if (code == 2 && lost_.contains(id))
                    std::erase(all_, std::pair{id, bought});
                else if (code != 0 && code != 4)
                    waiting_.emplace_back(id, bought);
            }
        }
        if (release != "here") {
            ASSERT_TRUE(world_->older(release, history));
            for (const auto& [id, code] : world_->ordersSince(seen_)) {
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
        const Time after = world_->walked();
        trace(fmt::format("{} {} readings, lead {} d, real {}, world {} -> {}", release, readings, lead_ / double(kDay),
                          world_->text(real_ - kHour), world_->text(before), world_->text(after)));
        if (std::getenv("GRELO_CLOCK_SEED"))
            for (const Json& row :
                 Database(world_->file()).rows("SELECT name, value FROM settings WHERE name LIKE 'world%'"))
                std::cerr << "   " << row.at("name").get<std::string>() << " " << row.at("value").dump() << "\n";
        if (std::getenv("GRELO_CLOCK_SEED"))
            for (const Json& row : Database(world_->file()).rows("SELECT * FROM world_starts"))
                std::cerr << "   start " << row.dump() << "\n";
        EXPECT_GE(after, before) << "ran back";
        // A release before this one may leap on its own line: that is a lead it took.
        if (release != "here") mostAhead_ = std::max(mostAhead_, after - (real_ - kHour));
        EXPECT_LE(after - (real_ - kHour), mostAhead_)
            << world_->text(after) << " at the right clock's " << world_->text(real_ - kHour)
            << ": ahead of a right clock by more than any release took";
        EXPECT_EQ(publishedEndingAfter(world_->file(), real_ - kHour + mostAhead_), 0)
            << "periods published before their end, at the right clock's " << world_->text(real_ - kHour);
    }

    int failuresBefore_ = failures();
    std::mt19937 random_;
    std::vector<std::string> releases_, older_;
    std::optional<Fixture> fixture_;
    std::unique_ptr<Turns> world_;
    bool setUp_ = false, buying_ = true;
    Time real_ = taipei("2027-01-02 10:00"), lead_ = 0, steady_ = 1000, mostAhead_ = 0;
    std::int64_t boot_ = 1;
    int orders_ = 0;
    std::size_t seen_ = 0;
    std::vector<std::pair<std::string, Time>> waiting_, all_;
    std::map<std::string, int> paid_;
    std::set<std::string> readHere_;
    /// Orders dated by a reading that only the line of the release named kept, and those whose reading another older
    /// release may have replaced that line over before this one read it.
    std::map<std::string, std::string> keptInALine_;
    std::set<std::string> lost_;
    /// Each present the box listed, and when it lapses as the box showed it first.
    std::map<std::int64_t, Time> expiries_;
};

/// How many histories to play: GRELO_CLOCK_HISTORIES's number, or `otherwise` (it names where the other clock
/// histories play as well).
unsigned historiesCounted(unsigned otherwise) {
    const char* count = std::getenv("GRELO_CLOCK_HISTORIES");
    if (count == nullptr || *count < '0' || *count > '9') return otherwise;
    return static_cast<unsigned>(std::strtoul(count, nullptr, 10));
}

/// Where the histories across releases play this release: here, or on the program, all of them with
/// GRELO_CLOCK_CHAINS=program (tools/clock-program.sh) and a selection otherwise.
bool chainsOnTheProgram() {
    const char* named = std::getenv("GRELO_CLOCK_CHAINS");
    return named != nullptr && std::string_view(named) == "program";
}

/// Plays the histories across releases, or those of `selected` where given.
void playAcrossReleases(bool program, const std::vector<unsigned>& selected = {}) {
    std::vector<std::string> releases = {"here"};
    for (const char* release :
         {"eda37717", "4d3782ac", "28f3c038", "2598b653", "e99c6090", "b41a07f2", "8771f929", "0de2878f", "1f2f04ee"})
        if (!olderBuild(release).empty()) releases.emplace_back(release);
    const ClockHistory::Worlds worlds = committedWorlds();
    // One history from each start: a new world, and a committed world of each release.
    const unsigned histories = historiesCounted(static_cast<unsigned>(worlds.size() + 1));
    const char* only = std::getenv("GRELO_CLOCK_SEED");
    std::vector<unsigned> seeds = selected;
    if (only && *only) seeds = {static_cast<unsigned>(std::stoul(only))};
    if (seeds.empty())
        for (unsigned seed = 1; seed <= histories; ++seed) seeds.push_back(seed);
    std::size_t failed = 0;
    for (const unsigned seed : seeds) {
        SCOPED_TRACE(testing::Message() << "history " << seed);
        ClockHistory history(seed, releases, worlds, program);
        history.play();
        if (history.failed()) ++failed;
        // GRELO_CLOCK_ALL plays on past a history that failed.
        if (history.failed() && !std::getenv("GRELO_CLOCK_ALL")) break;
    }
    std::cerr << failed << " of " << seeds.size() << " histories across releases failed\n";
}

TEST(OlderReleaseClock, HoldsOverGeneratedHistoriesAcrossReleases) {
    if (const std::string why = unbuilt({"1f2f04ee"}); !why.empty()) GTEST_SKIP() << why;
    playAcrossReleases(false);
}

/// Presents in the boxes that have more than a day left at `at`, by player.
std::map<int, std::set<std::int64_t>> presentsDueAfter(const fs::path& file, Time at) {
    std::map<int, std::set<std::int64_t>> due;
    for (const Json& row : Database(file).rows("SELECT id, user FROM gifts WHERE user >= 1001 AND expiry > ?", {at}))
        due[row.at("user")].insert(row.at("id").get<std::int64_t>());
    return due;
}

/// Worlds that players began before 1f2f04ee: this release runs one with the clock right, then older releases (one,
/// or 2598b653 then 28f3c038) with the machine 60 or 10 days behind, then this release opens it still behind, in a
/// new boot, and the clock is set right a day on: the world is at the machine, and every present with days left is in
/// its box. Before, the world leapt ahead by half the set-back and for good (+28 days for 60, +3 for 10) and the
/// presents due in those days lapsed: this release kept to the line that the older release kept, because a release
/// before 1f2f04ee had once written the world.
TEST(OlderReleaseClock, AWorldBegunBeforeItsClockMeetsTheMachineAfterAnOlderReleaseRanItBehind) {
    const std::vector<std::vector<std::string>> ways = {
        {"28f3c038"}, {"2598b653"}, {"8771f929"}, {"e99c6090"}, {"2598b653", "28f3c038"}};
    if (const std::string why = unbuilt({"28f3c038", "2598b653", "8771f929", "e99c6090"}); !why.empty())
        GTEST_SKIP() << why;
    for (const char* name :
         {"marquesas-then-kathmandu-then-135ef0ca-through-1f2f04ee", "auckland-then-london-midweek-through-182f46df"}) {
        const Fixture fixture = fixtureNamed(name);
        for (const auto& releases : ways) {
            for (const int days : {60, 10}) {
                SCOPED_TRACE(fmt::format("{}, {}, {} days behind", name, fmt::join(releases, " then "), days));
                Turns world(fmt::format("begun-{}-{}-{}", name[0], fmt::join(releases, "-"), days), fixture);
                const Time start = std::max(fixture.opened, lastWritten(world.file())) + kHour;
                {
                    auto server = world.here(start, 1000);
                    Device device = world.device(*server, 1001);
                    EXPECT_EQ(world.worldOf(device), start);
                }
                Time machine = start + kHour - days * Time{kDay};
                for (const std::string& release : releases) {
                    ASSERT_TRUE(world.older(release, fmt::format("at {}\nlook 1001 1002\nat {}\nlook 1001 1002\n",
                                                                 world.text(machine), world.text(machine + kHour))));
                    machine += 2 * kHour;
                }
                const Time right = start + kDay;
                const auto due = presentsDueAfter(world.file(), right + kDay);
                ASSERT_FALSE(due.empty());
                auto server = world.here(machine, 30, 2);
                {
                    Device device = world.device(*server, 1001);
                    EXPECT_LT(world.worldOf(device), start + kDay) << "opened still behind";
                }
                server->control().setSteady(30 + kDay, 2);
                server->control().setTime(right);
                std::size_t waiting = 0, lapsed = 0;
                for (const auto& [user, presents] : due) {
                    Device device = world.device(*server, user);
                    if (user == due.begin()->first) {
                        const Time now = world.worldOf(device);
                        EXPECT_LE(std::abs(now - right), kMinute)
                            << world.text(now) << " at the machine's " << world.text(right);
                    }
                    std::set<std::int64_t> listed;
                    const Json box = device.send("present.list");
                    for (const Json& row : box.at("list"))
                        if (const std::int64_t id = row.at("idx"); presents.contains(id)) listed.insert(id);
                    waiting += presents.size();
                    lapsed += presents.size() - listed.size();
                }
                EXPECT_EQ(lapsed, 0u) << "of the " << waiting << " presents with days left in the boxes";
            }
        }
    }
}

/// Once the clock is set right at `right` on `server`: the world is at the machine, every present of `due` (by
/// player) is still in its box, and no period that ends after the machine's moment is published.
void expectAtTheMachine(Turns& world, LocalServer& server, Time right,
                        const std::map<int, std::set<std::int64_t>>& due) {
    std::size_t waiting = 0, lapsed = 0;
    for (const auto& [user, presents] : due) {
        Device device = world.device(server, user);
        if (user == due.begin()->first) {
            const Time now = world.worldOf(device);
            EXPECT_LE(std::abs(now - right), kMinute) << world.text(now) << " at the machine's " << world.text(right);
        }
        const Json box = device.send("present.list");
        std::set<std::int64_t> listed;
        for (const Json& row : box.at("list"))
            if (const std::int64_t id = row.at("idx"); presents.contains(id)) listed.insert(id);
        waiting += presents.size();
        lapsed += presents.size() - listed.size();
    }
    EXPECT_EQ(lapsed, 0u) << "of the " << waiting << " presents with days left in the boxes";
    EXPECT_EQ(publishedEndingAfter(world.file(), right), 0) << "periods published before their end";
}

/// Worlds that players began before 1f2f04ee, whose right clock stands an hour past the world's own moment: this
/// release first starts them 60 days behind, opens them again behind in a new boot, and the clock is set right. The
/// world is at the machine. Before, this release kept to the line it began at its first start, by which it had moved
/// what the older releases dated by the machine: the world stood 29 days ahead, with 11 periods published early.
TEST(OlderReleaseClock, ThisReleaseFirstStartedBehindOnAWorldBegunBeforeMeetsTheMachineOnceSetRight) {
    for (const char* name :
         {"marquesas-then-kathmandu-then-135ef0ca-through-1f2f04ee", "auckland-then-london-midweek-through-182f46df"}) {
        SCOPED_TRACE(name);
        const Fixture fixture = fixtureNamed(name);
        Turns world(fmt::format("first-behind-{}", name[0]), fixture);
        const Time right = std::max({fixture.opened, lastWritten(world.file()), world.walked()}) + kHour;
        {
            auto server = world.here(right - 60 * kDay, 1000);
            Device device = world.device(*server, 1001);
            device.send("user.return");
        }
        const auto due = presentsDueAfter(world.file(), right + 2 * kDay);
        auto server = world.here(right - 60 * kDay + kHour, 30, 2);
        {
            Device device = world.device(*server, 1001);
            device.send("user.return");
        }
        server->control().setSteady(30 + kHour, 2);
        server->control().setTime(right + kHour);
        expectAtTheMachine(world, *server, right + kHour, due);
    }
}

/// Worlds begun before 1f2f04ee that a mover which kept no bound handed on, on a right clock: older releases run them
/// 60 days or a year behind, as a player upgrades release by release, and this release opens them behind or with the
/// clock set right. The world is at the machine once it is right. Before, the line the older release began behind
/// was taken for the mover's, kept to where it meets the machine: 29 days ahead (181 for a year), presents lapsed and
/// periods published weeks before their end.
TEST(OlderReleaseClock, AWorldAMoverHandedOnMeetsTheMachineAfterOlderReleasesRanItBehind) {
    const std::vector<std::vector<std::string>> ways = {
        {"8771f929"}, {"e99c6090"}, {"2598b653", "28f3c038"}, {"2598b653", "4d3782ac"}};
    if (const std::string why = unbuilt({"8771f929", "e99c6090", "2598b653", "28f3c038", "4d3782ac"}); !why.empty())
        GTEST_SKIP() << why;
    for (const char* name : {"pago-pago-then-athens-through-135ef0ca-through-8771f929",
                             "marquesas-then-kathmandu-then-135ef0ca-through-0de2878f-through-8771f929",
                             "pago-pago-then-athens-midweek-through-135ef0ca-through-0de2878f-through-b41a07f2"}) {
        const Fixture fixture = fixtureNamed(name);
        for (const auto& releases : ways) {
            for (const auto& [days, opened] :
                 {std::pair{60, "behind"}, std::pair{60, "right"}, std::pair{365, "behind"}}) {
                SCOPED_TRACE(fmt::format("{}, {}, {} days behind, opened {}", name, fmt::join(releases, " then "), days,
                                         opened));
                Turns world(fmt::format("handed-{}-{}-{}-{}", name[0], fmt::join(releases, "-"), days, opened[0]),
                            fixture);
                const Time right = std::max({fixture.opened, lastWritten(world.file()), world.walked()}) + kHour;
                Time machine = right - days * Time{kDay};
                for (const std::string& release : releases) {
                    ASSERT_TRUE(world.older(release, fmt::format("at {}\nlook 1001 1002\nat {}\nlook 1001 1002\n",
                                                                 world.text(machine), world.text(machine + kHour))));
                    machine += 2 * kHour;
                }
                const Time set = right + 2 * kHour * static_cast<Time>(releases.size());
                const auto due = presentsDueAfter(world.file(), set + kDay);
                auto server = world.here(std::string(opened) == "right" ? set : machine, 30, 2);
                {
                    Device device = world.device(*server, 1001);
                    device.send("user.return");
                }
                server->control().setSteady(30 + kHour, 2);
                server->control().setTime(set + kHour);
                expectAtTheMachine(world, *server, set + kHour, due);
            }
        }
    }
}

/// A purchase kept on the phone while 1f2f04ee or 0de2878f ran an old world more than a week behind, dated by the
/// machine's reading then, after this release had kept every order id: this release pays it once, opened behind or
/// with the clock set right, as it does with itself in that release's place. Before, it was refused as old.
TEST(OlderReleaseClock, APurchaseAReleaseKeepingOnlyItsLineSawOnAnOldWorldIsPaidOnce) {
    if (const std::string why = unbuilt({"1f2f04ee", "0de2878f"}); !why.empty()) GTEST_SKIP() << why;
    for (const char* name :
         {"marquesas-then-kathmandu-then-135ef0ca-through-1f2f04ee", "auckland-then-london-midweek-through-182f46df"}) {
        const Fixture fixture = fixtureNamed(name);
        for (const char* release : {"1f2f04ee", "0de2878f", "here"}) {
            for (const auto& [first, opened] : {std::pair{true, "behind"}, std::pair{true, "right"},
                                                std::pair{false, "behind"}, std::pair{false, "right"}}) {
                SCOPED_TRACE(
                    fmt::format("{}, {}{}, opened {}", name, first ? "this release, then " : "", release, opened));
                Turns world(fmt::format("kept-{}-{}-{}-{}", name[0], release, first, opened[0]), fixture);
                const Time right = std::max({fixture.opened, lastWritten(world.file()), world.walked()}) + kHour;
                if (first) world.here(right, 1000);
                const Time behind = right + kHour - 10 * kDay;
                if (std::string(release) == "here") {
                    auto server = world.here(behind, 50, 2);
                    Device device = world.device(*server, 1001);
                    device.send("user.return");
                    server->control().setSteady(50 + kHour, 2);
                    server->control().setTime(behind + kHour);
                    device.send("user.return");
                } else {
                    ASSERT_TRUE(world.older(release, fmt::format("at {}\nlook 1001\nat {}\nlook 1001\n",
                                                                 world.text(behind), world.text(behind + kHour))));
                }
                auto server = world.here(std::string(opened) == "right" ? right + kDay : behind + 2 * kHour, 30, 3);
                Device device = world.device(*server, 1001);
                const std::string data = sandboxReceipt("kept-1001", "gold_30", behind + kHour / 2);
                for (const int code : {0, 4})
                    EXPECT_EQ(device.send("billing.verify", {{"id", "1"}, {"data", data}, {"signature", "sandbox"}})
                                  .at("res_code"),
                              code);
            }
        }
    }
}

/// A dead battery under an older release: 28f3c038 runs the world on a clock that reads 1970 or 2000 from its boot,
/// then this release on the same clock, and then the clock is set right: the world is at the machine, not decades
/// ahead. Before, on a world that players began before 1f2f04ee, it kept to the line that 28f3c038 told and stood at
/// 2055 (2040 for 2000), for good; a world that 1f2f04ee made met the machine.
TEST(OlderReleaseClock, ADeadBatteryUnderAnOlderReleaseLeavesTheWorldAtTheMachineOnceSetRight) {
    if (const std::string why = unbuilt({"1f2f04ee", "28f3c038"}); !why.empty()) GTEST_SKIP() << why;
    for (const char* name : {"", "marquesas-then-kathmandu-then-135ef0ca-through-1f2f04ee",
                             "auckland-then-london-midweek-through-182f46df"}) {
        for (const char* battery : {"1970-01-01 15:00:00", "2000-01-01 15:00:00"}) {
            SCOPED_TRACE(fmt::format("{}, {}", *name ? name : "a new world", battery));
            std::unique_ptr<Turns> world;
            Time start = taipei("2027-01-04 10:00");
            if (*name) {
                const Fixture fixture = fixtureNamed(name);
                world = std::make_unique<Turns>(fmt::format("battery-{}-{}", name[0], battery[0]), fixture);
                start = std::max(fixture.opened, lastWritten(world->file())) + kHour;
            } else {
                world = std::make_unique<Turns>(fmt::format("battery-new-{}", battery[0]));
                ASSERT_TRUE(world->older(
                    "1f2f04ee", fmt::format("at {}\nplayers 2\nlook 1001 1002\n", world->text(start - 2 * kDay))));
            }
            {
                auto server = world->here(start, 1000);
                Device device = world->device(*server, 1001);
                EXPECT_EQ(world->worldOf(device), start);
            }
            const Time dead = momentOf(world->zone(), battery);
            ASSERT_TRUE(world->older("28f3c038", fmt::format("at {}\nlook 1001 1002\nat {}\nlook 1001 1002\n",
                                                             world->text(dead), world->text(dead + kHour))));
            const Time right = start + kDay;
            auto server = world->here(dead + 2 * kHour, 30, 2);
            {
                Device device = world->device(*server, 1001);
                device.send("user.return");
            }
            server->control().setSteady(30 + kDay, 2);
            server->control().setTime(right);
            Device device = world->device(*server, 1001);
            const Time now = world->worldOf(device);
            EXPECT_LE(std::abs(now - right), kMinute) << world->text(now) << " at the machine's " << world->text(right);
        }
    }
}

/// This release runs a world with the machine set back 20 days or a year, for a day, and a present is sent meanwhile;
/// a release before 2598b653 then opens it with the clock set right: the world is at the machine, and the present in
/// the box. Before, that release followed the line this release kept from where it found the machine behind, at half
/// the machine's pace, and stood half the set-back ahead (10 days for 20, 182 for a year), the present lapsed.
TEST(OlderReleaseClock, AReleaseBeforeLinesHadAPaceSetRightOnASetBackIsAtTheMachine) {
    const std::vector<std::string> releases = {"1f2f04ee", "0de2878f", "8771f929", "b41a07f2", "e99c6090"};
    if (const std::string why = unbuilt({"1f2f04ee", "0de2878f", "8771f929", "b41a07f2", "e99c6090"}); !why.empty())
        GTEST_SKIP() << why;
    for (const std::string& release : releases) {
        for (const Time back : {20 * kDay, 365 * kDay}) {
            SCOPED_TRACE(fmt::format("{}, set back {} days", release, back / kDay));
            Turns world(fmt::format("set-back-{}-{}", release, back / kDay));
            const Time start = taipei("2027-01-04 10:00");
            world.releasedOn(start - 400 * kDay);
            std::size_t held = 0;
            {
                auto server = world.here(start, 3000);
                std::ofstream out(world.folder() / "players.txt");
                for (int user = 1001; user <= 1002; ++user)
                    out << user << ' ' << server->control().preparePlayer("farmer") << '\n';
                out.close();
                Device sender = world.device(*server, 1001);
                world.device(*server, 1002);
                sender.send("user.return");
                server->control().set("hold", {"item", "40", "1"});
                server->control().set("friend", {"1002", "100"});
                server->control().setSteady(3000 + kHour, 1);
                server->control().setTime(start + kHour - back);
                sender.send("user.return");
                EXPECT_EQ(sender.send("present.send", {{"tuid", "1002"}, {"kind", "3"}, {"id", "1"}, {"num", "1"}})
                              .at("res_code"),
                          0);
                server->control().setSteady(3000 + kDay, 1);
                server->control().setTime(start + kDay - back);
                sender.send("user.return");
                held = world.device(*server, 1002).send("present.list").at("list").size();
            }
            const Time right = start + 2 * kDay;
            EXPECT_TRUE(world.older(release, fmt::format("at {}\nlook 1001 1002\nnote\n", world.text(right))));
            EXPECT_LE(world.walked(), right + kMinute)
                << world.text(world.walked()) << " at the machine's " << world.text(right);
            auto server = world.here(right + kMinute, 30, 2);
            Device receiver = world.device(*server, 1002);
            EXPECT_EQ(receiver.send("present.list").at("list").size(), held) << "presents in 1002's box";
        }
    }
}

/// A new world that this release began on a dead battery, which it did not trust: a release before 2598b653 opens it
/// on a right clock, and the world is at the machine. Before, that release took the line this release kept of the
/// battery's reading for one at half the machine's pace, and walked the world to 2040 (2000) or 2055 (1970), for good;
/// 1f2f04ee's start took its client's whole wait doing it.
TEST(OlderReleaseClock, ANewWorldBegunOnADeadBatteryIsAtTheMachineWhenAReleaseBeforeLinesHadAPaceOpensIt) {
    const std::vector<std::string> releases = {"1f2f04ee", "0de2878f", "8771f929", "b41a07f2", "e99c6090"};
    if (const std::string why = unbuilt({"1f2f04ee", "0de2878f", "8771f929", "b41a07f2", "e99c6090"}); !why.empty())
        GTEST_SKIP() << why;
    for (const std::string& release : releases) {
        for (const char* battery : {"1970-01-01 15:00:00", "2000-01-01 15:00:00"}) {
            SCOPED_TRACE(fmt::format("{}, {}", release, battery));
            Turns world(fmt::format("battery-first-{}-{}", release, battery[0]));
            const Time right = taipei("2027-01-04 10:00");
            world.releasedOn(right - kDay);
            const Time dead = momentOf(world.zone(), battery);
            {
                auto server = world.here(dead, 30);
                std::ofstream out(world.folder() / "players.txt");
                for (int user = 1001; user <= 1002; ++user)
                    out << user << ' ' << server->control().preparePlayer("farmer") << '\n';
                out.close();
                Device device = world.device(*server, 1001);
                for (const Time later : {kMinute, kHour}) {
                    server->control().setSteady(30 + later, 1);
                    server->control().setTime(dead + later);
                    device.send("user.return");
                }
            }
            EXPECT_TRUE(world.older(release, fmt::format("at {}\nlook 1001 1002\n", world.text(right))));
            EXPECT_LE(world.walked(), right + kMinute)
                << world.text(world.walked()) << " at the machine's " << world.text(right);
        }
    }
}

} // namespace
} // namespace grelo::server

namespace grelo::server {

/// What a player sees of their own, as the world driver notes it.
Json viewOf(Device& device);

namespace {

/// A world that this release began on a wrong clock (a dead battery's 1970 or 2000, a month and a day or a day before
/// the build's date, a shutdown time restored in a young boot), or that an older release began on a right one and this
/// release then opened on a dead battery, played for minutes to weeks; then, one to three times over, older releases
/// open it on a right clock an hour or months on, one or two in a row, and this release again, on a right clock or the
/// wrong one; and at last this release on a right clock. The same play on a right clock throughout is the judge: after
/// every spell each player sees the same (what they hold, the daily bonus's money among it, the presents in the box,
/// their marriage), and the world stands no further on.
class WrongFirstStart {
public:
    /// `madeBefore`: how long before the world's first moment the release was made. `wider`: without it, each history
    /// picks that gap, and the older releases may find the wrong clock too. `program`: this release's spells are
    /// played by the `grelo-server` program.
    WrongFirstStart(unsigned seed, std::vector<std::string> older, std::optional<Time> madeBefore, bool wider,
                    bool program = false)
        : random_(seed),
          older_(std::move(older)),
          seed_(seed),
          madeBefore_(madeBefore),
          wider_(wider),
          program_(program) {
        // 8f66dc85 writes rows by their tables' first columns alone: it makes worlds, and opens none a later release
        // wrote.
        for (const std::string& release : older_)
            if (release != "8f66dc85") openers_.push_back(release);
    }

    void play() {
        // Every third history begins on a world that an older release made and played on a right clock.
        const std::string maker = seed_ % 3 == 0 ? older_[pick(older_.size())] : std::string();
        const int wrong = static_cast<int>(pick(6));
        const Time battery = taipei(std::vector<std::string>{"1970-01-01 15:00", "2000-01-01 15:00"}[pick(2)]);
        // The build's date, before which no right clock reads: the world's first moment, or days or months before.
        const Time gap = madeBefore_ ? *madeBefore_
                         : wider_    ? std::vector<Time>{0, 0, 3 * kDay, 90 * kDay}[pick(4)]
                                     : 0;
        // The program's release is its build's, from which the history's clocks are then counted.
        const Time start =
            program_ ? releasedOn() + (wrong == 3 ? std::max<Time>(gap, 60 * kDay) : gap) : taipei("2027-01-02 10:00");
        const Time released = start - gap;
        // A restored shutdown time lies after the build's date, which is then older.
        const Time releasedThen = wrong == 3 ? std::min(released, start - 60 * kDay) : released;
        // The clock this release runs on when it is wrong, in a spell whose last look comes after `last`: a board
        // without a battery restores its last shutdown (`shutdown`) at each boot, a clock set by hand goes to the right
        // date at a wrong hour first, and a held clock runs on through shutdowns.
        const Time handShort = std::vector<Time>{3 * kHour, 9 * kHour, 20 * kHour}[pick(3)];
        const auto wrongClock = [&](Time shutdown, Time last) -> Machine {
            switch (wrong) {
            case 0: return [=](const Reading& at) { return battery + at.steady; };
            case 1: return [=](const Reading& at) { return releasedThen - 31 * kDay + (at.real - start); };
            case 2:
            case 5: return [=](const Reading& at) { return releasedThen - kDay + (at.real - start); };
            case 3: return [=](const Reading& at) { return shutdown + (at.steady - 30); };
            default:
                return [=](const Reading& at) { return at.real > last ? at.real - handShort : battery + at.steady; };
            }
        };
        const char* const kinds[] = {"a dead battery",         "a month and a day before the build",
                                     "a day before the build", "a restored shutdown time",
                                     "set by hand in steps",   "a day before the build, held through boots"};
        Time real = start, steady = wrong == 0 || wrong == 3 || wrong == 4 ? 30 : 3000;
        std::int64_t boot = 1;
        Time shutdown = start - 40 * kDay;
        story_ = fmt::format("{}, made {}", kinds[wrong], taipeiText(releasedThen));
        if (!maker.empty()) {
            // Begun and played for days on a right clock by an older release; this release's clock is wrong from the
            // next boot, which a restored shutdown time has come two days after that release's last look.
            const Time last = wrong == 3 ? start - 2 * kDay : start - kMinute;
            shutdown = last;
            story_ = fmt::format("{} made it at {}, then {}", maker, taipeiText(start - 3 * kDay), story_);
            legs_.push_back({maker, {{start - 3 * kDay}, {last}}, {}, false, true});
        }
        // A spell of this release on the wrong clock from `real`: `readings` looks `apart`; held through boots, each
        // look after the first may come after a shutdown of its own.
        const auto wrongSpell = [&](int readings, Time apart, bool presents) {
            const Machine machine = wrongClock(shutdown, real + (readings - 1) * apart - kMinute);
            std::vector<Reading> spell;
            for (int each = 0; each < readings; ++each) {
                if (each > 0) real += apart, steady += apart;
                if (each > 0 && wrong == 5 && pick(2) == 0) {
                    legs_.push_back({"here", spell, machine, presents});
                    spell.clear(), presents = false;
                    ++boot, steady = 3000;
                }
                spell.push_back({real, steady, boot});
            }
            legs_.push_back({"here", spell, machine, presents});
        };
        // The first spell: minutes to weeks, the machine on the wrong clock.
        const Time apart = std::vector<Time>{5 * kMinute, kHour, kDay, 7 * kDay}[pick(4)];
        wrongSpell(2 + static_cast<int>(pick(3)), apart, true);
        bool onWrong = true;
        if (wider_ && !madeBefore_ && gap > 0) {
            // Nothing in a world begun on a wrong clock tells how long after the build's date it truly began: it lags
            // a right clock by that gap until this release reads one, and a release that takes the right clock for
            // the world's walks the gap. Here this release reads it first, set right an hour on.
            real += kHour, steady += kHour;
            legs_.push_back({"here", {{real, steady, boot}, {real + kHour, steady + kHour, boot}}, {}, false});
            real += 2 * kHour, steady += 2 * kHour;
            onWrong = false;
        }
        // Back and forth: older releases open it on a right clock an hour or months on, one or two in a row, and this
        // release again, on the wrong clock again or a right one.
        for (std::size_t round = 0, rounds = 1 + pick(3); round < rounds; ++round) {
            real += std::vector<Time>{kHour, kHour, 3 * kDay, 60 * kDay}[pick(4)];
            steady += kHour;
            if (pick(2) == 0) ++boot, steady = 3000;
            // Where this release last ran on a clock held behind, or set by hand short of the hour, the older ones may
            // find it so too, before it is set right.
            const bool stillWrong = wider_ && onWrong && wrong != 0 && wrong != 3 && pick(3) == 0;
            for (std::size_t each = 0, row = 1 + pick(2); each < row; ++each) {
                legs_.push_back({openers_[pick(openers_.size())],
                                 {{real, steady, boot}, {real + kHour, steady + kHour, boot}},
                                 stillWrong ? wrongClock(shutdown, real - kMinute) : Machine(),
                                 false});
                real += 2 * kHour, steady += 2 * kHour;
            }
            if (pick(2) == 0) {
                // The wrong clock again after a shutdown, in a boot of its own where it comes with one.
                shutdown = real - kHour;
                real += std::vector<Time>{kHour, 3 * kDay}[pick(2)];
                if (wrong == 0 || wrong == 3 || wrong == 4) ++boot, steady = 30;
                wrongSpell(2, kHour, false);
                onWrong = true;
            } else {
                legs_.push_back({"here", {{real, steady, boot}, {real + kHour, steady + kHour, boot}}, {}, false});
                onWrong = false;
            }
            real += 2 * kHour, steady += 2 * kHour;
        }
        // At last this release on a right clock, the next day.
        real += kDay, steady += kDay;
        legs_.push_back({"here", {{real, steady, boot}, {real + kHour, steady + kHour, boot}}, {}, true});

        // A new world's restored shutdown time after the build's date is a reading it takes once its trust spell is
        // over, as every release does: the judge is then the same play with this release in the older ones' place.
        const bool restored = wrong == 3 && maker.empty();
        Turns wrongWorld(fmt::format("wrong-start-{}-w", seed_)), judgeWorld(fmt::format("wrong-start-{}-r", seed_));
        // The judge stays in this process, on the test's clocks alone.
        if (program_) {
            wrongWorld.onTheProgram();
            EXPECT_EQ(releasedThen, releasedOn()) << "the program's release is its build's";
        }
        wrongWorld.releasedOn(releasedThen), judgeWorld.releasedOn(releasedThen);
        for (Leg leg : legs_) {
            story_ += fmt::format("; {}{} from {}", leg.release, leg.machine ? " wrong" : "",
                                  taipeiText(leg.readings.front().real));
            if (leg.makes) {
                // The older release that makes the world: the same in both.
                for (Turns* world : {&wrongWorld, &judgeWorld}) {
                    ASSERT_TRUE(world->older(
                        leg.release,
                        fmt::format("at {}\nplayers 2\nset 1001 wedding 1001 1002\nset 1001 hold item 40 1\nset 1001 "
                                    "friend 1002 100\nlook 1001 1002\nsend 1001 present.send tuid=1002 kind=3 id=1 "
                                    "num=1\nat {}\nlook 1001 1002\n",
                                    world->text(leg.readings.front().real), world->text(leg.readings.back().real))));
                    setUp_[world] = true;
                }
                continue;
            }
            const auto wrongViews = playLeg(wrongWorld, leg, leg.machine);
            const bool here = leg.release == "here";
            if (restored) leg.release = "here";
            const auto judgeViews = playLeg(judgeWorld, leg, restored ? leg.machine : Machine());
            if (std::getenv("GRELO_CLOCK_SEED"))
                for (Turns* world : {&wrongWorld, &judgeWorld})
                    for (const Json& row : Database(world->file())
                                               .rows("SELECT name, value FROM settings WHERE name LIKE 'world%' UNION "
                                                     "ALL SELECT 'published "
                                                     "' || ranking || '/' || special, MAX(ed) FROM ranking_published "
                                                     "GROUP BY ranking, special UNION ALL "
                                                     "SELECT 'gift ' || id || ' of ' || user || ' ' || "
                                                     "json_array(kind, item, num, message, sent), expiry FROM gifts"))
                        std::cerr << (world == &wrongWorld ? "  wrong " : "  judge ")
                                  << row.at("name").get<std::string>() << " " << row.at("value").dump() << "\n";
            SCOPED_TRACE(story_);
            if (testing::Test::HasFatalFailure()) return;
            for (const auto& [user, view] : judgeViews) {
                const auto found = wrongViews.find(user);
                ASSERT_NE(found, wrongViews.end()) << user;
                EXPECT_EQ(found->second, view)
                    << "what " << user << " sees, on the wrong clock and " << (restored ? "here" : "on a right one");
            }
            EXPECT_LE(wrongWorld.walked(), std::max(judgeWorld.walked(), leg.readings.back().real) + kHour)
                << "walked to " << taipeiText(wrongWorld.walked()) << ", judged at " << taipeiText(judgeWorld.walked());
            // Each ranking's latest period published: none early, and none late once this release runs on a right
            // clock (an older release holds them by its own rules).
            const auto published = latestPublished(wrongWorld.file()), judged = latestPublished(judgeWorld.file());
            for (const auto& [ranking, end] : judged) {
                const Time found = published.contains(ranking) ? published.at(ranking) : 0;
                if (leg.machine || !here)
                    EXPECT_LE(found, end)
                        << "ranking " << fmt::format("{}", ranking) << "'s latest period published early";
                else
                    EXPECT_EQ(found, end) << "ranking " << fmt::format("{}", ranking)
                                          << "'s latest period published, here on a right clock";
            }
            for (const auto& [ranking, end] : published)
                EXPECT_TRUE(judged.contains(ranking))
                    << "ranking " << fmt::format("{}", ranking) << " published on the wrong clock alone";
            if (failed()) return;
        }
    }

    bool failed() const { return failures() > failuresBefore_; }

private:
    struct Reading {
        Time real = 0, steady = 0;
        std::int64_t boot = 1;
    };
    /// The machine's calendar at a reading; none for a right clock.
    using Machine = std::function<Time(const Reading&)>;
    struct Leg {
        std::string release;
        std::vector<Reading> readings;
        Machine machine;
        bool presents = false;
        /// The older release that makes the world, alike for the judge.
        bool makes = false;
    };

    static int failures() {
        return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    }
    static std::string taipeiText(Time at) { return textOf(*Zone::named(kZone), at); }
    std::size_t pick(std::size_t of) { return std::uniform_int_distribution<std::size_t>(0, of - 1)(random_); }

    /// What each player sees, by a view with the presents' ids alone: where a world on days of its own dated their
    /// lapse is its own.
    static Json plain(Json view) {
        Json gifts = Json::array();
        for (const Json& gift : view.at("gifts")) {
            const std::string text = gift.get<std::string>();
            gifts.push_back(text.substr(0, text.find('@')));
        }
        view["gifts"] = gifts;
        view.erase("divorced");
        return view;
    }

    /// The end of each ranking's latest period published, by ranking and special.
    static std::map<std::pair<std::int64_t, std::int64_t>, Time> latestPublished(const fs::path& file) {
        std::map<std::pair<std::int64_t, std::int64_t>, Time> latest;
        for (const Json& row :
             Database(file).rows("SELECT ranking, special, MAX(ed) AS ed FROM ranking_published GROUP BY 1, 2"))
            latest[{row.at("ranking"), row.at("special")}] = row.at("ed");
        return latest;
    }

    std::map<int, Json> playLeg(Turns& world, const Leg& leg, const Machine& machineOf) {
        std::map<int, Json> views;
        const auto machine = [&](const Reading& reading) { return machineOf ? machineOf(reading) : reading.real; };
        if (leg.release != "here") {
            std::string history;
            for (const Reading& reading : leg.readings)
                history += fmt::format("at {}\nlook 1001 1002\n", world.text(machine(reading)));
            history += "note\n";
            std::filesystem::remove(world.folder() / "views.tsv");
            EXPECT_TRUE(world.older(leg.release, history));
            std::ifstream in(world.folder() / "views.tsv");
            for (std::string line; std::getline(in, line);) {
                const auto cells = tabCells(line);
                if (cells.size() == 3) views[std::stoi(cells[1])] = plain(Json::parse(cells[2]));
            }
            return views;
        }
        const Reading& first = leg.readings.front();
        auto server = world.serve(machine(first), first.steady, first.boot);
        if (!std::filesystem::exists(world.folder() / "players.txt")) {
            server->setUp({}, [&](TestControl& control) {
                std::ofstream out(world.folder() / "players.txt");
                for (int user = 1001; user <= 1002; ++user)
                    out << user << ' ' << control.preparePlayer("farmer") << '\n';
            });
        }
        std::map<int, Device> devices;
        for (int user = 1001; user <= 1002; ++user) devices.emplace(user, world.device(*server, user));
        if (leg.presents && !std::exchange(setUp_[&world], true)) {
            devices.at(1001).send("user.return");
            server->setUp(devices.at(1001).uuid, [](TestControl& control) {
                control.set("wedding", {"1001", "1002"});
                control.set("hold", {"item", "40", "1"});
                control.set("friend", {"1002", "100"});
            });
            for (auto& [user, device] : devices) device.moveTo(server->port());
        }
        for (const Reading& reading : leg.readings) {
            server->setSteady(reading.steady, reading.boot);
            server->setTime(machine(reading));
            for (auto& [user, device] : devices) device.send("user.return");
            if (leg.presents && &reading == &leg.readings.front())
                devices.at(1001).send("present.send", {{"tuid", "1002"}, {"kind", "3"}, {"id", "1"}, {"num", "1"}});
        }
        for (auto& [user, device] : devices) views[user] = plain(viewOf(device));
        return views;
    }

    std::mt19937 random_;
    std::vector<std::string> older_, openers_;
    std::vector<Leg> legs_;
    std::map<const Turns*, bool> setUp_;
    std::string story_;
    unsigned seed_;
    std::optional<Time> madeBefore_;
    bool wider_ = false;
    bool program_;
    int failuresBefore_ = failures();
};

/// The older releases that a world begun on a wrong clock meets: those built here.
std::vector<std::string> datingReleases() {
    std::vector<std::string> older;
    for (const std::string& release : olderReleases())
        if (!olderBuild(release).empty()) older.push_back(release);
    return older;
}

/// Plays the wrong first starts across releases, or those of `selected` where given.
void playWrongFirstStarts(const std::vector<std::string>& older, bool program,
                          const std::vector<unsigned>& selected = {}) {
    const unsigned histories = historiesCounted(12);
    // GRELO_CLOCK_MADE_BEFORE (seconds) makes every history's release that long before the world's first moment, and
    // lets older releases read a right clock before this one does: the world cannot tell that from a right clock that
    // stood still. GRELO_CLOCK_GAPS has each history pick such a gap, of days or months, with this release reading a
    // right clock first, and lets the older releases find a clock held behind or set short of the hour too.
    const char* before = std::getenv("GRELO_CLOCK_MADE_BEFORE");
    const std::optional<Time> madeBefore = before && *before ? std::optional<Time>(std::stoll(before)) : std::nullopt;
    const char* only = std::getenv("GRELO_CLOCK_SEED");
    std::vector<unsigned> seeds = selected;
    if (only && *only) seeds = {static_cast<unsigned>(std::stoul(only))};
    if (seeds.empty())
        for (unsigned seed = 1; seed <= histories; ++seed) seeds.push_back(seed);
    std::size_t failed = 0;
    for (const unsigned seed : seeds) {
        SCOPED_TRACE(testing::Message() << "history " << seed);
        WrongFirstStart history(seed, older, madeBefore, std::getenv("GRELO_CLOCK_GAPS") != nullptr, program);
        history.play();
        if (history.failed()) ++failed;
        if (history.failed() && !std::getenv("GRELO_CLOCK_ALL")) break;
    }
    std::cerr << failed << " of " << seeds.size() << " histories failed\n";
}

TEST(OlderReleaseClock, AWorldBegunOnAWrongClockIsFoundAsItStandsByOlderReleases) {
    const std::vector<std::string> older = datingReleases();
    if (older.empty()) GTEST_SKIP() << "no older release is built (tools/older-worlds/build-releases.sh)";
    playWrongFirstStarts(older, false);
}

/// The same histories across releases with this release's spells played by the `grelo-server` program, whose calendar,
/// boot clock and boot's id are what the test writes, and whose release's date is its build's, from which the
/// histories' clocks then count: a selection, all with GRELO_CLOCK_CHAINS=program.
TEST(OlderReleaseClock, HistoriesAcrossReleasesHoldWithThisReleaseAsTheServerProgram) {
    if (serverProgram().empty() || machineClockLibrary().empty())
        GTEST_SKIP() << "grelo-server or libgrelo-machine-clock is not built";
    const std::vector<std::string> older = datingReleases();
    if (older.empty() || olderBuild("1f2f04ee").empty())
        GTEST_SKIP() << "1f2f04ee is not built (tools/older-worlds/build-releases.sh)";
    const bool all = chainsOnTheProgram();
    playAcrossReleases(true, all ? std::vector<unsigned>{} : std::vector<unsigned>{1, 2});
    playWrongFirstStarts(older, true, all ? std::vector<unsigned>{} : std::vector<unsigned>{1, 3});
}

} // namespace
} // namespace grelo::server
