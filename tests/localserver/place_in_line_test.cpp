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

// A program that has asked more than a flood's programs waits at the world behind a turn of each of them, not for as
// long as they keep coming: one that has had it while the other waited goes behind it the next time. A player still
// goes before the nameless whenever it waits. Before, the one that had asked more had the world only once none of the
// others was waiting: here last of all, behind the twelve.
TEST(PlaceInLineTest, AWaiterAtTheWorldIsPassedAtMostOnceByEachOtherOfItsShare) {
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player ? "beside a player" : "among the nameless");
        Turns turns;
        WorldLock world(turns);
        const std::string heavy = "program 1 heavy";
        turns.enter(heavy);
        turns.charge(heavy, 1s);
        const std::vector<std::string> light = {player ? "player 2" : "program 2 a", "program 3 b", "program 4 c"};
        for (const std::string& client : light) turns.enter(client);
        constexpr int kTakes = 4;
        std::mutex mutex;
        std::vector<std::string> order;
        std::atomic<int> inside = 0;
        // Those with a take still to come: each holder waits until all the others are in line, as beside a flood.
        std::atomic<std::size_t> active = light.size() + 1;
        const auto take = [&](const std::string& client, int takes) {
            for (int i = 0; i < takes; ++i) {
                const WorldLock::Turn turn(world, client);
                EXPECT_EQ(++inside, 1);
                {
                    const std::scoped_lock lock(mutex);
                    order.push_back(client);
                }
                const bool last = i + 1 == takes;
                if (last) --active;
                while (world.waiting() + (last ? 0 : 1) < active) std::this_thread::yield();
                --inside;
            }
        };
        std::optional<WorldLock::Turn> held(std::in_place, world, "player holding");
        std::vector<std::jthread> takers;
        // The heavy one first in line, so that every other that has the world before it passes it.
        takers.emplace_back(take, heavy, 1);
        while (world.waiting() < 1) std::this_thread::yield();
        for (const std::string& client : light) takers.emplace_back(take, client, kTakes);
        while (world.waiting() < active) std::this_thread::yield();
        held.reset();
        takers.clear();
        ASSERT_EQ(order.size(), light.size() * kTakes + 1);
        const auto before = std::ranges::find(order, heavy);
        for (const std::string& client : light) {
            if (client.starts_with("player ")) continue;
            EXPECT_LE(std::count(order.begin(), before, client), 1) << client << fmt::format(": {}", order);
        }
        if (player) EXPECT_GE(std::count(order.begin(), before, light[0]), 2) << fmt::format("{}", order);
    }
}

// Generated rounds: with the world held, players and nameless clients of generated standings queue one after another;
// once it is let go, each has it alone, once, in the order of their places, level ones in the order they came. Then
// threads take it over and over at once: none is ever left waiting, and none shares it.
TEST(PlaceInLineTest, TheWorldGoesToEachWaiterAloneAndOnceInTheOrderOfTheirPlaces) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(fmt::format("seed {}", seed));
        std::mt19937 dice(seed);
        Turns turns;
        WorldLock world(turns);
        const int count = std::uniform_int_distribution(2, 8)(dice);
        // Charges far apart, so that the decay between them never turns an order; none leaves a level one.
        std::vector<int> tens(count);
        std::iota(tens.begin(), tens.end(), 1);
        std::ranges::shuffle(tens, dice);
        std::vector<std::string> clients;
        bool namelessCharged = false;
        for (int i = 0; i < count; ++i) {
            const bool nameless = dice() % 3 == 0;
            clients.push_back(nameless ? fmt::format("address 10.0.0.{}", i) : fmt::format("player {}", i));
            turns.enter(clients.back());
            if (dice() % 4 == 0) continue;
            // The nameless share's sum ends in 5 ms, so that it never meets a player's.
            const int extra = nameless && !namelessCharged ? 5 : 0;
            namelessCharged = namelessCharged || nameless;
            turns.charge(clients.back(), std::chrono::milliseconds(10 * tens[i] + extra));
        }
        std::optional<WorldLock::Turn> held(std::in_place, world, "player holding");
        std::atomic<int> inside = 0;
        std::vector<int> order;
        std::vector<std::jthread> waiters;
        for (int i = 0; i < count; ++i) {
            waiters.emplace_back([&, i] {
                const WorldLock::Turn turn(world, clients[i]);
                EXPECT_EQ(++inside, 1);
                order.push_back(i);
                --inside;
            });
            while (world.waiting() < static_cast<std::size_t>(i + 1)) std::this_thread::yield();
        }
        std::vector<int> expected(count);
        std::iota(expected.begin(), expected.end(), 0);
        const auto now = Turns::Clock::now();
        std::ranges::stable_sort(expected, {}, [&](int i) { return turns.place(clients[i], now); });
        held.reset();
        waiters.clear();
        EXPECT_EQ(order, expected);
    }

    Turns turns;
    WorldLock world(turns);
    std::atomic<int> inside = 0, taken = 0;
    {
        std::vector<std::jthread> takers;
        for (int thread = 0; thread < 12; ++thread) {
            takers.emplace_back([&, thread] {
                std::mt19937 dice(thread);
                for (int take = 0; take < 300; ++take) {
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
