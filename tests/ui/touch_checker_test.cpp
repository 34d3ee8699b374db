/*
 * Feeds presses, moves and releases to a touch checker and compares the words that its callbacks
 * add to one string. Each helper steps frames after its touch, so the durations in the tests are
 * counted in frames.
 */
#include "game/ui/touch_checker.h"

#include "support/root_test.h"

namespace grelo {
namespace {

/// On a 4:3 screen, whose lowest 106 points lie outside the design rectangle.
class Gestures : public RootTest {
protected:
    void SetUp() override {
        launchRoot({1136, 852});
        checker = world().scene().spawn<TouchChecker>("checker");
        checker->onTapped = [this] { heard += "tap "; };
        checker->onLongTapped = [this] { heard += "long "; };
        checker->onPinchedIn = [this] { heard += "in "; };
        checker->onPinchedOut = [this] { heard += "out "; };
        checker->onSwiped = [this] { heard += fmt::format("{} ", checker->touchPos().x - checker->prevTouchPos.x); };
    }

    void press(Vec2 point, int frames = 1, int finger = 0) {
        touches().press(finger, point);
        step(frames);
    }

    void move(Vec2 point, int frames = 1) {
        touches().move(0, point);
        step(frames);
    }

    // Hands over what was heard and empties it, so the next gesture starts afresh.
    std::string release(Vec2 point) {
        touches().release(0, point);
        step(2);
        return std::exchange(heard, {});
    }

    Handle<TouchChecker> checker;
    std::string heard;
};

TEST_F(Gestures, TapsAreShortNearAndInside) {
    // Up to 30 points of movement and 29 frames make a tap, 31 frames a long one. Moving 31 points
    // spoils both, even when the finger returns.
    press({500, 400}, 29);
    EXPECT_EQ(release({530, 400}), "tap ");
    press({500, 400}, 31);
    EXPECT_EQ(release({500, 400}), "long ");
    press({500, 400});
    move({531, 400}, 40);
    EXPECT_EQ(release({500, 400}), "");
    // Pressed inside the design rectangle but released below its edge at 106.
    press({500, 110});
    EXPECT_EQ(release({500, 100}), "");
}

TEST_F(Gestures, SwipesReportTheirStepsFromTheSecondMove) {
    press({500, 400});
    // The first move reports nothing and the second 0. Then 520 to 540 gives 20 and 540 to 570
    // gives 30.
    for (const float x : {510.0f, 520.0f, 540.0f, 570.0f}) move({x, 400});
    EXPECT_EQ(release({570, 400}), "0 20 30 ");
}

TEST_F(Gestures, PinchesAreMeasuredFromTheLastReport) {
    touches().press(0, {500, 400});
    press({400, 400}, 2, 1);
    // The fingers start 100 apart. 110 is not enough, 111 reports out, 121 is only 10 more than
    // that, and 100 is 21 less and reports in.
    for (const float x : {510.0f, 511.0f, 521.0f, 500.0f}) move({x, 400});
    EXPECT_EQ(heard, "out in ");
}

TEST_F(Gestures, TheLoadMaskDropsThemAndABackgroundCommandDelaysThem) {
    appManager().loadMaskActive(true);
    press({500, 400});
    EXPECT_EQ(release({500, 400}), "");
    appManager().loadMaskActive(false);

    appManager().parallelRequestMaskActive(true);
    press({500, 400});
    EXPECT_EQ(release({500, 400}), "");
    appManager().parallelRequestMaskActive(false);
    // The tap held back by the request mask arrives one frame after the mask goes.
    step();
    EXPECT_EQ(heard, "tap ");
}

} // namespace
} // namespace grelo
