/*
 * Drives the contest entry popup through scripted play: what it shows for a given Info, what it
 * says when the server refuses, and what happens after an accepted entry. SetUp puts the player on
 * the farm and spawns one popup, which open() fills and raises as often as a test needs.
 */
#include "engine/scene/world.h"
#include "game/contests/entry/ranking_vote_entry.h"
#include "game/core/staging_player.h"
#include "game/ui/app_manager.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class ContestEntryTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
        entry = RankingVoteEntry::spawn(world().scene().addChild("Popups"), {});
    }

    // Returns once yesBtn can be tapped, so a caller may check or tap at once.
    void open(RankingVoteEntry::Info info) {
        entry->setActive(true);
        entry->setInfo(info);
        entry->Rise();
        play("wait tappable RankingVoteEntry/yesBtn");
    }

    // Has to be spawned again after a change of scene.
    Handle<RankingVoteEntry> entry;
};

// The needed sense is told only together with an entry item, as the condition line that the item opens.
TEST_F(ContestEntryTest, TheConditionLineShowsOnlyWithAnEntryItem) {
    open({.contestId = 201, .title = "夏日浴衣穿搭賽"});
    play("expect text 夏日浴衣穿搭賽\nexpect no node RankingVoteEntry/explain2");
    open({.contestId = 201, .title = "夏日浴衣穿搭賽", .neededSense = 4});
    play("expect no node RankingVoteEntry/explain2");
    open({.contestId = 201, .title = "夏日浴衣穿搭賽", .neededSense = 4, .itemName = "花冠"});
    play("expect node RankingVoteEntry/explain2\nexpect text 品味4以上\nexpect text 花冠");
    // The popup is reused, so this also checks that the condition line of the opening before is
    // gone.
    open({.contestId = 201, .title = "夏日浴衣穿搭賽", .itemName = "花冠"});
    play("expect text 花冠\nexpect no text 以上");
}

TEST_F(ContestEntryTest, EveryRefusalSaysWhyAndACodeOutsideTheTableApologises) {
    for (const auto& [code, key] : {std::pair{4, "品味不夠"}, std::pair{9, "RankingVoteEntry#527"}}) {
        open({.contestId = 201, .title = "夏日浴衣穿搭賽"});
        play("server refuse contest.entry " + std::to_string(code) + "\ntap RankingVoteEntry/yesBtn");
        play(std::string("wait text ") + key +
             "\nexpect node RankingVoteEntry/GUI\ntap ErrorWnd/btn\nwait scene Ranking");
        // The refusal has led to the Ranking scene, so the next code needs the farm and a new
        // popup.
        play("scene MainFarm\ninclude common/farm.steps");
        entry = RankingVoteEntry::spawn(world().scene().addChild("Popups"), {});
    }
}

// Shows that the reply queued, such as a level-up, play once the player is entered.
TEST_F(ContestEntryTest, AnEntryPlaysTheShowsItsReplyQueued) {
    open({.contestId = 201, .title = "夏日浴衣穿搭賽"});
    // Set before the tap, since it changes the reply to the entry that the tap sends.
    play(R"(server patch contest.entry {"quest_data":{"finish_quest":true,"id":[3],"levelup":{"level":21}}})");
    play("tap RankingVoteEntry/yesBtn\nwait frames 3");
    EXPECT_TRUE(appManager().StagingPlayerObj.IsPlayStage());
}

} // namespace
} // namespace grelo
