#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "localserver/door/admission.h"
#include "localserver/door/local_programs.h"

namespace grelo::server {
namespace {

using Standing = Admission::Standing;

/// What each connection of the flood does once admitted.
enum class Kind {
    /// Sends the start of a request and never its end.
    InPieces,
    /// Sends nothing.
    Silent,
    /// Sends a request whole and never takes its reply.
    Unread,
};

/// The watcher's decisions, a round at a time, beside one process's flood: each round it takes newcomers (its first
/// look), gives a first turn to those whose bytes have come between every two turns of the others, and makes room
/// by `Admission`'s choice, as the gate does. Rounds take from a tenth of a millisecond (a storm wakes it all the
/// time) to tens. A player sends each request whole in one write, which lands at once, within the round, or up to
/// a grace later (a client that connects and writes at its next pass); the flood's connections come back the moment
/// they are closed.
class Door {
public:
    Door(std::uint32_t seed, std::size_t bound) : random_(seed), bound_(bound) {}

    /// Runs the schedule, and gives the rounds each of the player's requests waited from its connect to its turn.
    std::vector<int> run(int rounds) {
        std::vector<int> waited;
        for (int round = 0; round < rounds; ++round) {
            round_ = round;
            const int gap = pick(0, 30) == 0  ? pick(200'000, 600'000)
                            : pick(0, 3) == 0 ? pick(1000, 30000)
                                              : pick(100, 2000);
            now_ += std::chrono::microseconds(gap);
            admission_.nextRound(now_);
            // Those whose request is not whole through a whole round after the one they came in, and for the
            // grace, only hold a place: in pieces if they sent some.
            for (auto& [id, what] : expect_) {
                const auto& [round, came] = entered_.at(id);
                if (what.first == Standing::Fresh && round + 1 < round_ && now_ - came >= Admission::kGrace) {
                    what.first =
                        kind_.contains(id) && kind_.at(id) == Kind::InPieces ? Standing::InPieces : Standing::Idle;
                }
            }
            // A reply whose client has taken none for the window holds a place; after a while it is given up, as
            // a client that takes none is.
            std::vector<int> givenUp;
            for (const auto& [id, since] : replying_) {
                if (now_ - since >= Admission::kReadingWindow) stale_.insert(id);
                if (now_ - since >= Admission::kReadingWindow + Admission::kGrace) givenUp.push_back(id);
            }
            for (const int id : givenUp) close(id);
            // A write that lands after the first look is seen before any other's next turn.
            if (player_ && !playerLanded_ && now_ >= playerLands_) land();
            if (player_ && playerLanded_ && *admission_.standing(*player_) != Standing::Served) turn(*player_);
            served(round, waited);
            const int events = pick(0, 3) == 0 ? pick(100, 400) : pick(0, 60);
            for (int event = 0; event < events; ++event) {
                if (!player_ && pick(0, 40) == 0) {
                    connectPlayer(round);
                } else {
                    newcomer(kinds_[pick(0, static_cast<int>(kinds_.size()) - 1)]);
                }
                if (player_ && !playerLanded_ && playerLands_ <= now_ && pick(0, 3) == 0) {
                    // Its bytes land within the round, and it has its first turn at the next look.
                    land();
                    turn(*player_);
                }
                makeRoom();
                check();
                served(round, waited);
            }
        }
        return waited;
    }

    void flood(std::vector<Kind> kinds) { kinds_ = std::move(kinds); }

private:
    /// A worker serves the player's whole request, and its connection is done with.
    void served(int round, std::vector<int>& waited) {
        if (!player_ || *admission_.standing(*player_) != Standing::Served) return;
        waited.push_back(round - landedRound_);
        close(*player_);
        player_.reset();
    }

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    void connectPlayer(int round) {
        player_ = next_++;
        admission_.enter(*player_, kAddress, now_);
        expect_[*player_] = {Standing::Fresh, order_++};
        entered_[*player_] = {round, now_};
        // Its first look: its write has landed already, lands within the round, or comes up to the grace later.
        const int late = pick(0, 2);
        playerLanded_ = false;
        playerLands_ = late == 2 ? now_ + std::chrono::microseconds(pick(0, 99'000)) : now_;
        if (late == 0) {
            land();
            turn(*player_);
        }
    }

    void land() {
        playerLanded_ = true;
        landedRound_ = round_;
    }

    void newcomer(Kind kind) {
        const int id = next_++;
        admission_.enter(id, kAddress, now_);
        expect_[id] = {Standing::Fresh, order_++};
        entered_[id] = {round_, now_};
        kind_[id] = kind;
        // Within its grace it stays a newcomer, whatever it sent.
        if (kind == Kind::InPieces) {
            admission_.set(id, Standing::InPieces);
            ASSERT_EQ(admission_.standing(id), Standing::Fresh);
        }
        if (kind == Kind::Unread) {
            set(id, Standing::Served);
            set(id, Standing::Replying);
            replying_[id] = now_;
        }
    }

    /// The player's turn: its request is whole.
    void turn(int id) { set(id, Standing::Served); }

    void set(int id, Standing standing) {
        admission_.set(id, standing);
        if (standing == Standing::Replying) expect_[id].second = order_++;
        expect_[id].first = standing;
    }

    void close(int id) {
        admission_.leave(id);
        expect_.erase(id);
        entered_.erase(id);
        kind_.erase(id);
        replying_.erase(id);
        stale_.erase(id);
    }

    void makeRoom() {
        while (admission_.of(kAddress) > bound_) {
            const std::optional<int> victim = admission_.toCloseOf(kAddress);
            ASSERT_EQ(victim, expectedVictim());
            if (!victim) break;
            ASSERT_NE(victim, player_) << "the player's connection was closed for room";
            const Kind kind = kind_.at(*victim);
            close(*victim);
            // It comes back at once.
            ++comebacks_;
            if (comebacks_ % 2 == 0) newcomer(kind);
        }
    }

    /// The choice made the long way: senders in pieces by arrival, then the silent by arrival, then the replies not
    /// taken for the grace by how long they have waited.
    std::optional<int> expectedVictim() const {
        for (const Standing standing : {Standing::InPieces, Standing::Idle, Standing::Replying}) {
            std::optional<std::pair<std::uint64_t, int>> oldest;
            for (const auto& [id, what] : expect_) {
                const bool holds = standing != Standing::Replying || stale_.contains(id);
                if (what.first == standing && holds && (!oldest || what.second < oldest->first)) {
                    oldest = {what.second, id};
                }
            }
            if (oldest) return oldest->second;
        }
        return std::nullopt;
    }

    void check() {
        // Past its bound only while every one left is a newcomer or served.
        if (admission_.of(kAddress) > bound_) {
            for (const auto& [id, what] : expect_) {
                const bool young = what.first == Standing::Replying && !stale_.contains(id);
                ASSERT_TRUE(what.first == Standing::Fresh || what.first == Standing::Served || young)
                    << "room left unmade";
            }
        }
        ASSERT_EQ(admission_.of(kAddress), expect_.size());
        // What the door tells of those that only hold a place, which a test of the real door waits for.
        const auto places = std::ranges::count_if(expect_, [&](const auto& entry) {
            const Standing standing = entry.second.first;
            return standing == Standing::InPieces || standing == Standing::Idle ||
                   (standing == Standing::Replying && stale_.contains(entry.first));
        });
        ASSERT_EQ(admission_.places(), static_cast<std::size_t>(places));
    }

    static constexpr const char* kAddress = "127.0.0.1";
    std::mt19937 random_;
    std::size_t bound_;
    Admission admission_;
    std::vector<Kind> kinds_;
    std::map<int, std::pair<Standing, std::uint64_t>> expect_;
    std::map<int, Kind> kind_;
    std::map<int, std::pair<int, Admission::Clock::time_point>> entered_;
    std::map<int, Admission::Clock::time_point> replying_;
    std::set<int> stale_;
    std::optional<int> player_;
    bool playerLanded_ = false;
    Admission::Clock::time_point playerLands_;
    int landedRound_ = 0;
    Admission::Clock::time_point now_;
    int next_ = 0;
    int round_ = 0;
    std::uint64_t order_ = 0;
    std::uint64_t comebacks_ = 0;
};

TEST(AdmissionTest, ARequestSentWholeIsNeverClosedForRoomAndHasItsTurnWithinTheRoundItLands) {
    const std::vector<std::vector<Kind>> floods = {{Kind::InPieces},
                                                   {Kind::Silent},
                                                   {Kind::Unread},
                                                   {Kind::InPieces, Kind::Silent},
                                                   {Kind::Silent, Kind::Unread},
                                                   {Kind::InPieces, Kind::Silent, Kind::Unread}};
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        for (const std::vector<Kind>& flood : floods) {
            Door door(seed, seed % 2 == 0 ? 8 : 48);
            door.flood(flood);
            const std::vector<int> waited = door.run(30);
            if (testing::Test::HasFatalFailure()) {
                FAIL() << "seed " << seed << ", " << flood.size() << " kinds of flood";
            }
            ASSERT_FALSE(waited.empty()) << "seed " << seed;
            // Served in the round its bytes landed, or the next when they landed after that round's last look.
            for (const int rounds : waited) EXPECT_LE(rounds, 1) << "seed " << seed;
        }
    }
}

TEST(AdmissionTest, TheDoorsRoomComesFromTheAddressThatHoldsMostPlaces) {
    Admission admission;
    const Admission::Clock::time_point now;
    admission.enter(1, "a", now);
    admission.enter(2, "b", now);
    admission.enter(3, "b", now);
    // Within their grace newcomers are spared whatever they have sent: a request may come in two writes.
    for (const int id : {1, 2, 3}) admission.set(id, Standing::InPieces);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    EXPECT_EQ(admission.nextChange(), now + Admission::kGrace);
    const auto later = now + Admission::kGrace;
    admission.nextRound(later);
    admission.nextRound(later);
    EXPECT_EQ(admission.standing(1), Standing::InPieces);
    admission.enter(4, "a", later);
    // "a"'s oldest is older, but "b" holds more places.
    EXPECT_EQ(admission.toClose(), 2);
    // One whose rest has come, unread, delivers: the next in line goes, and none while all deliver.
    EXPECT_EQ(admission.toClose([](int id) { return id == 2; }), 3);
    EXPECT_EQ(admission.toCloseOf("b", [](int id) { return id == 2; }), 3);
    EXPECT_EQ(admission.toCloseOf("b", [](int) { return true; }), std::nullopt);
    admission.leave(2);
    admission.leave(3);
    EXPECT_EQ(admission.toClose(), 1);
    // A newcomer is spared for the round it came in and the next, and for the grace; then it only holds a place.
    admission.leave(1);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound(later);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound(later + Admission::kGrace / 2);
    admission.nextRound(later + Admission::kGrace / 2);
    EXPECT_EQ(admission.standing(4), Standing::Fresh);
    EXPECT_EQ(admission.nextChange(), later + Admission::kGrace);
    admission.nextRound(later + Admission::kGrace);
    EXPECT_EQ(admission.standing(4), Standing::Idle);
    EXPECT_EQ(admission.toClose(), 4);
    // A reply goes last, once its client has taken none for a whole window, and one that its client takes some of
    // waits again from then.
    admission.enter(5, "a", later);
    admission.set(5, Standing::Replying);
    admission.enter(6, "a", later);
    admission.set(6, Standing::Replying);
    admission.leave(4);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound(later + Admission::kGrace + Admission::kReadingWindow / 2);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound(later + Admission::kGrace + Admission::kReadingWindow);
    EXPECT_EQ(admission.toClose(), 5);
    admission.set(5, Standing::Replying);
    EXPECT_EQ(admission.toClose(), 6);
    admission.leave(6);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    // The kept hold no place, and stand by where their last replies stand among all, in whatever order the watcher
    // learns of them.
    admission.enter(7, "a", later);
    admission.enter(8, "a", later);
    admission.set(7, Standing::Kept, 2);
    admission.set(8, Standing::Kept, 1);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    EXPECT_EQ(admission.keptInOrder(), (std::vector<int>{8, 7}));
    admission.set(8, Standing::Served);
    admission.set(8, Standing::Kept, 3);
    EXPECT_EQ(admission.keptInOrder(), (std::vector<int>{7, 8}));
}

// What a program's slow readers hold comes out of that program's share: the holder of most downloads, past a game's
// few, loses those that have waited longest for their readers, two files freed each, down to the few; the nameless
// together are a crowd past the few, however many programs they split into, and lose the one that has waited
// longest of all theirs.
TEST(AdmissionTest, RoomForFilesComesOutOfTheDownloadsOfWhoeverHoldsMost) {
    using Download = Admission::Download;
    const Admission::Clock::time_point start;
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };
    /// `count` downloads of one client, from `first`, waiting since a millisecond apart from `since`.
    const auto of = [&](std::string client, int first, int count, int since) {
        std::vector<Download> downloads;
        for (int i = 0; i < count; ++i) {
            downloads.push_back({.id = first + i, .client = client, .address = "127.0.0.1", .waiting = at(since + i)});
        }
        return downloads;
    };
    const auto join = [](std::vector<std::vector<Download>> parts) {
        std::vector<Download> all;
        for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    /// `count` programs of `each` downloads, the first's from id 0 on, all waiting since `since` and later.
    const auto jobs = [&](int count, int each, int since) {
        std::vector<Download> downloads;
        for (int job = 0; job < count; ++job) {
            for (Download& download :
                 of(fmt::format("{}{} 2049:77", LocalPrograms::kNamed, 1000 + job), job * each, each, since + job)) {
                downloads.push_back(download);
            }
        }
        return downloads;
    };
    const std::string flood = std::string(LocalPrograms::kNamed) + "10 2049:77";
    const std::string game = std::string(LocalPrograms::kNamed) + "20 2049:88";
    struct Case {
        const char* what;
        std::vector<Download> downloads;
        std::size_t files;
        std::vector<int> closed;
    };
    const std::vector<Case> cases = {
        {"a game's few are never a crowd", of(game, 0, 16, 0), 8, {}},
        {"past the few, the longest waiting, two files each", of(flood, 0, 20, 0), 5, {0, 1, 2}},
        {"down to the few at most", of(flood, 0, 17, 0), 100, {0}},
        {"the game waited longest, but the flood holds most",
         join({of(game, 100, 3, 0), of(flood, 0, 30, 50)}),
         4,
         {0, 1}},
        {"the one that holds most, not the one that waited longest",
         join({of(flood, 0, 20, 50), of(game, 100, 25, 100)}),
         2,
         {100}},
        // Before a nameless request's program is found it is its address's: all such are one crowd.
        {"the unfound nameless are their address's",
         join({of("address 127.0.0.1", 0, 10, 0), of("", 10, 10, 5), of(flood, 100, 15, 0)}),
         2,
         {0}},
        {"a player's are its own", join({of("player 7", 0, 18, 10), of(flood, 100, 12, 0)}), 2, {0}},
        // A program split into jobs of a few downloads each is as many holders, but one share: the nameless crowd.
        {"programs of a few each are a crowd together, the game's few spared",
         join({of(game, 900, 3, 100), jobs(30, 7, 5)}),
         6,
         {0, 1, 7}},
        {"a crowd split into jobs is brought down to a few, the longest waiting first, the game's untouched",
         join({of(game, 900, 2, 100), jobs(10, 3, 5)}),
         40,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"the game holds most of the nameless but reads at once, beside many jobs of one each",
         join({of(game, 900, 3, 200), jobs(40, 1, 5)}),
         4,
         {0, 1}},
        {"a player's few never, the nameless down to a few",
         join({of("player 7", 900, 10, 0), jobs(2, 9, 5)}),
         100,
         {0, 1}},
        {"the nameless together within a few", join({of(game, 900, 4, 0), jobs(3, 4, 5)}), 8, {}},
        {"no files wanted", of(flood, 0, 40, 0), 0, {}},
    };
    for (const Case& shape : cases) {
        std::vector<int> closed = Admission::downloadsToClose(shape.downloads, shape.files);
        std::ranges::sort(closed);
        EXPECT_EQ(closed, shape.closed) << shape.what;
    }
}

// The door keeps its downloads in the order they lose in as they change, rather than weighing them all at each look:
// a reader that takes more, a holder found, and a download that ends move them, and the choice follows.
TEST(AdmissionTest, DownloadsLoseInTheOrderTheyStandInAsTheyChange) {
    const Admission::Clock::time_point start;
    const auto at = [&](int ms) { return start + std::chrono::milliseconds(ms); };
    const std::string flood = std::string(LocalPrograms::kNamed) + "10 2049:77";
    const std::string found = std::string(LocalPrograms::kNamed) + "30 2049:99";
    Admission::Downloads downloads;
    const auto set = [&](int id, const std::string& client, int since) {
        downloads.set({.id = id, .client = client, .address = "127.0.0.1", .waiting = at(since)});
    };
    for (int i = 0; i < 20; ++i) set(i, flood, 10 + i);
    // Not found yet: their address's.
    for (int i = 0; i < 18; ++i) set(100 + i, "", i);
    EXPECT_EQ(downloads.close(2), std::vector<int>{0}) << "the flood holds most";
    set(1, flood, 100);
    EXPECT_EQ(downloads.close(2), std::vector<int>{2}) << "its reader took more, so the next waited longer";
    for (int i = 100; i < 106; ++i) set(i, found, i - 100);
    EXPECT_EQ(downloads.close(4), (std::vector<int>{3, 4})) << "its address holds fewer once some are found";
    EXPECT_EQ(downloads.close(2), std::vector<int>{100}) << "the nameless a crowd together, a found one waited longest";
    for (int i = 101; i < 118; ++i) downloads.leave(i);
    EXPECT_EQ(downloads.size(), 16U);
    EXPECT_EQ(downloads.close(2), std::vector<int>{}) << "the flood is down to the few";
    for (int i = 0; i < 17; ++i) set(200 + i, "player 7", 50 + i);
    EXPECT_EQ(downloads.close(4), std::vector<int>{200}) << "a player's crowd is its own, the nameless few apart";
}

// Accounts that keep many requests waiting, each of which has waited behind a few nameless ones, do not go before a
// player who asked less, nor does each request of theirs inherit its predecessors' wait.
TEST(AdmissionTest, PlayersGoAsTheirStandingsSayOnceAnyHasWaitedBehindAFewNameless) {
    constexpr std::uint64_t kTaken = 100;
    const NamelessTurns turns;
    /// A front whose client stands at `standing`, first since `firstAfter` nameless were taken.
    const auto front = [](std::string_view client, double standing, std::uint64_t number, std::uint64_t firstAfter) {
        return Admission::Front{
            .client = client, .place = {{standing, standing}, number}, .namelessFirstAfter = firstAfter};
    };
    struct Case {
        const char* name;
        std::vector<Admission::Front> fronts;
        std::size_t chosen;
    };
    const std::vector<Case> cases = {
        {"a crowd's waited, the player who asked less goes",
         {front("player crowd 1", 90, 1, 0), front("player crowd 2", 80, 2, 0), front("program 3", 0, 3, 90),
          front("player 7", 5, 50, kTaken)},
         3},
        {"no nameless one goes while a player's has waited",
         {front("program 3", 0, 3, 0), front("player crowd 1", 90, 1, kTaken - Admission::kNamelessAhead)},
         1},
        {"a crowd's next request, first just now, has not waited",
         {front("player crowd 1", 90, 1, kTaken - 1), front("address 127.0.0.1", 0, 2, kTaken - 1)},
         1},
    };
    for (const Case& c : cases) EXPECT_EQ(Admission::next(c.fronts, turns, kTaken), c.chosen) << c.name;
}

// Generated histories of a line: nameless clients (programs, each however many processes it forks, and the address of
// those no program tells apart) and players, each request costing its client a random while, arriving in bursts.
// Whoever has asked least goes first, yet a nameless request waits behind a few of any one other nameless client's at
// most, and a player's behind a few nameless ones in all, however cheap the others' requests and however many.
TEST(AdmissionTest, ANamelessRequestWaitsBehindAFewOfEachOtherClientAndAPlayersBehindAFewInAll) {
    constexpr auto kFew = Admission::kNamelessAhead;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
        std::vector<std::string> clients;
        const int programs = pick(1, 6);
        for (int i = 0; i < programs; ++i) clients.push_back(fmt::format("program {}", i));
        clients.push_back("address 127.0.0.1");
        const int players = pick(0, 2);
        for (int i = 0; i < players; ++i) clients.push_back(fmt::format("player {}", i));
        // What each asked lately, and what a request of it costs: a flood's cheap commands beside a newcomer's dear
        // ones.
        std::map<std::string, double> standing, cost;
        for (const std::string& client : clients) {
            standing[client] = pick(0, 1000) / 10.0;
            cost[client] = pick(1, 1000) / 100.0;
        }
        struct Waiting {
            std::uint64_t number;
            std::uint64_t placedAfter;
            /// Of each client, how many of its requests its workers had taken when it was placed, and then when it
            /// became its client's first.
            std::map<std::string, std::uint64_t> takenOf;
            std::uint64_t firstAfter = 0;
            /// The gate's count, as it keeps it, of those first after it that went before it.
            std::uint64_t passed = 0;
            /// How many other nameless clients had a request first when it became its client's first.
            std::uint64_t frontsBefore = 0;
        };
        std::map<std::string, std::deque<Waiting>> lines;
        // Programs are born and end as the flood goes on, each level at nothing when it is born: a newcomer's wait
        // must not grow with how many are born while it waits.
        std::vector<std::string> alive = clients;
        int born = 0;
        std::map<std::string, std::uint64_t> taken;
        NamelessTurns turns;
        std::uint64_t number = 0, namelessTaken = 0;
        const auto isNameless = [](const std::string& client) {
            return Admission::shareOf(client) == Admission::kNameless;
        };
        const auto frontsBesides = [&](const std::string& client) {
            return static_cast<std::uint64_t>(std::ranges::count_if(lines, [&](const auto& line) {
                return line.first != client && isNameless(line.first) && !line.second.empty();
            }));
        };
        const bool churning = seed % 4 == 0;
        for (int step = 0; step < (churning ? 1000 : 3000); ++step) {
            if (churning && pick(0, 7) == 0) {
                const std::string newborn = fmt::format("program born {}", born++);
                standing[newborn] = 0;
                cost[newborn] = pick(1, 100) / 100.0;
                alive.push_back(newborn);
            }
            if (churning && alive.size() > clients.size() && pick(0, 7) == 0) {
                alive.erase(alive.begin() + pick(static_cast<int>(clients.size()), static_cast<int>(alive.size()) - 1));
            }
            const int arrivals = pick(0, 3) == 0 ? pick(0, 40) : pick(0, 1);
            for (int i = 0; i < arrivals; ++i) {
                const std::string client = alive[static_cast<std::size_t>(pick(0, static_cast<int>(alive.size()) - 1))];
                auto& line = lines[client];
                line.push_back({number++, namelessTaken, taken, namelessTaken});
                if (line.size() == 1) line.back().frontsBefore = frontsBesides(client);
            }
            if (lines.empty()) continue;
            std::vector<Admission::Front> fronts;
            std::vector<std::string> of;
            for (const auto& [client, line] : lines) {
                // The players' own share and the nameless share stand apart; within the nameless, each client.
                const double share = isNameless(client) ? 0 : standing[client];
                fronts.push_back({.client = client,
                                  .place = {{share, standing[client]}, line.front().number},
                                  .namelessFirstAfter = line.front().firstAfter,
                                  .namelessPassed = line.front().passed});
                of.push_back(client);
            }
            const std::size_t chosen = Admission::next(fronts, turns, namelessTaken);
            const std::string client = of[chosen];
            if (isNameless(client)) {
                for (std::size_t i = 0; i < fronts.size(); ++i) {
                    if (isNameless(of[i]) && Admission::firstBefore(fronts[i], fronts[chosen])) {
                        ++lines[of[i]].front().passed;
                    }
                }
            }
            const Waiting went = lines[client].front();
            lines[client].pop_front();
            // The next of its line is first from now: what it waited behind before is its own client's wait.
            if (lines[client].empty()) {
                lines.erase(client);
            } else {
                Waiting& first = lines[client].front();
                first.firstAfter = namelessTaken + (isNameless(client) ? 1 : 0);
                first.frontsBefore = frontsBesides(client);
                for (const auto& [other, count] : taken) {
                    first.takenOf[other] = std::max(first.takenOf[other], count + (other == client ? 1 : 0));
                }
            }
            for (const auto& [other, count] : taken) {
                const std::uint64_t ahead = count - (went.takenOf.contains(other) ? went.takenOf.at(other) : 0);
                if (other == client) continue;
                if (isNameless(client) && isNameless(other)) {
                    ASSERT_LE(ahead, kFew) << "seed " << seed << ": " << client << "'s first behind " << other;
                }
            }
            // Behind those first before it, once each, and a few more.
            if (isNameless(client)) {
                ASSERT_LE(namelessTaken - went.firstAfter, went.frontsBefore + kFew)
                    << "seed " << seed << ": " << client << "'s first, among " << alive.size() << " alive";
            }
            if (!isNameless(client)) {
                std::uint64_t nameless = 0;
                for (const auto& [other, count] : taken) {
                    if (isNameless(other))
                        nameless += count - (went.takenOf.contains(other) ? went.takenOf.at(other) : 0);
                }
                ASSERT_LE(nameless, kFew) << "seed " << seed << ": " << client;
            }
            ++taken[client];
            standing[client] += cost[client];
            if (isNameless(client)) turns.took(client, namelessTaken++);
        }
    }
}

} // namespace
} // namespace grelo::server
