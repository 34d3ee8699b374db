/*
 * Plays two visits to the gacha screen and compares the web events recorded during each with an
 * exact list. The recording is shared and keeps growing, so it is cleared before each visit, and
 * reported() then turns what has gathered since into short strings for the comparison.
 */
#include <gmock/gmock.h>

#include "platform/recording.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using platform::recording;
using testing::ElementsAre;

using GachaAnalytics = GameTest;

// Joins category, label, action and value with spaces, as in "Gacha Gacha_man Tap 1", so that one
// string comparison covers all four fields and a failure reads easily.
std::vector<std::string> reported() {
    std::vector<std::string> events;
    for (const auto& event : recording().webEvents)
        events.push_back(event.category + " " + event.label + " " + event.action + " " + std::to_string(event.value));
    return events;
}

// The tabs, the prize list and the ways out report their taps; a tab already chosen reports nothing, and the
// friend button has no label of its own.
TEST_F(GachaAnalytics, TheTabsAndButtonsReportTheirTaps) {
    launch();
    play(R"(player farmer
            include common/farm.steps
            tap menuBtn
            tap MENU/gachaBtn
            wait scene Gacha
            wait idle)");
    // Drops whatever the way from the farm to the gacha has reported, which would otherwise stand
    // at the front of the list.
    recording().webEvents.clear();
    // The women's tab is already chosen on arrival, so the first tap is the silent one and the
    // expected list begins with the men's tab.
    play(R"(tap TabWoman
            tap TabMan
            wait idle
            tap TabWoman
            wait idle
            tap TabClassic
            wait idle
            tap TabLimited
            wait idle
            tap btn_look
            wait sent gacha.prize_list
            wait node GachaPrize/endBtn
            tap GachaPrize/endBtn
            wait no node GachaPrize/endBtn
            tap backBtn
            wait scene MainFarm)");
    // ElementsAre checks order and number as well, so an extra report fails too. Closing the prize
    // list has no entry here and must stay silent.
    EXPECT_THAT(reported(),
                ElementsAre("Gacha Gacha_man Tap 1", "Gacha Gacha_women Tap 1", "Gacha Gacha_popularity Tap 1",
                            "Gacha Gacha_limited Tap 1", "UI_Gacha Gacha_contents Tap 1", "Gacha Gacha_farm Tap 1"));
    // The first script ended on the farm, where the second begins. Clearing before the menu taps
    // means that these must report nothing either.
    recording().webEvents.clear();
    play(R"(wait idle
            tap menuBtn
            tap MENU/gachaBtn
            wait scene Gacha
            wait idle
            tap shopBtn
            wait scene Shop)");
    EXPECT_THAT(reported(), ElementsAre("Gacha Gacha_todia Tap 1"));
}

} // namespace
} // namespace grelo
