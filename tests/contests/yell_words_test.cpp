/*
 * Drives the words through the frames of a running game and watches the scene from outside: arm()
 * sets the area and the numbers of yells, the frames move the words on, and running() tells when
 * they are done. The helper run() takes an armed set to its end, so that one component can be
 * armed again for the next case.
 */
#include "game/contests/voting/yell_words.h"
#include "engine/scene/world.h"
#include "game/core/text.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class YellWordsTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    /// Runs the words to their end, and counts the most that stood at once and those made in all.
    struct Run {
        int made = 0;
        int mostAtOnce = 0;
    };
    Run run(YellWords& words) {
        Run seen;
        // The names count up from word0, so made is also the number of the next word to look for,
        // and a word that has gone stays counted. The 3000 frames bound the loop in case running()
        // stays true.
        for (int frame = 0; frame < 3000 && words.running(); ++frame) {
            play("wait frames 1");
            while (world().find(fmt::format("word{}", seen.made))) ++seen.made;
            seen.mostAtOnce = std::max(seen.mostAtOnce, words.liveWords());
        }
        return seen;
    }
};

TEST_F(YellWordsTest, ManyNewYellsShowNoMoreWordsThanTheLimitAndThenTheWholeCount) {
    Node& layer = world().scene().addChild("words");
    auto& words = layer.add<YellWords>();
    const View view(layer);

    words.arm(view, Rect::around({0, 0}, {200, 240}), 18, 30, false);
    EXPECT_EQ(words.wordsToShow(), 15);
    const Run single = run(words);
    EXPECT_FALSE(words.running());
    EXPECT_EQ(single.made, 15);
    EXPECT_LE(single.mostAtOnce, YellWords::YELL_WORD_UPPER_LIMIT_SINGLE - 1);
    play("expect text " + T::_("RankingVote#4856", 18, 30).substr(0, 12));

    words.arm(view, Rect::around({0, 0}, {400, 240}), 40, 40, true);
    EXPECT_EQ(words.wordsToShow(), 20);
    EXPECT_LE(run(words).mostAtOnce, YellWords::YELL_WORD_UPPER_LIMIT_COUPLE - 1);

    // Nothing new, or fewer yells than before: no words.
    words.arm(view, Rect::around({0, 0}, {200, 240}), 0, 30, false);
    EXPECT_FALSE(words.running());
    words.arm(view, Rect::around({0, 0}, {200, 240}), -3, 27, false);
    EXPECT_FALSE(words.running());
}

TEST_F(YellWordsTest, ASkipTakesTheWordsAwayAtOnce) {
    Node& layer = world().scene().addChild("words");
    auto& words = layer.add<YellWords>();
    words.arm(View(layer), Rect::around({0, 0}, {200, 240}), 12, 12, false);
    play("wait frames 20");
    // A word has to stand before the skip, or the zero after it would prove nothing.
    EXPECT_GT(words.liveWords(), 0);
    words.OnWordSkip();
    EXPECT_FALSE(words.running());
    EXPECT_EQ(words.liveWords(), 0);
}

} // namespace
} // namespace grelo
