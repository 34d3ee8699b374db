/*
 * Checks which collider lies under a point, which events a touch sends it, how a mouse wheel
 * becomes a two-finger pinch, and how the design size is fitted to a screen. Tests feed presses,
 * moves and releases into the shared touches(), and a frame of the world turns them into handler
 * calls. Each handler appends a word to one string, which frame() returns and empties, so the
 * order of events is checked along with their presence.
 */
#include <gtest/gtest.h>

#include "engine/base/fault.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/mask.h"
#include "engine/gfx/sprite.h"
#include "engine/host/screen_fit.h"
#include "engine/host/wheel_pinch.h"
#include "engine/input/hit_test.h"
#include "engine/input/touches.h"

namespace grelo {
namespace {

constexpr Vec2 centre{568, 320};
// Lies 468 left of and 220 away in height from the centre, well outside a box that reaches 50 and
// 20.
constexpr Vec2 aside{100, 100};

class Touching : public testing::Test {
protected:
    Collider& box(const std::string& name, float z = 0, int layer = 0) {
        Collider& collider = scene.spawn<Collider>(name, Rect{-50, -20, 100, 40});
        collider.node().position.z = z;
        collider.node().layer = layer;
        const auto note = [this](const char* event) { return [this, event] { events += event; }; };
        // Filled by position, so the words have to follow the order in which the handlers are
        // declared.
        collider.handlers = {note("down "), note("drag "), note("up "),   note("enter "),
                             note("over "), note("exit "), note("click ")};
        return collider;
    }

    static std::string hitAt(Vec2 offset) {
        const Collider* hit = hitTest(centre + offset);
        return hit ? hit->node().name : "";
    }

    std::string frame() {
        game.runFrame();
        return std::exchange(events, {});
    }

    World game;
    Node& scene = game.scene();
    // The mask takes in layers 0 to 7, so a box on layer 12 needs another camera to be hit. Game,
    // scene and camera are each made from the one before and must stay in this order.
    Camera& camera = scene.spawn<Camera>("camera", 0xFFu);
    std::string events;
};

TEST_F(Touching, TheFrontCameraWinsAndThenTheNearestDepth) {
    // The smaller z is nearer, and a difference of 0.00001 has to be enough to decide.
    Collider& nearest = box("nearest", -5.00001f);
    box("behind", -5);
    box("ignored", -9, untouchableLayer);
    Collider& popup = box("popup", 7, 12);
    EXPECT_EQ(hitAt({0, 0}), "nearest");
    EXPECT_EQ(hitTestAll(camera, centre).size(), 2u);

    scene.spawn<Camera>("front", 1u << 12, 1);
    // The popup is the farthest away at z 7 but wins, since the camera in front is asked before
    // depths are compared.
    EXPECT_EQ(hitAt({0, 0}), "popup");
    popup.node().setActive(false);
    nearest.enabled = false;
    EXPECT_EQ(hitAt({0, 0}), "behind");
}

TEST_F(Touching, ShapesFollowTheirNodeTheCameraAndClips) {
    Collider& diamond = box("diamond");
    diamond.polygon = {{-50, 0}, {0, 20}, {50, 0}, {0, -20}};
    EXPECT_EQ(hitAt({45, 0}), "diamond");
    // Inside the box but outside the diamond: 45/50 + 15/20 is 1.65, and the edge is at 1.
    EXPECT_EQ(hitAt({45, 15}), "");

    diamond.node().rotation = 90;
    camera.halfHeight = 160;
    camera.node().position.x = -10;
    // The view now shows two pixels per unit and is shifted by -10, so the offset (20, 90) is the
    // point (0, 45), inside the turned diamond. (0, 90) becomes (-10, 45), which is outside.
    EXPECT_EQ(hitAt({20, 90}), "diamond");
    EXPECT_EQ(hitAt({0, 90}), "");
    scene.add<Clip>(Rect{-30, -30, 60, 60});
    // The clip on the scene reaches 30 up, and the point is at 45.
    EXPECT_EQ(hitAt({20, 90}), "");
    diamond.node().scale = {0, 0};
    // This is the diamond's very centre, but a shape scaled to nothing cannot be hit.
    EXPECT_EQ(hitAt({20, 0}), "");

    Sprite& unseen = scene.spawn<Sprite>("unseen", Picture(), Vec2(40, 40));
    unseen.visible = false;
    // Added without a rectangle, the collider has to take its shape from the sprite, even an
    // invisible one. The offset of 50 is 15 in the world, within half the width of 40.
    unseen.node().add<Collider>();
    EXPECT_EQ(hitAt({50, 0}), "unseen");
}

TEST_F(Touching, AClickWithinOneFrameStillGivesEveryEventInOrder) {
    box("button");
    touches().press(0, centre);
    touches().release(0, centre);
    EXPECT_EQ(frame(), "down enter over ");
    // The release waits for a second frame, so that the press is seen first; the click comes
    // before the up.
    EXPECT_EQ(frame(), "click up ");
    EXPECT_EQ(touches().all().at(0).phase, TouchPhase::Ended);
    EXPECT_EQ(frame(), "exit ");
    EXPECT_TRUE(touches().all().empty());
}

TEST_F(Touching, LeavingOrCancellingGivesTheReleaseButNoClick) {
    box("button");
    touches().press(0, centre);
    frame();
    // A finger that rests still gives a drag in each later frame.
    EXPECT_EQ(frame(), "drag over ");
    touches().move(0, aside);
    EXPECT_EQ(frame(), "drag exit ");
    EXPECT_EQ(touches().all().at(0).deltaPosition, aside - centre);
    touches().release(0, aside);
    EXPECT_EQ(frame(), "up ");

    touches().press(0, centre);
    frame();
    touches().cancelAll();
    EXPECT_EQ(frame(), "up ");
}

TEST_F(Touching, AGateSwallowsTheTouchesOfWhatItRefusesAndOfWhatLiesBehind) {
    box("behind", 1);
    Collider& front = box("front");
    touches().gate = [&front](const Collider& collider) { return &collider != &front; };
    touches().press(0, centre);
    touches().release(0, centre);
    // The refused front box still covers the one behind, so neither hears anything.
    EXPECT_EQ(frame() + frame(), "");

    touches().gate = [&front](const Collider& collider) { return &collider == &front; };
    touches().press(0, centre);
    touches().release(0, centre);
    EXPECT_EQ(frame() + frame(), "down enter over click up ");
}

TEST_F(Touching, HidingEndsAPress) {
    Node& button = box("button").node();
    touches().press(0, centre);
    frame();
    button.setActive(false);
    EXPECT_EQ(frame(), "");
    button.setActive(true);
    touches().release(0, centre);
    // Showing the button again does not revive the press, so the release gives neither an up nor a
    // click.
    EXPECT_EQ(frame(), "");
}

TEST_F(Touching, AHandlerMayDestroyItsButtonAndFail) {
    Collider& button = box("button");
    button.handlers.onUpAsButton = [&] {
        button.node().destroy();
        throw Fault("in a handler");
    };
    touches().press(0, centre);
    touches().release(0, centre);
    frame();
    // The click handler has destroyed the button and thrown, yet the up of the same frame still
    // arrives. No exit follows in the next frame.
    EXPECT_EQ(frame(), "up ");
    EXPECT_EQ(frame(), "");
    EXPECT_EQ(takeFaults().size(), 1u);
}

TEST_F(Touching, TheWheelPinchesAndPressesNothing) {
    // Covers the whole view, so a pinch finger that pressed anything would leave a word in events.
    box("everywhere").box = {-600, -400, 1200, 800};
    WheelPinch wheel;
    wheel.turn(-1, {0, 0});
    std::vector<float> distances;
    for (int i = 0; i < 8; ++i) {
        wheel.step(touches());
        EXPECT_EQ(frame(), "");
        const std::vector<Touch>& fingers = touches().all();
        if (fingers.empty()) continue;
        EXPECT_GT(fingers.at(0).position.x, 0);
        distances.push_back(fingers.at(1).position.x - fingers.at(0).position.x);
    }
    // The fingers close by 16 a frame, and the last distance repeats once before they are gone.
    // The remaining frames hold no touches and are skipped.
    EXPECT_EQ(distances, (std::vector<float>{444, 428, 412, 396, 396}));
}

TEST(ScreenFit, TheDesignRectangleAlwaysFitsExactly) {
    Screen screen;
    measureScreen(screen, {2400, 1080});
    EXPECT_NEAR(screen.size.x, 1422.2, 0.1);
    EXPECT_EQ(screen.size.y, 640);
    measureScreen(screen, {768, 1024});
    EXPECT_EQ(screen.size.x, 1136);
    // The longer side counts as the width: 1136 * 768 / 1024 = 852.
    EXPECT_NEAR(screen.size.y, 852, 0.001);
    // The height limits the scale to 568 / 1136 = 0.5, so the width is 320 and (1000 - 320) / 2 =
    // 340 is left on either side.
    EXPECT_EQ(letterbox({640, 1136}, {1000, 568}), (Rect{340, 0, 320, 568}));
}

} // namespace
} // namespace grelo
