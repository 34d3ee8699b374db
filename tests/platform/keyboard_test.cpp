#include "platform/keyboard.h"

#include "engine/gfx/sprite.h"
#include "engine/text/label.h"
#include "platform/fixture.h"

namespace grelo::platform {
namespace {

using enum KeyEvent::Kind;

class KeyboardTest : public PlatformTest {
protected:
    static void press(std::initializer_list<KeyEvent> events) {
        for (const KeyEvent& event : events) keys().onKey(event);
    }

    static Vec2 placeOf(const char* name) { return Vec2(world().find(name)->worldPosition()) + screen().size / 2.0f; }
};

TEST_F(KeyboardTest, EditsWholeCharactersAtTheCaret) {
    const auto entry = keyboard().open("農🌽場");
    recording().clipboard = "甲\r\n乙";
    press({{Left}, {Backspace}, {Paste}, {Home}, {Backspace}, {Delete}, {Right}, {Text, "<b>"}, {End}, {Delete}});
    EXPECT_TRUE(entry->visible());
    press({{Enter}, {Text, "late"}});
    EXPECT_EQ(entry->status, KeyboardStatus::Done);
    EXPECT_EQ(entry->text, "甲<b>乙場");
}

TEST_F(KeyboardTest, ShiftSelectsAndTheSelectionIsCopiedCutOrTypedOver) {
    const auto entry = keyboard().open("農🌽場主");
    recording().clipboard = "舊";
    press({{Copy}, {Left}, {Left, "", true}, {Left, "", true}, {Copy}});
    EXPECT_EQ(recording().clipboard, "🌽場");
    press({{Right}, {Text, "|"}});
    EXPECT_EQ(entry->text, "農🌽場|主");
    press({{Home}, {End, "", true}, {Cut}});
    EXPECT_EQ(recording().clipboard, "農🌽場|主");
    EXPECT_EQ(entry->text, "");
    press({{Paste}, {SelectAll}, {Text, "新"}, {Left, "", true}, {Backspace}, {Paste}});
    EXPECT_EQ(entry->text, "農🌽場|主");
    runFrames(1);
    press({{Home, "", true}});
    runFrames(1);
    EXPECT_TRUE(world().find("line")->child("selection")->get<Sprite>()->visible);
}

TEST_F(KeyboardTest, ACompositionShowsButKeepsTheKeysToItself) {
    const auto entry = keyboard().open("快樂的");
    press({{Composition, "ㄋㄨㄥˊ"}, {Backspace}, {Enter}});
    runFrames(1);
    EXPECT_EQ(world().find("line")->child("text")->get<Label>()->text, "快樂的ㄋㄨㄥˊ");
    EXPECT_TRUE(entry->visible());
    shot("keyboard");
    press({{Text, "農"}});
    tap(placeOf("doneBtn"));
    EXPECT_EQ(entry->status, KeyboardStatus::Done);
    EXPECT_EQ(entry->text, "快樂的農");
}

TEST_F(KeyboardTest, TheNumberPadTakesDigitsOnlyUnlessTheScreenChecksTheEntry) {
    const auto entry = keyboard().open("", KeyboardLayout::NumberPad);
    press({{Text, "1a-２ 三"}});
    EXPECT_EQ(entry->text, "12");

    const auto checked = keyboard().open("", KeyboardLayout::NumberPadAsTyped);
    press({{Text, "1a-２ 三"}});
    EXPECT_EQ(checked->text, "1a-２ 三");
}

TEST_F(KeyboardTest, TheCaretOfALongLineStaysInViewAndFollowsATap) {
    screen().requestPortrait(true);
    const auto entry = keyboard().open(std::string(200, 'x') + "的結尾");
    runFrames(1);
    EXPECT_LT(placeOf("caret").x, placeOf("cancelBtn").x);
    shot("keyboard_portrait");
    tap(placeOf("caret") - Vec2(50, 0));
    press({{Text, "|"}});
    EXPECT_THAT(entry->text, testing::EndsWith("的|結尾"));
}

TEST_F(KeyboardTest, ACancelIsReportedBeforeTheStatusChanges) {
    int cancels = 0;
    keyboard().onCancel = [&] { ++cancels; };
    const auto entry = keyboard().open("draft");
    press({{Escape}, {Escape}, {Enter}});
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(entry->visible());
    runFrames(1);
    EXPECT_EQ(entry->status, KeyboardStatus::Canceled);
    EXPECT_EQ(entry->text, "draft");
}

TEST_F(KeyboardTest, CoversTheGameUntilItsEntryGoes) {
    const auto first = keyboard().open("");
    auto second = keyboard().open("");
    EXPECT_EQ(first->status, KeyboardStatus::LostFocus);
    tap({500, 400});
    EXPECT_EQ(gameTaps, 0);
    EXPECT_TRUE(keys().textInputArea);

    second.reset();
    runFrames(1);
    tap({500, 400});
    EXPECT_EQ(gameTaps, 1);
    EXPECT_FALSE(keys().textInputArea);
}

} // namespace
} // namespace grelo::platform
