/*
 * Checks the rules for entering a sweepstake: how many entries are offered, what they cost, and
 * which text and button a card shows. The number offered is worked out first and then handed to
 * entryState, which the card tests call with numbers of their own, so the two steps are tested
 * apart.
 */
#include "game/shop/sweepstakes/sweepstakes_rules.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Type 0 is paid in money and type 1 in gold, which decides whether a card can lead to the gold
// shop.
SweepInfo sweep(int price, int limit, int made, int type = 0) {
    SweepInfo info;
    info.apply_prize = price;
    info.apply_num_limit = limit;
    info.apply_num = made;
    info.apply_type = type;
    return info;
}

TEST(SweepstakesRules, AnEntryOffersWhatIsAffordableWithinTheLimitAndTen) {
    struct Case {
        std::int64_t held;
        int price, limit, made;
        std::int64_t offered;
    };
    // The smallest of three numbers wins. Holding 80 at a price of 10 pays for 8, but 20 - 15
    // leaves 5; holding 10000 pays for 1000 and 15 are left, so the cap of 10 decides. A price of
    // 0 offers nothing and must not reach the division.
    for (const Case& c : {Case{1000, 30, 0, 0, 10},
                          {50, 30, 0, 0, 1},
                          {10000, 10, 5, 3, 2},
                          {80, 10, 20, 15, 5},
                          {10000, 10, 20, 5, 10},
                          {100, 0, 0, 0, 0},
                          {20, 30, 0, 0, 0},
                          // A limit below zero is no limit, and the cap still holds.
                          {1000, 30, -1, 0, 10},
                          // Holdings beyond 32 bits are divided, not wrapped.
                          {5'000'000'000, 1, 0, 0, 10}}) {
        EXPECT_EQ(ReturnApplyableNumber(c.held, sweep(c.price, c.limit, c.made)), c.offered)
            << c.held << " " << c.price << " " << c.limit << " " << c.made;
    }
    // Ten entries at 2,000,000,000 pass 32 bits, so the price is widened before it is multiplied.
    EXPECT_EQ(priceOf(sweep(2'000'000'000, 0, 0), 10), 20'000'000'000);
}

using SweepstakesCards = GameTest;

TEST_F(SweepstakesCards, SayWhatTheButtonDoes) {
    launchEmpty();
    using Button = EntryState::Button;
    struct Case {
        SweepInfo sweep;
        std::int64_t offered;
        std::string text;
        Button button;
        bool disabled;
    };
    const std::string noMoney = T::_("SweepstakesMain#612", AppDefine::MONEY_NAME());
    const std::string noGold = T::_("SweepstakesMain#612", AppDefine::GOLD_NAME());
    for (const Case& c : {Case{sweep(30, 0, 0), 3, T::_("SweepstakesMain#587"), Button::Apply, false},
                          {sweep(30, 0, 4), 3, T::_("SweepstakesMain#591", 4), Button::Apply, false},
                          {sweep(30, 5, 5), 0, T::_("SweepstakesMain#598"), Button::None, true},
                          // The limit is reached, yet the gold shop stays in reach.
                          {sweep(5, 5, 5, 1), 0, T::_("SweepstakesMain#598"), Button::GoldShop, true},
                          {sweep(30, 0, 0), 0, noMoney, Button::None, true},
                          {sweep(5, 0, 0, 1), 0, noGold, Button::GoldShop, false}}) {
        const EntryState state = entryState(c.sweep, c.offered);
        EXPECT_EQ(state.text, c.text);
        EXPECT_EQ(state.button, c.button) << c.text;
        EXPECT_EQ(state.disabled, c.disabled) << c.text;
    }
}

} // namespace
} // namespace grelo
