/*
 * Plays taps and keys into a KeyboardField and checks which text it keeps after an entry or a
 * cancel, and that an open keyboard shuts out the touches behind it. Each test adds one field with
 * the rules it needs. Tapping the field opens the keyboard, and a typed entry or the escape key
 * closes it again.
 */
#include "game/ui/kit/keyboard_field.h"

#include "game/core/layers.h"
#include "support/root_test.h"

namespace grelo {
namespace {

class KeyboardFieldTest : public RootTest {
protected:
    KeyboardField& addField(KeyboardRules rules) {
        world().scene().layer = LayerName::GUI;
        const View screen(world().scene());
        return screen.add<KeyboardField>(
            "field", KeyboardFieldStyle{.area = screen.part({0.5f, 0.5f}, {0.4f, 0.1f}), .rules = rules});
    }
};

TEST_F(KeyboardFieldTest, AnEntryIsCutToItsLimitAndACancelChangesNothing) {
    const KeyboardField& field = addField({.maxLength = 3});
    play("tap field \n type 小芽的農場");
    EXPECT_EQ(field.text(), "小芽的");

    // The backspace changes only the entry in progress. Escape throws that away, so the field
    // still holds all three characters.
    play("tap field \n key backspace \n key escape \n expect text CommonFunc#4797");
    EXPECT_EQ(field.text(), "小芽的");
}

TEST_F(KeyboardFieldTest, AnAwkwardEntryIsShownAsTypedAndCutBetweenWholeCharacters) {
    const KeyboardField& field = addField({.maxLength = 16});
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The limit counts UTF-16 units. The colour tag takes 15 and 紅 the 16th, so the closing tag is
    // cut. A farmer takes 5: 3 + 5 + 5 is 13, and a third would make 18. A flag takes 4: 1 + 12 is
    // 13, and a fourth would make 17. Control characters are dropped, but the direction mark
    // U+202E stays.
    const Case cases[] = {
        {"<color=#ff0000>紅</color>", "<color=#ff0000>紅"},
        {"abc👩‍🌾👩‍🌾👩‍🌾", "abc👩‍🌾👩‍🌾"},
        {"a🇹🇼🇹🇼🇹🇼🇹🇼", "a🇹🇼🇹🇼🇹🇼"},
        {"a\x07\x1b[b\u202e", "a[b\u202e"},
        {"長 times 10000", "長長長長長長長長長長長長長長長長"},
    };
    for (const Case& each : cases) {
        play(fmt::format("tap field \n type {}", each.typed));
        EXPECT_EQ(field.text(), each.kept) << each.typed;
        play(fmt::format("expect text \"{}\"", each.kept));
    }
}

TEST_F(KeyboardFieldTest, WhileTheKeyboardIsOpenACurtainJustPastTheScreenTakesEveryTouch) {
    const KeyboardField& field = addField({});
    int opened = 0;
    const View screen(world().scene());
    screen.button("behind", "button_193", [&] { ++opened; }).at(0.1f, 0.1f);
    play("tap field");
    const Node* curtain = world().find("CurtainKeyboard3D");
    ASSERT_TRUE(curtain);
    // The widget's bounds are relative to its parent, so the parent's transform turns them into
    // world units, with the screen's middle at 0, 0.
    const Rect covered = curtain->parent()->worldTransform().apply(curtain->get<Widget>()->bounds());
    EXPECT_NEAR(covered.centre().x, 0, 0.01f);
    EXPECT_NEAR(covered.centre().y, 0, 0.01f);
    EXPECT_NEAR(covered.width, 1363.2f, 0.01f);
    EXPECT_NEAR(covered.height, 768, 0.01f);
    play("expect not tappable behind\nexpect not tappable field/frame\ntype 小芽\nexpect no node CurtainKeyboard3D");
    EXPECT_EQ(field.text(), "小芽");
    play("tap behind");
    // Exactly 1 shows that the button works again once the curtain is gone, and that no earlier
    // touch reached it.
    EXPECT_EQ(opened, 1);
}

// With keepsCancelled, escape keeps what has been typed. The text arrives in two pieces, "B" and
// "ea", and both must be there; the empty cancel before must not leave the field stuck on an empty
// text.
TEST_F(KeyboardFieldTest, AKeptCancelTakesTheWholeTextEvenAfterAnEmptyOne) {
    const KeyboardField& field = addField({.keepsCancelled = true});
    play("tap field \n key escape");
    play("tap field \n key text B \n key text ea \n key escape");
    EXPECT_EQ(field.text(), "Bea");
}

} // namespace
} // namespace grelo
