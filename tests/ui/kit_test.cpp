/*
 * Drives the game's interface widgets in a running scene and checks what a player would see:
 * pop-ups, buttons, lists, steppers, messages, line breaks and picture digits. KitTest launches
 * the game and hangs a view on a fresh node; tests put widgets there, then pass time with
 * runFrames() or a scripted play(), or send raw touches through swipe() and hold(). Results come
 * back through counters and vectors that callbacks capture by reference, and through the state and
 * bounds of nodes. GlobalPopups repeats a long-message test at several screen sizes with a set-up
 * of its own. The line-breaking tables run through expectBroken().
 */
#include <gmock/gmock.h>

#include <span>

#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "engine/input/hit_test.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/io/strings.h"
#include "engine/scene/screen.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/confirm_popup.h"
#include "game/ui/kit/pick_list.h"
#include "game/ui/kit/stepper.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/messages.h"
#include "game/ui/widgets/line_breaking.h"
#include "game/ui/widgets/number_font_texture.h"
#include "game/ui/windows/error_wnd.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using testing::ElementsAre;

// Searches depth first and counts the starting node itself as a match, so the first node in child
// order wins when names repeat. Keeping to one subtree separates parts that bear the same name in
// several pop-ups. The result is null when nothing matches.
const Node* below(const Node& node, std::string_view name) {
    if (node.name == name) return &node;
    for (const auto& child : node.children()) {
        if (const Node* found = below(*child, name)) return found;
    }
    return nullptr;
}

class KitTest : public GameTest {
protected:
    void SetUp() override {
        launch({.start = wireRoot});
        appManager().Init();
        appManager().loadAndServerObjActive(false);
        appManager().loadMaskActive(false);
        view = View(world().scene().addChild("Base"));
        view.node().layer = LayerName::GUI;
    }

    static void runFrames(int count) {
        for (int i = 0; i < count; ++i) world().runFrame();
    }

    // World positions count from the screen's centre and touches from its corner, hence the added
    // half size: on a 1136 by 640 screen, a widget at (0, 0) is touched at (568, 320). The name
    // must exist, as the result of find() is dereferenced unchecked.
    static Vec2 onScreen(const std::string& name) {
        return Vec2(world().find(name)->worldPosition()) + screen().size / 2.0f;
    }

    /// Presses the widget, moves by each step in a frame of its own, and lets go.
    static void swipe(const std::string& name, const std::vector<Vec2>& steps) {
        // Read once, before the press: the finger does not follow the widget if a list carries it
        // along.
        Vec2 finger = onScreen(name);
        touches().press(0, finger);
        runFrames(1);
        for (const Vec2 step : steps) {
            // Steps add up, so each is relative to the one before. A step of zero gives a frame in
            // which the finger rests, which lists tell apart from a release in mid-movement.
            touches().move(0, finger += step);
            runFrames(1);
        }
        touches().release(0, finger);
        runFrames(1);
    }

    // The finger is down for one frame after the press and then for the given number, so
    // hold(name, 0) is a plain short press.
    static void hold(const std::string& name, std::size_t frames) { swipe(name, std::vector(frames, Vec2(0))); }

    ConfirmPopup& makeQuestion() {
        const std::vector<ConfirmPopup::Line> lines{{"explain", "要繼續嗎？"}};
        return view.node().spawn<ConfirmPopup>("Question", PopupStyle{.size = {0.5f, 0.5f}}, lines);
    }

    View view;
};

TEST_F(KitTest, APopupEndsExactlyOnceWheneverItIsClosed) {
    ConfirmPopup& popup = makeQuestion();
    // One pop-up serves all six rounds, so each round after the first also proves that a closed
    // pop-up can open again. The small frame counts close it at different moments after opening,
    // from the very same frame on.
    for (int framesOpen = 0; framesOpen < 6; ++framesOpen) {
        int ends = 0;
        popup.open();
        // Set anew in each round, because it refers to that round's own counter.
        popup.afterClose = [&ends] { ++ends; };
        runFrames(framesOpen);
        popup.Hide();
        // The second call comes in the same frame as the first and the third two frames later;
        // neither may run afterClose again.
        popup.Hide();
        runFrames(2);
        popup.Hide();
        runFrames(2);
        EXPECT_EQ(ends, 1) << "closed after " << framesOpen << " frames";
        EXPECT_TRUE(popup.node().children().empty());
    }
}

/// Hands the menu on to whatever follows it, unless it was dismissed.
class HandOverPopup final : public Popup {
public:
    // Opens in place, without a slide: the tests below read the menu's calls straight after
    // Hide(), with no frame run in between.
    HandOverPopup() : Popup({.size = {0.5f, 0.5f}, .entrance = Entrance::InPlace, .hidesMenu = true}) {}
    bool dismissed = false;

private:
    void InitView(const View&) override {}
    // Decides whether closing reports the menu as shown again; while it is false, Hide() leaves
    // the hook uncalled.
    bool menuReturns() const override { return dismissed; }
};

TEST_F(KitTest, EachPopupSaysWhetherItsClosingBringsTheMenuBack) {
    std::vector<bool> menu;
    uiHooks().showMenuButtons = [&menu](bool shown) { menu.push_back(shown); };
    auto& popup = view.node().spawn<HandOverPopup>("HandOver");
    popup.open();
    popup.Hide();
    popup.dismissed = true;
    popup.open();
    popup.Hide();
    // The first opening gives false and its closing nothing, since dismissed was still unset; the
    // second opening gives false and its closing true.
    EXPECT_THAT(menu, ElementsAre(false, false, true));
}

TEST_F(KitTest, TheMenuWaitsForTheLastPopupThatHidesIt) {
    std::vector<bool> menu;
    uiHooks().showMenuButtons = [&menu](bool shown) { menu.push_back(shown); };
    auto& first = view.node().spawn<HandOverPopup>("First");
    auto& second = view.node().spawn<HandOverPopup>("Second");
    first.dismissed = second.dismissed = true;
    // The first opens the second and only then finishes its own way out.
    first.open();
    second.open();
    first.Hide();
    // The two openings gave one false each. Closing the first adds nothing although it is
    // dismissed, because the second still hides the menu.
    EXPECT_THAT(menu, ElementsAre(false, false));
    second.Hide();
    EXPECT_THAT(menu, ElementsAre(false, false, true));

    // One ended with its scene hides nothing any more.
    auto& gone = view.node().spawn<HandOverPopup>("Gone");
    // Destroyed while open, without a Hide(). If it still counted as hiding the menu, closing the
    // first pop-up below would not bring the menu back and the last entry would stay false.
    gone.open();
    gone.node().destroy();
    play("wait frames 1");
    first.open();
    first.Hide();
    EXPECT_EQ(menu.back(), true);
}

/// A screen under which the menu's buttons stand.
class MenuScreen final : public Popup {
public:
    MenuScreen() : Popup({.curtain = Curtain::None, .entrance = Entrance::InPlace, .showsMenu = true}) {}

private:
    void InitView(const View&) override {}
};

TEST_F(KitTest, AScreenThatShowsTheMenuLeavesItHiddenUnderAPopupThatHidesIt) {
    std::vector<bool> menu;
    uiHooks().showMenuButtons = [&menu](bool shown) { menu.push_back(shown); };
    auto& screen = view.node().spawn<MenuScreen>("Screen");
    auto& popup = view.node().spawn<HandOverPopup>("Over");
    popup.dismissed = true;
    screen.open();
    EXPECT_THAT(menu, ElementsAre(true));
    // The pop-up that opened the screen is still on its way out.
    popup.open();
    screen.setActive(false);
    screen.open();
    // The single new entry is the false from the pop-up. Reopening the screen adds no true while
    // that pop-up is open, so the menu does not flash up beneath it.
    EXPECT_THAT(menu, ElementsAre(true, false));
    popup.Hide();
    screen.setActive(false);
    // Closing the pop-up and switching the screen off add two entries between them, both true:
    // neither may leave the menu hidden.
    EXPECT_THAT(menu, ElementsAre(true, false, true, true));
}

TEST_F(KitTest, AnAnswerMayAskTheNextQuestionAndTheCurtainShieldsTheScreen) {
    std::vector<std::string> heard;
    view.button("behind", "button_193", [&] { heard.push_back("behind"); }).at(0.1f, 0.1f);
    ConfirmPopup& popup = makeQuestion();
    // The second question is asked from inside the first one's answer, on the same pop-up. Closing
    // after an answer must therefore not wipe out the question that the answer has just put up.
    popup.ask({"第一題"}, [&] { popup.ask({"第二題"}, {}, [&] { heard.push_back("no"); }); });

    play("tap yesBtn\n wait frames 10\n expect text 第二題");
    // A raw press at the button's place while the second question is up. Had it passed the
    // curtain, "behind" would come before "no" in the list.
    hold("behind", 1);
    play("tap noBtn\n tap behind");
    EXPECT_THAT(heard, ElementsAre("no", "behind"));
}

TEST_F(KitTest, EachAnchorPutsItsOwnPointOnThePlaceAndAnUnknownOneTheLowerRight) {
    auto& picture = view.picture("picture", "white").sized(100, 50);
    auto& text = view.text("text", "文字", 40);
    const Vec2 place{10, 20};
    // Each entry pairs an anchor's value with the fraction of the bounds that must land on the
    // place, y counting upwards. Values 0 to 8 run row by row from the upper left; 9, -1 and 40
    // are no anchors and fall to the lower right. With value 2, the 100 by 50 picture has its
    // upper right corner at (10, 20) and so spans x from -90 to 10 and y from -30 to 20.
    const std::vector<std::pair<int, Vec2>> cases = {
        {0, {0, 1}}, {1, {0.5f, 1}}, {2, {1, 1}}, {3, {0, 0.5f}}, {4, {0.5f, 0.5f}}, {5, {1, 0.5f}},
        {6, {0, 0}}, {7, {0.5f, 0}}, {8, {1, 0}}, {9, {1, 0}},    {-1, {1, 0}},      {40, {1, 0}},
    };
    for (const auto& [value, point] : cases) {
        const auto anchor = static_cast<Anchor>(value);
        EXPECT_EQ(picture.atPoint(place, anchor).bounds().at(point), place) << value;
        const Vec2 onText = text.atPoint(place, anchor).bounds().at(point);
        EXPECT_NEAR(onText.x, place.x, 0.01f) << value;
        EXPECT_NEAR(onText.y, place.y, 0.01f) << value;
    }
}

TEST_F(KitTest, APressThatLeavesAButtonRunsNothing) {
    int taps = 0;
    auto& button = view.button("btn", "button_193", [&] { ++taps; });
    // Taken before any press, since the button shows another picture while it is held down.
    const Picture normal = button.sprite().picture;
    button.onMouse.onDown = [&] { EXPECT_NE(button.sprite().picture, normal); };
    // Moves 200 up, off the button, before letting go; the later swipe by (2, 2) stays on it and
    // counts as a tap.
    swipe("btn", {{0, 200}});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(button.sprite().picture, normal);
    swipe("btn", {{2, 2}});
    EXPECT_EQ(taps, 1);
}

TEST_F(KitTest, AListGlidesStopsAtItsEndsAndTellsTapsFromDrags) {
    int taps = 0;
    auto& list = view.add<Scroller>("list", ScrollerStyle{.area = Rect::around({0, 0}, {400, 300})});
    for (int i = 0; i < 5; ++i) list.append("row", 100).button(fmt::format("btn{}", i), "button_193", [&] { ++taps; });

    swipe("btn2", {{0, 20}, {0, 3}});
    runFrames(10);
    // The finger moved the list by 20 + 3 = 23. After the release it glides on from the last
    // step's speed, 3, then 2, then 1, and rests at 29.
    EXPECT_EQ(list.offset(), 23 + 3 + 2 + 1);
    EXPECT_EQ(taps, 0);

    // Four units followed by a resting frame still make a tap, whereas the 23 above made a drag.
    swipe("btn2", {{0, 4}, {0, 0}});
    EXPECT_EQ(taps, 1);
    // The fifth row lies 400 to 500 below the top of the list and the window shows 300, so even
    // after the small scrolling so far its button is out of sight and must not take the press.
    hold("btn4", 1); // outside the window
    EXPECT_EQ(taps, 1);

    swipe("btn2", {{0, 250}});
    // Five rows of 100 in a window of 300 leave 200 to scroll, where the drag of 250 stops. A
    // length of 250 then fits the window whole, so the offset falls back to 0.
    EXPECT_EQ(list.offset(), 200);
    list.setLength(250);
    EXPECT_EQ(list.offset(), 0);
}

TEST_F(KitTest, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
    auto& list = view.add<Scroller>("list", ScrollerStyle{.area = Rect::around({0, 0}, {400, 300})});
    for (int i = 0; i < 5; ++i) list.append("row", 100).button(fmt::format("btn{}", i), "button_193");
    // The pointer hits the button's collider, and the wheel goes to the nearest WheelTarget at or
    // above it, which is how a list scrolls under its own buttons. A failed ASSERT here leaves the
    // lambda but not the test.
    const auto turn = [](const char* over, float notches) {
        const Collider* hit = hitTest(Vec2(world().find(over)->worldPosition()) + screen().size / 2.0f);
        ASSERT_NE(hit, nullptr);
        hit->node().getAbove<WheelTarget>()->onWheel(notches);
    };
    turn("btn1", -1);
    EXPECT_GT(list.offset(), 0);
    turn("btn1", -10);
    EXPECT_EQ(list.offset(), list.maxOffset());
    // At the end of the list the second row has moved up 200, out of the window, so the pointer
    // has to be over the third row, which is still in view.
    turn("btn2", 10);
    EXPECT_EQ(list.offset(), 0);
}

TEST_F(KitTest, AListWithTapReachTakesARestingPressBackAsATapAndMarksByItsSlack) {
    int taps = 0;
    auto& list = view.add<Scroller>(
        "list", ScrollerStyle{.area = Rect::around({0, 0}, {400, 300}), .markSlack = 30, .tapReach = 64});
    for (int i = 0; i < 5; ++i) list.append("row", 100).button(fmt::format("btn{}", i), "button_193", [&] { ++taps; });
    const auto shown = [&list](std::string_view mark) { return below(list.node(), mark)->activeSelf(); };

    // The finger returns to its start each time, but here it lets go in the frame after a move.
    // The second swipe adds a frame of rest and becomes a tap; the third rests 80 away, beyond the
    // reach of 64.
    swipe("btn1", {{0, 15}, {0, -15}});
    EXPECT_EQ(taps, 0) << "released while moving";
    swipe("btn1", {{0, 15}, {0, -15}, {0, 0}});
    EXPECT_EQ(taps, 1) << "rested near its start";
    swipe("btn1", {{0, 40}, {0, 40}, {0, 0}});
    EXPECT_EQ(taps, 1) << "rested too far away";

    // A mark appears once more than the slack of 30 is hidden on its side. At 25 the upper one is
    // off and at 31 it is on; at 175, 200 - 175 = 25 remain below, so the lower one is off.
    list.scrollTo(25);
    EXPECT_FALSE(shown("scrollUpMark"));
    list.scrollTo(31);
    EXPECT_TRUE(shown("scrollUpMark"));
    EXPECT_TRUE(shown("scrollDownMark"));
    list.scrollTo(175);
    EXPECT_FALSE(shown("scrollDownMark"));
}

TEST_F(KitTest, AThreadListKeepsToItsEndTakesOlderRowsAboveAndAsksForPagesAtItsEdges) {
    int older = 0;
    int newer = 0;
    auto& list = view.add<Scroller>("list", ScrollerStyle{.area = Rect::around({0, 0}, {400, 300}), .anchorEnd = true});
    list.onReachStart = [&] { ++older; };
    list.onReachEnd = [&] { ++newer; };
    list.append("row", 100).button("btn0", "button_193");
    EXPECT_EQ(list.offset(), 0) << "a short list stays at the top";
    for (int i = 1; i < 5; ++i) list.append("row", 100).button(fmt::format("btn{}", i), "button_193");
    EXPECT_EQ(list.offset(), 200) << "a long one opens at its end";

    // Kept to compare after the insertion. A row of 100 above the others raises the offset from
    // 200 to 300 by the same amount, so the rows in view must not move.
    const float seen = world().find("btn3")->worldPosition().y;
    list.prepend("row", 100).button("btnOld", "button_193");
    EXPECT_EQ(list.offset(), 300);
    EXPECT_EQ(world().find("btn3")->worldPosition().y, seen) << "what is seen stays still";
    EXPECT_EQ(world().find("btnOld")->worldPosition().y, world().find("btn0")->worldPosition().y + 100);

    swipe("btn3", {{0, 20}, {0, 20}});
    // The list already stands at its greatest offset, 600 - 300 = 300, so both steps push against
    // the end, yet a single press asks for one page. The next press asks again.
    EXPECT_EQ(newer, 1) << "pushing against the end asks once a press";
    swipe("btn3", {{0, 20}});
    EXPECT_EQ(newer, 2);
    EXPECT_EQ(older, 0);
    // Three steps of 200 are more than the 300 to the start, so the offset stops at 0, and here
    // too one press asks once.
    swipe("btn3", {{0, -200}, {0, -200}, {0, -200}});
    runFrames(5);
    EXPECT_EQ(list.offset(), 0);
    EXPECT_EQ(older, 1);

    list.scrollTo(120);
    list.append("row", 100);
    EXPECT_EQ(list.offset(), 120) << "away from the end, new rows do not pull the list";
}

// The bar either keeps inside the area or rests on its corners, travelling the area's full height.
TEST_F(KitTest, TheBarTravelsFromTopToBottomInsideTheAreaOrCornerToCorner) {
    for (const bool corners : {false, true}) {
        SCOPED_TRACE(corners ? "on corners" : "inside");
        view.clear();
        auto& list = view.add<Scroller>(
            "list", ScrollerStyle{.area = Rect::around({0, 0}, {400, 300}), .barOnCorners = corners});
        for (int i = 0; i < 5; ++i) list.append("row", 100);
        // Searched under this list's own node, as both rounds build a bar of the same name.
        const Node& bar = *below(list.node(), "scrollBarList");
        // Half the bar's height when the bar must stay inside, so that its edge and not its centre
        // meets the area's edge; on corners the centre itself travels from 150 to -150. Either
        // way, half the scroll range of 200 puts it at 0.
        const float inset = corners ? 0 : bar.get<GUI3DTextureBase>()->size().y / 2;
        for (const auto& [offset, y] : {std::pair{0.0f, 150 - inset}, {100.0f, 0.0f}, {200.0f, inset - 150}}) {
            list.scrollTo(offset);
            EXPECT_FLOAT_EQ(bar.worldPosition().x, 200);
            EXPECT_NEAR(bar.worldPosition().y, y, 0.01f) << "at " << offset;
        }
    }
}

TEST_F(KitTest, HeldArrowsRepeat) {
    std::vector<int> values;
    Handle<Stepper> stepper;
    // The handle is declared first and filled here because the callback reads the stepper's value
    // through it, and so must not run before this assignment is done.
    stepper =
        view.add<Stepper>("count", Vec2(0.3f, 0.7f), Vec2(0.7f, 0.7f), [&] { values.push_back(stepper->value()); });
    stepper->setRange(1, 20);
    hold("rightBtn", 30);
    // The press itself steps by 1, to 2, and each repeat by 4. From 18 that would give 22, so the
    // range cuts the last step to 20.
    EXPECT_THAT(values, ElementsAre(2, 6, 10, 14, 18, 20));
    // At the upper bound there is nothing more to add, and the arrow's node is gone altogether.
    EXPECT_EQ(world().find("rightBtn"), nullptr);

    auto& pager = view.add<Pager>("pager", PagerStyle{.perPage = 12, .repeats = true}, Action());
    pager.setCount(50);
    hold("nextBtn", 0);
    EXPECT_EQ(pager.pageNow(), 1);
    hold("nextBtn", 40);
    // Fifty entries at twelve a page make five pages, numbered from 0. Page 4 begins at 4 * 12 =
    // 48, and last() is one past its final entry. With 13 entries there are two pages, so the
    // pager falls back from page 4 to page 1.
    EXPECT_EQ(std::pair(pager.first(), pager.last()), std::pair(std::size_t{48}, std::size_t{50}));
    pager.setCount(13);
    EXPECT_EQ(pager.pageNow(), 1);
}

TEST_F(KitTest, TheErrorPopupClosesAlsoWhenItsOpenerIsGone) {
    bool heard = false;
    // bindTo() ties the callback to the view's node: once that is destroyed, the pop-up must still
    // close on its button but no longer run the callback.
    showError("連線逾時，請稍後再試一次。", bindTo(view.node(), [&] { heard = true; }));
    view.node().destroy();
    play("wait frames 10\n shot error-popup\n tap ErrorWnd/btn\n expect no node ErrorWnd");
    EXPECT_FALSE(heard);
}

TEST_F(KitTest, AShortMessageHoldsThreeLinesAndLeavesByItself) {
    MiniMessageWindow& window = *appManager().miniMesWnd;
    showWarning("體力不足。");
    // The warning took the first line, so two more fit. A fourth is refused with false and leaves
    // the window as it was.
    EXPECT_TRUE(window.AddExplain("第二行") && window.AddExplain("第三行"));
    EXPECT_FALSE(window.AddExplain("第四行"));
    play("wait frames 55\n shot short-message");
    // The window must outlast the 55 frames and be gone ten frames later, with no touch at all.
    EXPECT_TRUE(window.node().activeSelf());
    runFrames(10);
    EXPECT_FALSE(window.node().activeSelf());

    showMessage("完成了！");
    // A new message starts from an empty window, without the lines added to the last one, and a
    // tap on the curtain closes it before its time runs out.
    play("expect no text 第二行\n tap cameraCurtainMiniWindow\n wait frames 3\n expect no text 完成了");
}

class GlobalPopups : public KitTest, public testing::WithParamInterface<Vec2> {
    // Replaces the set-up of KitTest without calling it, so the view is not attached to any node
    // here and tests of this suite go through world() and appManager().
    void SetUp() override {
        const Vec2 size = GetParam();
        // The game launches in landscape at every size, the longer side as the width. For 640 by
        // 1136 that means 1136 by 640, turned to portrait afterwards as a player's device would
        // be.
        launch({.size = {std::max(size.x, size.y), std::min(size.x, size.y)}, .start = wireRoot});
        appManager().Init();
        if (size.x > size.y) return;
        screen().requestPortrait(true);
        appManager().ResetChangeOrientation(DisplayOrientation::Portrate, true);
    }
};

TEST_P(GlobalPopups, KeepALongMessageInsideTheirWindow) {
    std::string message;
    for (int i = 0; i < 12; ++i) message += "伺服器正忙，請稍後再試。";
    const std::string size = fmt::format("{}x{}", GetParam().x, GetParam().y);
    const auto expectInside = [](const char* name) {
        const auto boundsOf = [&](const char* part) {
            return world().find(name)->FindDeep(part)->get<Widget>()->bounds();
        };
        const Rect text = boundsOf("explain");
        // Two opposite corners inside an upright rectangle put the whole text inside it.
        EXPECT_TRUE(boundsOf("parentPopBG").contains(text.min()) && boundsOf("parentPopBG").contains(text.max()))
            << name;
        // The error window has one button and the network one a pair, so the part to keep clear of
        // differs. Comparing with a string_view compares the characters, not the pointers.
        EXPECT_FALSE(text.overlaps(boundsOf(name == std::string_view("ErrorWnd") ? "btn" : "yesBtn"))) << name;
    };

    showError(message);
    showWarning("體力不足。");
    play("wait frames 10\n shot error-" + size);
    expectInside("ErrorWnd");
    appManager().errorWnd->Hide();

    appManager().networkErrorWnd->ChangeExplain(message);
    appManager().networkErrorWnd->Rise();
    play("wait frames 10\n shot network-error-" + size);
    expectInside("NetworkErrorWnd");
}

TEST_F(KitTest, AnAlertHasAWideAndANearCurtainThatStayStillWhileItSlides) {
    const auto onScreen = [](const Node& popup, const char* name) {
        const Node* node = below(popup, name);
        // Bounds are relative to the parent, so the parent's transform turns them into world
        // coordinates. A missing node gives an empty rectangle, which fails the size checks
        // instead of crashing the test.
        return node ? node->parent()->worldTransform().apply(node->get<Widget>()->bounds()) : Rect();
    };
    const auto expectCentred = [](Rect rect, Vec2 size) {
        EXPECT_NEAR(rect.centre().x, 0, 0.01f);
        EXPECT_NEAR(rect.centre().y, 0, 0.01f);
        EXPECT_NEAR(rect.width, size.x, 0.01f);
        EXPECT_NEAR(rect.height, size.y, 0.01f);
    };
    for (const char* name : {"ErrorWnd", "NetworkErrorWnd"}) {
        SCOPED_TRACE(name);
        if (name == std::string_view("ErrorWnd"))
            showError("伺服器正忙，請稍後再試。");
        else
            appManager().networkErrorWnd->Rise();
        const Node& popup = *world().find(name);
        EXPECT_EQ(below(popup, "CurtainDefault3D"), nullptr);
        const Node& gui = *below(popup, "GUI");
        // Read before any frame runs, while the window is still at the start of its slide. The
        // curtains are measured both here and two frames later, to show that they do not travel
        // with it.
        const float start = gui.position.y;
        expectCentred(onScreen(popup, "LoadBG3D"), {2840, 1600});
        expectCentred(onScreen(popup, "LoadBG3DShort"), {1363.2f, 768});
        runFrames(2);
        EXPECT_GT(gui.position.y, start + 300) << "the window slides";
        expectCentred(onScreen(popup, "LoadBG3D"), {2840, 1600});
        expectCentred(onScreen(popup, "LoadBG3DShort"), {1363.2f, 768});
    }
    // Behind the alerts, a touch reaches nothing; and the curtains leave with their window.
    View(world().scene()).touchArea("behind", Rect::around({0, 0}, {1136, 640})).layer(LayerName::Error);
    play("wait idle\nexpect not tappable behind");
    // Both alerts have to go before the area behind can be touched, so one is closed by code and
    // the other by its button.
    appManager().networkErrorWnd->Hide();
    play("tap ErrorWnd/btn\nexpect tappable behind");
    EXPECT_EQ(world().find("LoadBG3D"), nullptr);
    EXPECT_EQ(world().find("LoadBG3DShort"), nullptr);
}

// The first three are landscape; the last is taller than wide and takes the portrait branch of the
// set-up.
INSTANTIATE_TEST_SUITE_P(Screens, GlobalPopups,
                         testing::Values(Vec2(1136, 640), Vec2(1024, 768), Vec2(2400, 1080), Vec2(640, 1136)));

struct BreakCase {
    const char* text;
    float width; // a Chinese character is 20 wide
    const char* broken;
};

void expectBroken(std::span<const BreakCase> cases) {
    for (const BreakCase& each : cases) {
        // The text goes into the message because a failure is reported at this line for every
        // table alike.
        EXPECT_EQ(CommonFunc::setAutomaticCarrierReturn3D(each.text, 40, each.width), each.broken) << each.text;
    }
}

// A width of 45 holds two characters, 40 wide, but not a third, so five characters make lines of
// two, two and one. A width of 5 holds none, and still each line takes one, for otherwise breaking
// would never get on.
TEST_F(KitTest, LinesBreakBeforeTheCharacterThatDoesNotFit) {
    // Each of these characters is a word of its own.
    const BreakCase cases[] = {
        {"蛙蝶鴨鵝兔", 100, "蛙蝶鴨鵝兔"},
        {"蛙蝶鴨鵝兔", 45, "蛙蝶\n鴨鵝\n兔"},
        {"蛙\n蝶鴨鵝", 45, "蛙\n蝶鴨\n鵝"},
        {"蛙<color=#ff0000>蝶鴨</color>", 45, "蛙<color=#ff0000>蝶\n鴨</color>"},
        {"蛙蝶", 5, "蛙\n蝶"},
        {"蛙\u2028蝶鴨鵝", 45, "蛙\u2028蝶鴨\n鵝"},
        // An emoji sequence, a flag and a letter with its accent are each one character, kept on one line.
        {"蛙👩‍🌾👩‍🌾", 45, "蛙👩‍🌾\n👩‍🌾"},
        {"蛙🇹🇼🇹🇼", 45, "蛙🇹🇼\n🇹🇼"},
        {"蛙蝶e\u0301", 45, "蛙\n蝶e\u0301"},
        // A closing mark takes the character before it to the next line, unless that one starts its line; an opening
        // mark goes with the character after it.
        {"蛙蝶。", 45, "蛙\n蝶。"},
        {"蛙蝶，鴨", 45, "蛙\n蝶，\n鴨"},
        {"蛙。", 25, "蛙\n。"},
        {"兔鼠%", 45, "兔\n鼠%"},
        {"蛙蝶「鴨」", 65, "蛙蝶\n「鴨」"},
        // A number stays whole, with its separators, its percent sign and the unit after it; so does a Latin word.
        {"蛙蝶50%", 60, "蛙蝶\n50%"},
        {"蛙1,000個", 80, "蛙\n1,000個"},
        {"蛙蝶Lv10", 60, "蛙蝶\nLv10"},
        {"蛙蝶 50", 55, "蛙蝶 \n50"},
        {"蛙<color=#ff0000>蝶</color>！", 45, "蛙<color=#ff0000>\n蝶</color>！"},
        // A word moves to the next line whole; one too long for a line breaks where it must, its closing mark kept.
        {"好友畫面回覆。", 105, "好友畫面\n回覆。"},
        {"不正確。", 45, "不正\n確。"},
        {"無法不正確", 80, "無法\n不正確"},
    };
    expectBroken(cases);
    // This one counts characters instead of measuring, and a line feed already in the text starts
    // the count again: "bcd" is cut after two, although "a" came before it.
    EXPECT_EQ(CommonFunc::setStringNumberAddNextLine("a\nbcd", 2), "a\nbc\nd");

    // However many marks a character carries, each line keeps to the width and the height of one line.
    std::string marked;
    // Twelve letters with forty combining marks each, which must add neither width nor height to a
    // line.
    for (int i = 0; i < 12; ++i) {
        marked += "e";
        for (int j = 0; j < 8; ++j) marked += "\u0301\u0316\u0489\u0300\u0301";
    }
    const TextStyle style{.fontSize = 40};
    // So does a word or a number too long for a line.
    for (const std::string& text : {marked, std::string(30, 'w'), std::string(30, '8') + "%"}) {
        const std::string broken = breakLines(text, style, 45);
        // A word too wide for any line is cut where it stands, without first leaving an empty line
        // above it.
        ASSERT_FALSE(broken.starts_with('\n')) << text;
        for (const std::string& line : split(broken, '\n')) {
            EXPECT_LE(measureText(line, style).x, 45) << text;
            EXPECT_FLOAT_EQ(measureText(line, style).y, style.lineHeight()) << text;
        }
    }
    // Eleven characters of 20 come to 220, so fitted() has to bring the text down to 150.
    EXPECT_LE(view.text("long", "很長很長很長很長的名字", 40).fitted(150).width(), 150);
}

// A width of 140 holds seven characters. Filling the first line would leave two characters and a
// full stop on the last, so the two-character word before them moves down too and the ten split
// into five and five.
TEST_F(KitTest, ALastLineOfTwoCharactersTakesTheWordBeforeWhereTheBoxHasRoom) {
    const BreakCase cases[] = {
        {"求婚的期限已經過了。", 140, "求婚的期限\n已經過了。"},
        {"農場主人的正式服裝。", 140, "農場主人的\n正式服裝。"},
        {"請到好友畫面回覆。\n求婚的期限已經過了。", 140, "請到好友\n畫面回覆。\n求婚的期限\n已經過了。"},
        {"請到<color=#ff0000>好友畫面</color>回覆。", 130, "請到<color=#ff0000>好友\n畫面</color>回覆。"},
        // Best from after a mark that ends a phrase, even if more than a word moves.
        {"少量補充，隨時用得上。", 180, "少量補充，\n隨時用得上。"},
        {"大份量，多送了一些。", 140, "大份量，\n多送了一些。"},
        {"輸入錯誤太多次，暫時無法兌換，請稍後再試。", 380, "輸入錯誤太多次，\n暫時無法兌換，請稍後再試。"},
        // Not where the line before would keep two or fewer, or where the word does not fit beside the short line.
        {"好友畫面回覆。", 105, "好友畫面\n回覆。"},
        {"蛙蝶，鴨", 45, "蛙\n蝶，\n鴨"},
        {"蛙蝶鴨好友回覆。", 90, "蛙蝶鴨\n好友\n回覆。"},
        // No line starts with a 的 of its own, a number in words stays with its unit and an adverb such as 就 with
        // what it leads to.
        {"暗暗的服飾是小滿還沒有的喔！", 220, "暗暗的服飾是小滿\n還沒有的喔！"},
        {"好彩頭。一分鐘就能收成。", 100, "好彩頭。\n一分鐘\n就能收成。"},
        {"服飾的倉庫空間各增加10格", 170, "服飾的倉庫空間\n各增加10格"},
        {"整理一下倉庫再來購買吧！", 170, "整理一下倉庫\n再來購買吧！"},
        // A colour tag of eight digits takes no room.
        {"蛙<color=#ff000080>蝶鴨</color>", 45, "蛙<color=#ff000080>蝶\n鴨</color>"},
    };
    expectBroken(cases);

    // At any width of a few words, each line keeps to it, no line starts with 的 or a closing mark, and the words of
    // the game that the dictionary parts stay whole.
    const TextStyle style{.fontSize = 40};
    for (const char* text :
         {"安裝在噴泉預定地，投入金幣許願就會產生許願幣。", "讀取轉蛋清單失敗了，獎品會先送到禮物盒。",
          "閃閃發光的稻穗，連腳下的泥土都變得不一樣。"}) {
        // From six characters a line to twenty-four, one more than the longest of these texts has,
        // so the unbroken case is covered as well.
        for (float width = 120; width <= 480; width += 10) {
            const std::string broken = breakLines(text, style, width);
            std::string whole = broken;
            std::erase(whole, '\n');
            // Breaking may insert line feeds but must neither drop nor change a character.
            EXPECT_EQ(whole, text);
            for (const std::string& line : split(broken, '\n')) {
                EXPECT_LE(measureText(line, style).x, width) << broken;
                EXPECT_FALSE(line.starts_with("的") || line.starts_with("。") || line.starts_with("，")) << broken;
                // Any of these at the start of a line would mean that 許願幣 or 禮物盒 had been parted.
                EXPECT_FALSE(line.starts_with("幣") || line.starts_with("願幣") || line.starts_with("盒")) << broken;
            }
        }
    }
}

// The first text shows how the width decides. After its first sentence of nine characters,
// fourteen remain: at 280 they fit on one line, so the break follows the sentence. At 240 just
// twelve fit, so three more characters join the first line and the text still takes two lines.
TEST_F(KitTest, ADescriptionBreaksBetweenItsPhrasesAlikeInEveryBoxThatHoldsIt) {
    // The boxes of the purchase and the sale (nine characters), the shop list (twelve) and the warehouse's
    // information (fourteen): a line breaks after a sentence or a clause where it can, and otherwise between phrases,
    // so 就能收成, 連腳下, 變得不一樣, 清晨採收的 and 投入金幣 stay whole.
    const BreakCase cases[] = {
        {"白白胖胖的好彩頭。一分鐘就能收成，最適合新手。", 180, "白白胖胖的好彩頭。\n一分鐘就能收成，\n最適合新手。"},
        {"白白胖胖的好彩頭。一分鐘就能收成，最適合新手。", 240, "白白胖胖的好彩頭。一分鐘\n就能收成，最適合新手。"},
        {"白白胖胖的好彩頭。一分鐘就能收成，最適合新手。", 280, "白白胖胖的好彩頭。\n一分鐘就能收成，最適合新手。"},
        {"閃閃發光的稻穗，連腳下的泥土都變得不一樣。", 180, "閃閃發光的稻穗，\n連腳下的泥土\n都變得不一樣。"},
        {"閃閃發光的稻穗，連腳下的泥土都變得不一樣。", 280, "閃閃發光的稻穗，\n連腳下的泥土都變得不一樣。"},
        {"一層包著一層，清晨採收的最清甜。", 180, "一層包著一層，\n清晨採收的最清甜。"},
        {"一層包著一層，清晨採收的最清甜。", 100, "一層包著\n一層，\n清晨採收的\n最清甜。"},
        {"安裝在噴泉預定地，投入金幣許願就會產生許願幣。", 180, "安裝在噴泉預定地，\n投入金幣許願\n就會產生許願幣。"},
        {"安裝在噴泉預定地，投入金幣許願就會產生許願幣。", 280, "安裝在噴泉預定地，\n投入金幣許願就會產生許願幣。"},
        // A phrase too long for its box breaks between its content words before it parts a function word from
        // what it leans on.
        {"投入金幣許願", 90, "投入金幣\n許願"},
    };
    expectBroken(cases);
}

TEST_F(KitTest, PictureDigitsStandAtTheZerosPitchAndHangOnTheirAnchor) {
    const Vec2 cell = pictures().get("Image/GUI/Font/num_001_00").size();
    // The cases below would prove nothing about the pitch if the 1 were as wide as the 0.
    ASSERT_LT(pictures().get("Image/GUI/Font/num_001_01").size().x, cell.x) << "a narrow 1 shows the fixed pitch";
    // A digits value of -1 sets no least length, while 3 pads 7 to "007". The offsets follow from
    // the anchor: "120" on its right middle reaches three cells to the left of the point and half
    // a cell below it.
    struct Case {
        std::int64_t number;
        int digits;
        Anchor anchor;
        std::string_view drawn;
        float left, bottom; // in cells from the point (500, 200)
    };
    const Case cases[] = {
        {120, -1, Anchor::MiddleRight, "120", -3, -0.5f}, {7, 3, Anchor::MiddleRight, "007", -3, -0.5f},
        {42, -1, Anchor::MiddleCenter, "42", -1, -0.5f},  {11, -1, Anchor::UpperLeft, "11", 0, -1},
        {1, -1, Anchor::LowerCenter, "1", -0.5f, 0},      {0, -1, Anchor::MiddleRight, "", 0, 0},
    };
    for (const Case& each : cases) {
        auto& number = view.number(std::string(each.drawn), "num_001_0").setInfo(each.number, each.digits);
        number.atPoint({500, 200}, each.anchor);
        const auto* row = number.node().child("GUI");
        std::string drawn;
        for (const auto& digit : row->children()) {
            const Rect face = digit->get<Sprite>()->bounds();
            // The digits drawn so far give the index of this one, so the second has its centre 1.5
            // cells from the left edge, however narrow its picture is.
            const float place = number.bounds().x + (static_cast<float>(drawn.size()) + 0.5f) * cell.x;
            EXPECT_FLOAT_EQ(face.centre().x, place) << each.number << " digit " << drawn.size();
            EXPECT_FLOAT_EQ(face.centre().y, number.bounds().centre().y) << each.number;
            drawn += digit->name;
        }
        EXPECT_EQ(drawn, each.drawn);
        // Zero without a least length draws no digit at all, and both edges then read 0 and not
        // the anchor's 500.
        if (drawn.empty()) {
            EXPECT_EQ(number.getRenderPosLeftX(), 0);
            EXPECT_EQ(number.getRenderPosRightX(), 0);
            continue;
        }
        EXPECT_FLOAT_EQ(number.getRenderPosLeftX(), 500 + each.left * cell.x) << each.number;
        EXPECT_FLOAT_EQ(number.getRenderPosRightX(), 500 + (each.left + drawn.size()) * cell.x) << each.number;
        EXPECT_FLOAT_EQ(number.bounds().y, 200 + each.bottom * cell.y) << each.number;
    }

    // A smaller number shrinks its digits and their pitch alike.
    auto& half = view.number("half", "num_001_0").setInfo(120).scaled(0.5f).atPoint({500, 0}, Anchor::MiddleRight);
    // Three cells at half size are 1.5 full cells, all to the left of the right-hand anchor.
    EXPECT_FLOAT_EQ(half.getRenderPosLeftX(), 500 - 1.5f * cell.x);
}

} // namespace
} // namespace grelo
