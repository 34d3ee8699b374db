/*
 * Checks who receives a tap while a lesson guides a screen: buttons under the guided node do
 * nothing until one is armed, and then the tap runs the lesson's step instead of the button's own
 * action. The fixture builds three buttons whose own actions add their names to one string, so an
 * empty string proves that none of them ran. Taps go through the touch input and whole frames, as
 * a player's would.
 */
#include <gtest/gtest.h>

#include "engine/input/touches.h"
#include "engine/scene/screen.h"
#include "game/core/layers.h"
#include "game/tutorial/driver/arming.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/view.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// A screen built as any screen builds its buttons, with actions of its own that the lesson must never run.
class ArmingTest : public GameTest {
protected:
    void SetUp() override {
        launch({.start = wireRoot});
        appManager().Init();
        appManager().loadAndServerObjActive(false);
        appManager().loadMaskActive(false);
        screens = View(world().scene().addChild("Base"));
        screens.node().layer = LayerName::GUI;
        for (const char* name : {"searchBtn", "backBtn", "skipBtn"}) {
            // The size is read before the push, so x comes to 0.2, 0.5 and 0.8.
            buttons.push_back(&screens.button(name, "button_022", [this, name] { taps += std::string(name) + " "; })
                                   .at(0.2f + 0.3f * static_cast<float>(buttons.size()), 0.5f));
        }
        arming.emplace(screens.node());
    }

    static void tap(const Widget& widget) {
        // World positions count from the middle of the screen, touches from its corner: on a
        // screen of 1136 by 640, a widget at (0, 0) is pressed at (568, 320).
        const Vec2 finger = Vec2(widget.node().worldPosition()) + screen().size / 2.0f;
        touches().press(0, finger);
        // Press and release need a frame each to be noticed as two events; one more passes before
        // the caller looks at the outcome.
        world().runFrame();
        touches().release(0, finger);
        world().runFrame();
        world().runFrame();
    }

    View screens;
    std::vector<GUI3DTextureBase*> buttons;
    std::optional<Arming> arming;
    std::string taps;
};

TEST_F(ArmingTest, OnlyTheArmedControlTakesATapAndItGoesToTheLessonOnce) {
    int steps = 0;
    for (GUI3DTextureBase* button : buttons) tap(*button);
    EXPECT_EQ(taps, "");

    arming->arm(*buttons[0], CursorPlace::Standard, [&steps] { ++steps; });
    ASSERT_NE(arming->cursor(), nullptr);
    tap(*buttons[1]);
    tap(*buttons[0]);
    // The first tap used up the arming, so this one reaches neither the lesson nor the button, and
    // steps stays at 1.
    tap(*buttons[0]);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(taps, "");
    EXPECT_EQ(arming->cursor(), nullptr);

    // The screen's own action comes back once the lesson lets go of it.
    arming->setFree(buttons[2]->node());
    tap(*buttons[2]);
    EXPECT_EQ(taps, "skipBtn ");
}

TEST_F(ArmingTest, ArmingAnotherControlDisarmsTheFirstAndPlacesTheArrowByKind) {
    int first = 0;
    int second = 0;
    arming->arm(*buttons[0], CursorPlace::Standard, [&first] { ++first; });
    const Vec2 standard = arming->cursor()->position;
    EXPECT_GT(standard.x, buttons[0]->node().position.x);
    EXPECT_LT(standard.y, buttons[0]->node().position.y);

    arming->arm(*buttons[1], CursorPlace::Mirrored, [&second] { ++second; });
    EXPECT_LT(arming->cursor()->position.x, buttons[1]->node().position.x);
    EXPECT_LT(arming->cursor()->scale.x, 0);
    // This button lost its arming when the other was armed, so its step must not run.
    tap(*buttons[0]);
    tap(*buttons[1]);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A list's back button is pointed at from its lower left corner itself.
    arming->arm(*buttons[1], CursorPlace::MirroredCorner, [] {});
    const Vec2 corner = buttons[1]->bounds().at({0, 0});
    EXPECT_FLOAT_EQ(arming->cursor()->position.x, corner.x);
    EXPECT_FLOAT_EQ(arming->cursor()->position.y, corner.y);
    EXPECT_LT(arming->cursor()->scale.x, 0);

    arming->arm(*buttons[0], CursorPlace::UpsideDown, [] {});
    EXPECT_GT(arming->cursor()->position.y, buttons[0]->node().position.y);
    EXPECT_LT(arming->cursor()->scale.y, 0);
    arming->arm(*buttons[0], CursorPlace::Dialogue, [] {});
    EXPECT_FLOAT_EQ(arming->cursor()->rotation, 80);
}

TEST_F(ArmingTest, ACurtainedControlIsUncoveredOnlyWhileArmed) {
    arming->curtain(*buttons[0]);
    // The cover is a child named after its button, with Cur added.
    Node* cover = buttons[0]->node().child("searchBtnCur");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeSelf());
    // It darkens the whole button, and goes with it.
    const Rect button = buttons[0]->bounds();
    const Rect covered = cover->get<GUI3DTextureBase>()->bounds();
    // The cover's width is in the button's own scale, so it is multiplied by that scale before the
    // two are compared.
    EXPECT_FLOAT_EQ(covered.width * buttons[0]->node().scale.x, button.width);

    arming->arm(*buttons[0], CursorPlace::Standard, [] {});
    EXPECT_FALSE(cover->activeSelf());
    // An armed control is covered again in two ways: here by the tap that uses up the arming,
    // below by arming another button.
    tap(*buttons[0]);
    EXPECT_TRUE(cover->activeSelf());
    arming->arm(*buttons[0], CursorPlace::Standard, [] {});
    arming->arm(*buttons[1], CursorPlace::Standard, [] {});
    EXPECT_TRUE(cover->activeSelf());
}

TEST_F(ArmingTest, WhatLiesOutsideTheGuidedScreensStaysAlive) {
    // A root node beside Base, so the Arming made for Base has no hold on it and the button's own
    // action runs without being armed.
    View outside(world().scene().addChild("ErrorWnd"));
    outside.node().layer = LayerName::GUI;
    auto& ok = outside.button("btn", "button_022", [this] { taps += "ok "; }).at(0.5f, 0.2f).depth(-8);
    tap(ok);
    EXPECT_EQ(taps, "ok ");
}

} // namespace
} // namespace grelo
