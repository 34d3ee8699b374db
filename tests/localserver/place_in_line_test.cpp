#include <algorithm>
#include <atomic>
#include <mutex>
#include <numeric>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "localserver/dispatcher.h"
#include "localserver/door/request_gate.h"
#include "localserver/door/turns.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAddress = "address 127.0.0.1";

std::string loginOf(Dispatcher& world, const std::string& uuid) {
    return world.answer({{"api", "login"}, {"uuid", uuid}}, "").issuedSession;
}

TEST(PlaceInLineTest, OnlyASessionTheServerIssuedAndStillHoldsNamesItsHolder) {
    const SavedWorld saved("place-in-line", "farmer");
    std::string session;
    {
        Dispatcher world(saved.options);
        const Sessions& sessions = world.sessions();
        // A device without a player stands as the address that made it, wherever its sessions come from; one that
        // no address made stands as the request's own.
        for (const std::string address : {"10.0.0.7", ""}) {
            const std::string newcomer = world.answer({{"api", "issue_uuid"}}, "", address).reply.at("uuid");
            EXPECT_EQ(sessions.holder(loginOf(world, newcomer)), address.empty() ? "" : "address " + address);
        }

        // A player is one client whichever session it uses, and a new login takes the old session back.
        const std::string first = loginOf(world, saved.uuid);
        const std::string holder = sessions.holder(first);
        EXPECT_TRUE(holder.starts_with("player ")) << holder;
        session = loginOf(world, saved.uuid);
        EXPECT_EQ(sessions.holder(session), holder);
        EXPECT_EQ(sessions.holder(first), "");

        for (const std::string& made : std::vector<std::string>{"", "made-up", std::string(64, 'f'), first + " "}) {
            EXPECT_EQ(sessions.holder(made), "") << made;
        }
        // A refused command issues nothing.
        EXPECT_EQ(world.answer({{"api", "login"}, {"uuid", "no such device"}}, "").issuedSession, "");
    }
    // The sessions held are read again at the next start, and a set-up that takes them all back is heard of.
    Dispatcher again(saved.options);
    EXPECT_TRUE(again.sessions().holder(session).starts_with("player "));
    again.setUp("logout", {});
    EXPECT_EQ(again.sessions().holder(session), "");
}

TEST(PlaceInLineTest, TheSessionIsTheFirstCookieOfItsNameWhateverSurroundsIt) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"session=abc", "abc"},          {"a=b; session=abc", "abc"},
        {"a=b;\tsession=abc \t", "abc"}, {"a=b;\tsession=x; session=y", "x"},
        {"xsession=abc; a=b", ""},       {"", ""},
    };
    for (const auto& [cookies, session] : cases) EXPECT_EQ(sessionIn(cookies), session) << cookies;
}

TEST(PlaceInLineTest, AClientFirstHeardOfStartsWhereItsAddressStands) {
    Turns turns;
    turns.charge(kAddress, 1s);
    turns.enter("device 1", kAddress);
    EXPECT_NEAR(turns.standing("device 1"), turns.standing(kAddress), 0.01);
    EXPECT_GT(turns.standing("device 1"), 0.9);

    // A client already heard of keeps its own standing, which its address does not share.
    turns.charge("device 1", 1s);
    turns.enter("device 1", "address 10.0.0.1");
    EXPECT_GT(turns.standing("device 1"), 1.9);
    EXPECT_LT(turns.standing(kAddress), 1.1);
    EXPECT_EQ(turns.standing("address 10.0.0.1"), 0);
}

// A program new to the server, or whose standing has decayed away, comes to wait level with the lowest of those
// waiting, exactly, so that the two go in order of arrival; one with a standing of its own keeps it, below theirs
// too, and beside one unheard of (at 0) none is raised.
TEST(PlaceInLineTest, AProgramNewToTheServerComesToWaitLevelWithTheLowestWaiting) {
    struct Case {
        const char* what;
        std::chrono::milliseconds before;
        std::vector<std::string> waiting;
        double lowest;
    };
    const std::vector<Case> cases{
        {"new", -1ms, {"program a", "program b"}, 0.1},
        {"decayed away", 0ms, {"program a", "program b"}, 0.1},
        {"standing below them", 10ms, {"program a", "program b"}, 0.01},
        {"standing above them", 900ms, {"program a", "program b"}, 0.9},
        {"beside one unheard of", -1ms, {"program a", "program z"}, 0},
        {"beside none", -1ms, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Turns turns;
        turns.charge("program a", 300ms);
        turns.charge("program b", 100ms);
        if (c.before >= 0ms) turns.charge("program c", c.before);
        turns.enterBeside("program c", c.waiting);
        const auto now = Turns::Clock::now();
        const auto places = turns.places({"program c", "program b"}, now);
        EXPECT_NEAR(places[0].second, c.lowest, 0.01);
        if (c.lowest == 0.1) EXPECT_EQ(places[0], places[1]) << "level with the lowest to the bit";
    }
}

TEST(PlaceInLineTest, TheClientsHeardOfLongestAgoAreForgottenPastTheBound) {
    Turns turns;
    turns.charge("player 0", 1s);
    for (std::size_t i = 1; i <= Turns::kRemembered; ++i) turns.charge(fmt::format("player {}", i), 1s);
    EXPECT_EQ(turns.standing("player 0"), 0);
    EXPECT_GT(turns.standing("player 1"), 0.9);
}

TEST(PlaceInLineTest, AWaitForTheWorldIsToldApartFromTheWorkDone) {
    Turns turns;
    WorldLock world(turns);
    std::atomic<bool> holding = false;
    // Held for a while from the moment the other is in line, which is after its wait began: however late a busy
    // machine runs either, the other waited at least that long.
    std::jthread holder([&] {
        const WorldLock::Turn turn(world, "player 1");
        holding = true;
        while (world.waiting() == 0) std::this_thread::yield();
        std::this_thread::sleep_for(200ms);
    });
    while (!holding) std::this_thread::yield();
    WorldLock::takeWaited();
    { const WorldLock::Turn turn(world, "player 2"); }
    EXPECT_GE(WorldLock::takeWaited(), 200ms);
    EXPECT_EQ(WorldLock::takeWaited(), Turns::Clock::duration::zero());
}

/// Waits for the world as the worker that took the request `taken`th would, once `others` wait already.
void waitAsTaken(WorldLock& world, std::size_t others, std::uint64_t taken, const std::string& client,
                 std::mutex& mutex, std::vector<std::string>& order, std::atomic<int>& inside) {
    WorldLock::serving(taken);
    while (world.waiting() < others) std::this_thread::yield();
    const WorldLock::Turn turn(world, client);
    EXPECT_EQ(++inside, 1);
    {
        const std::scoped_lock lock(mutex);
        order.push_back(client);
    }
    --inside;
}

// A program that has asked more than a flood's programs waits at the world behind four of theirs taken after it at
// most, however many are born: each stands at nothing, and one each was as many as come. One taken before it that has
// been passed as often goes first, and a player, a share of its own, goes before the nameless whenever it waits.
// Before, each of the newborn had the world before the two that had asked more.
TEST(PlaceInLineTest, AWaiterAtTheWorldIsPassedByAtMostFourOfItsShareTakenAfterIt) {
    Turns turns;
    WorldLock world(turns);
    turns.enter("program 1 heavy");
    turns.charge("program 1 heavy", 1s);
    turns.charge("program 2 earlier", 2s);
    // Taken in this order; each comes to the world only once those before it in the list wait there.
    const std::vector<std::pair<std::string, std::uint64_t>> waiters = {
        {"program 1 heavy", 5},   {"program 3 newborn", 6}, {"program 4 newborn", 7},  {"program 2 earlier", 4},
        {"program 5 newborn", 8}, {"player 6", 9},          {"program 7 newborn", 10}, {"program 8 newborn", 11}};
    for (const auto& [client, taken] : waiters) turns.enter(client);
    std::mutex mutex;
    std::vector<std::string> order;
    std::atomic<int> inside = 0;
    std::optional<WorldLock::Turn> held(std::in_place, world, "player holding");
    {
        std::vector<std::jthread> takers;
        for (std::size_t i = 0; i < waiters.size(); ++i) {
            takers.emplace_back(waitAsTaken, std::ref(world), i, waiters[i].second, waiters[i].first, std::ref(mutex),
                                std::ref(order), std::ref(inside));
        }
        while (world.waiting() < waiters.size()) std::this_thread::yield();
        held.reset();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"player 6", "program 3 newborn", "program 4 newborn",
                                               "program 5 newborn", "program 7 newborn", "program 2 earlier",
                                               "program 1 heavy", "program 8 newborn"}));
}

// Generated rounds: with the world held, players and nameless clients of generated standings, taken in a generated
// order (set-ups, which no worker took, before any), queue in another; once it is let go, each has it alone and once,
// none goes before one of its share taken before it unless it stands lower, and none is passed by more than four of
// its share taken after it. Then threads take it over and over at once: none is ever left waiting, and none shares it.
TEST(PlaceInLineTest, TheWorldGoesToEachWaiterAloneAndOnceByPlaceAndNoneIsPassedByMoreThanFour) {
    int bound = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::mt19937 dice(seed);
        Turns turns;
        WorldLock world(turns);
        const int count = std::uniform_int_distribution(2, 12)(dice);
        std::vector<std::uint64_t> taken(count);
        std::iota(taken.begin(), taken.end(), 1);
        std::ranges::shuffle(taken, dice);
        std::vector<std::string> clients;
        for (int i = 0; i < count; ++i) {
            const bool nameless = dice() % 4 != 0;
            clients.push_back(nameless ? fmt::format("program {}", i) : fmt::format("player {}", i));
            turns.enter(clients.back());
            // Far apart, so that the decay while they queue never turns an order; some stand level at nothing.
            if (dice() % 3 != 0) turns.charge(clients.back(), std::chrono::milliseconds(10 * (dice() % 100 + 1)));
            if (dice() % 8 == 0) taken[i] = 0;
        }
        std::optional<WorldLock::Turn> held(std::in_place, world, "player holding");
        std::mutex mutex;
        std::vector<std::string> order;
        std::atomic<int> inside = 0;
        {
            std::vector<std::jthread> waiters;
            for (int i = 0; i < count; ++i) {
                waiters.emplace_back(waitAsTaken, std::ref(world), i, taken[i], clients[i], std::ref(mutex),
                                     std::ref(order), std::ref(inside));
            }
            while (world.waiting() < static_cast<std::size_t>(count)) std::this_thread::yield();
            held.reset();
        }
        ASSERT_EQ(order.size(), static_cast<std::size_t>(count));
        const auto now = Turns::Clock::now();
        const auto at = [&](int i) { return std::ranges::find(order, clients[i]) - order.begin(); };
        for (int i = 0; i < count; ++i) {
            const auto share = Admission::shareOf(clients[i]);
            int passedBy = 0;
            for (int j = 0; j < count; ++j) {
                if (Admission::shareOf(clients[j]) != share || at(j) > at(i) || taken[j] < taken[i] || i == j) continue;
                if (taken[j] == taken[i]) continue;
                ++passedBy;
                EXPECT_LT(turns.place(clients[j], now), turns.place(clients[i], now))
                    << clients[j] << " went before " << clients[i] << fmt::format(": {}", order);
            }
            EXPECT_LE(passedBy, static_cast<int>(WorldLock::kPassedAtMost)) << clients[i] << fmt::format(": {}", order);
            bound = std::max(bound, passedBy);
        }
    }
    EXPECT_EQ(bound, static_cast<int>(WorldLock::kPassedAtMost)) << "the bound was met in some round";

    Turns turns;
    WorldLock world(turns);
    std::atomic<int> inside = 0, taken = 0;
    {
        std::vector<std::jthread> takers;
        for (int thread = 0; thread < 12; ++thread) {
            takers.emplace_back([&, thread] {
                std::mt19937 dice(thread);
                for (int take = 0; take < 300; ++take) {
                    WorldLock::serving(dice() % 50);
                    const auto client = dice() % 2 == 0 ? fmt::format("player {}", dice() % 5)
                                                        : fmt::format("address 10.0.1.{}", dice() % 5);
                    const WorldLock::Turn turn(world, client);
                    EXPECT_EQ(++inside, 1);
                    ++taken;
                    --inside;
                    if (take % 7 == 0) turns.charge(client, std::chrono::microseconds(dice() % 500));
                }
            });
        }
    }
    EXPECT_EQ(taken, 12 * 300);
    EXPECT_EQ(world.waiting(), 0U);
}

} // namespace
} // namespace grelo::server
