#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "localserver/admission.h"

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
/// by `Admission`'s choice, as the gate does. A player sends each request whole in one write, which lands at once or
/// within the round; the flood's connections come back the moment they are closed.
class Door {
public:
    Door(std::uint32_t seed, std::size_t bound) : random_(seed), bound_(bound) {}

    /// Runs the schedule, and gives the rounds each of the player's requests waited from its connect to its turn.
    std::vector<int> run(int rounds) {
        std::vector<int> waited;
        for (int round = 0; round < rounds; ++round) {
            round_ = round;
            admission_.nextRound();
            // Those that sent nothing through a whole round after the one they came in only hold a place.
            for (auto& [id, what] : expect_) {
                if (what.first == Standing::Fresh && entered_.at(id) + 1 < round) what.first = Standing::Idle;
            }
            // Replies not taken are given up after a while, as a client that takes none is.
            std::vector<int> givenUp;
            for (const auto& [id, since] : replying_) {
                if (round - since >= 5) givenUp.push_back(id);
            }
            for (const int id : givenUp) close(id);
            // The player's request whose bytes landed after its first look has its first turn before any other's
            // next one.
            if (player_ && playerLanded_ && *admission_.standing(*player_) != Standing::Served) turn(*player_);
            served(round, waited);
            const int events = pick(0, 3) == 0 ? pick(100, 400) : pick(0, 60);
            for (int event = 0; event < events; ++event) {
                if (!player_ && pick(0, 40) == 0) {
                    connectPlayer(round);
                } else {
                    newcomer(kinds_[pick(0, static_cast<int>(kinds_.size()) - 1)]);
                }
                if (player_ && !playerLanded_ && pick(0, 3) == 0) {
                    // Its bytes land within the round, and it has its first turn at the next look.
                    playerLanded_ = true;
                    turn(*player_);
                }
                makeRoom();
                check();
                served(round, waited);
            }
            // A player's bytes that landed after the round's last look are seen at the next round's first.
            if (player_ && !playerLanded_) playerLanded_ = true;
        }
        return waited;
    }

    void flood(std::vector<Kind> kinds) { kinds_ = std::move(kinds); }

private:
    /// A worker serves the player's whole request, and its connection is done with.
    void served(int round, std::vector<int>& waited) {
        if (!player_ || *admission_.standing(*player_) != Standing::Served) return;
        waited.push_back(round - playerSince_);
        close(*player_);
        player_.reset();
    }

    int pick(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    void connectPlayer(int round) {
        player_ = next_++;
        playerSince_ = round;
        admission_.enter(*player_, kAddress);
        expect_[*player_] = {Standing::Fresh, order_++};
        entered_[*player_] = round;
        // Its first look: its write has landed already, or lands within the round.
        playerLanded_ = pick(0, 1) == 0;
        if (playerLanded_) turn(*player_);
    }

    void newcomer(Kind kind) {
        const int id = next_++;
        admission_.enter(id, kAddress);
        expect_[id] = {Standing::Fresh, order_++};
        entered_[id] = round_;
        kind_[id] = kind;
        if (kind == Kind::InPieces) set(id, Standing::InPieces);
        if (kind == Kind::Unread) {
            set(id, Standing::Served);
            set(id, Standing::Replying);
            replying_[id] = round_;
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

    /// The choice made the long way: senders in pieces by arrival, then the silent by arrival, then the replies by
    /// how long they have waited.
    std::optional<int> expectedVictim() const {
        for (const Standing standing : {Standing::InPieces, Standing::Idle, Standing::Replying}) {
            std::optional<std::pair<std::uint64_t, int>> oldest;
            for (const auto& [id, what] : expect_) {
                if (what.first == standing && (!oldest || what.second < oldest->first)) oldest = {what.second, id};
            }
            if (oldest) return oldest->second;
        }
        return std::nullopt;
    }

    void check() {
        // Past its bound only while every one left is a newcomer or served.
        if (admission_.of(kAddress) > bound_) {
            for (const auto& [id, what] : expect_) {
                ASSERT_TRUE(what.first == Standing::Fresh || what.first == Standing::Served) << "room left unmade";
            }
        }
        ASSERT_EQ(admission_.of(kAddress), expect_.size());
    }

    static constexpr const char* kAddress = "127.0.0.1";
    std::mt19937 random_;
    std::size_t bound_;
    Admission admission_;
    std::vector<Kind> kinds_;
    std::map<int, std::pair<Standing, std::uint64_t>> expect_;
    std::map<int, Kind> kind_;
    std::map<int, int> entered_;
    std::map<int, int> replying_;
    std::optional<int> player_;
    int playerSince_ = 0;
    bool playerLanded_ = false;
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
            // Served in the round it connected, or the next when its bytes landed after that round's last look.
            for (const int rounds : waited) EXPECT_LE(rounds, 1) << "seed " << seed;
        }
    }
}

TEST(AdmissionTest, TheDoorsRoomComesFromTheAddressThatHoldsMostPlaces) {
    Admission admission;
    admission.enter(1, "a");
    admission.enter(2, "b");
    admission.enter(3, "b");
    admission.enter(4, "a");
    for (const int id : {1, 2, 3}) admission.set(id, Standing::InPieces);
    // "a"'s oldest is older, but "b" holds more places.
    EXPECT_EQ(admission.toClose(), 2);
    admission.leave(2);
    admission.leave(3);
    EXPECT_EQ(admission.toClose(), 1);
    // A newcomer is spared for the round it came in and the next; then it only holds a place.
    admission.leave(1);
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound();
    EXPECT_EQ(admission.toClose(), std::nullopt);
    admission.nextRound();
    EXPECT_EQ(admission.standing(4), Standing::Idle);
    EXPECT_EQ(admission.toClose(), 4);
    // A reply goes last, and one that its client takes some of waits again from then.
    admission.enter(5, "a");
    admission.set(5, Standing::Replying);
    admission.enter(6, "a");
    admission.set(6, Standing::Replying);
    admission.leave(4);
    EXPECT_EQ(admission.toClose(), 5);
    admission.set(5, Standing::Replying);
    EXPECT_EQ(admission.toClose(), 6);
}

} // namespace
} // namespace grelo::server
