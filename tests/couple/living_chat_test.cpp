#include <string>

#include "drive/inspect.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/io/image.h"
#include "engine/scene/world.h"
#include "game/core/text.h"
#include "game/couple/living/living_base.h"
#include "game/couple/living/living_chat.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/texture_widget.h"
#include "game/ui/widgets/widget.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class LivingChatTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play(R"(player married
                file chatSetting "<ChatSetting><positionSwap>false</positionSwap><coupleIdx>-2</coupleIdx></ChatSetting>"
                include common/farm.steps)");
    }

    static LivingChat& chat() { return LivingBase::current()->livingChat(); }

    void enterOwnRoom() {
        play(R"(tap menuBtn
                tap MENU/livingChatBtn
                wait scene Living
                wait tappable LivingChatFirstPop/endBtn
                tap LivingChatFirstPop/endBtn
                wait idle)");
    }
};

// The top row runs left from the farm button, each button touching the one on its right with its top edge in line,
// whatever their heights: the couple preview's button is lower than the room's.
TEST_F(LivingChatTest, TheTopRowTouchesWithTopEdgesInLine) {
    enterOwnRoom();
    const char* const row[] = {"farmBtn",    "updateBtn",   "writeBtn",   "defineTextBtn",
                               "presentBtn", "interiorBtn", "matchingBtn"};
    Node& screen = chat().node();
    for (std::size_t i = 1; i < std::size(row); ++i) {
        SCOPED_TRACE(row[i]);
        const Node* left = screen.FindDeep(row[i]);
        const Node* right = screen.FindDeep(row[i - 1]);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        const Rect a = left->get<Widget>()->bounds(), b = right->get<Widget>()->bounds();
        EXPECT_NEAR(a.xMax(), b.x, 0.01f);
        EXPECT_NEAR(a.yMax(), b.yMax(), 0.01f);
    }
}

// Another couple's room may be read, but only its farm and the reload are offered.
// What a visitor would see of another couple's room, had the server let them in.
TEST_F(LivingChatTest, AVisitorSeesOnlyTheFarmAndTheUpdate) {
    AppFunc::getGameData().m_selectUserId = 43;
    play(R"(server patch couple.chat {"res_code":0,"log":[],"users":[{"user_id":43,"part":0},{"user_id":44,"part":1}]}
            scene Living
            wait sent couple.chat log=1 ouid=43
            wait idle
            expect tappable farmBtn
            expect tappable updateBtn
            expect no node writeBtn
            expect no node presentBtn
            expect no node defineTextBtn
            expect no node interiorBtn
            expect no node posSwapBtn
            expect no node LivingChatFirstPop/endBtn)");
    EXPECT_FALSE(chat().isMember());
}

// The server keeps a couple's chat to the couple: a visitor is told so and goes home.
TEST_F(LivingChatTest, AnotherCouplesRoomSendsAVisitorHome) {
    AppFunc::getGameData().m_selectUserId = 43;
    play(R"(scene Living
            wait sent couple.chat log=1 ouid=43
            wait text LivingChat#3407
            tap ErrorWnd/btn
            wait scene MainFarm)");
}

Rect boxOf(const std::string& path) {
    return drive::findNodes(path).at(0)->get<Widget>()->bounds();
}

std::string textOf(const std::string& path) {
    return drive::findNodes(path).at(0)->get<GUI3DTextBase>()->text();
}

// Rows are as high as their bubbles and stand on each other; each bubble keeps to its side of the area, its time plate
// on its bottom edge, the good mark on the plate's inner or outer end (none without a good), and the time reads
// month/day hour:minute.
TEST_F(LivingChatTest, RowsStackWithoutGapsAndCarryTheirTimeAndGoodMarkAtTheirPlaces) {
    AppFunc::getGameData().m_selectUserId = 43;
    const std::string reply =
        R"({"res_code":0,"log":[)"
        R"({"idx":3,"user_id":44,"status":0,"text":"ok","create_dttm":"2024-03-05\u002007:08:09","good":1},)"
        R"({"idx":2,"user_id":43,"status":3,"text":"gone","create_dttm":"2024-12-25\u002023:59:00","good":1},)"
        R"({"idx":1,"user_id":43,"status":0,"text":"a\u0020longer\u0020line","create_dttm":"2024-01-02\u002003:04:05"}],)"
        R"("users":[{"user_id":43,"sex":0,"part":0},{"user_id":44,"sex":1,"part":1}]})";
    play("server patch couple.chat " + reply + "\nscene Living\nwait sent couple.chat log=1 ouid=43\nwait idle");
    const Rect area = drive::findNodes("ChatList/List").at(0)->get<Scroller>()->content().box();
    struct Row {
        float side;
        const char* time;
    };
    const Row rows[] = {{1, "03/05 07:08"}, {-1, "12/25 23:59"}, {-1, "01/02 03:04"}};
    for (int i = 0; i < 3; ++i) {
        const std::string base = "ChatList/base" + std::to_string(i) + "/";
        const Rect bubble = boxOf(base + "bubble");
        const Rect plate = boxOf(base + "listOther");
        if (i > 0) EXPECT_NEAR(bubble.y, boxOf("ChatList/base" + std::to_string(i - 1) + "/bubble").yMax(), 0.01f) << i;
        EXPECT_NEAR(rows[i].side > 0 ? bubble.xMax() : bubble.x, rows[i].side > 0 ? area.xMax() : area.x, 0.5f) << i;
        EXPECT_NEAR(plate.y, bubble.y, 0.01f) << i;
        EXPECT_EQ(textOf(base + "timeText"), rows[i].time) << i;
        if (i == 2) {
            EXPECT_TRUE(drive::findNodes(base + "goodObj").empty());
            continue;
        }
        const Rect good = boxOf(base + "goodObj");
        EXPECT_NEAR(good.yMax(), plate.yMax(), 0.01f) << i;
        // The plate is wide enough for the time to stay on it and clear of the mark at its end.
        const Rect time = boxOf(base + "timeText");
        EXPECT_GT(time.x, plate.x) << i;
        EXPECT_LT(time.xMax(), plate.xMax()) << i;
        EXPECT_FALSE(time.overlaps(good)) << i;
        if (rows[i].side > 0) {
            EXPECT_NEAR(good.xMax(), plate.x, 0.01f) << i;
        } else {
            EXPECT_NEAR(good.x, plate.x + 0.92f * plate.width, 0.01f) << i;
        }
    }
    EXPECT_EQ(textOf("ChatList/base1/commentText"), T::_("LivingChat#1441"));
    EXPECT_TRUE(drive::findNodes("ChatList/explainListText").empty());
}

Rect worldBoxOf(const Node& node) {
    return node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
}

/// How many drawn pixels of a widget's picture fall inside `area`, both on the screen.
int inkWithin(const GUI3DTextureBase& widget, const Rect& area) {
    const Picture& picture = widget.sprite().picture;
    const Rect box = worldBoxOf(widget.node());
    const Rect part = box.intersection(area);
    if (picture.empty() || part.empty()) return 0;
    const Image image = picture.texture()->load();
    const Rect texels = picture.texels();
    const Vec2 perUnit{texels.width / box.width, texels.height / box.height};
    const auto column = [&](float x) { return static_cast<int>(texels.x + (x - box.x) * perUnit.x); };
    const auto row = [&](float y) { return static_cast<int>(texels.y + (box.yMax() - y) * perUnit.y); };
    int drawn = 0;
    for (int y = row(part.yMax()); y < row(part.y); ++y) {
        for (int x = column(part.x); x < column(part.xMax()); ++x) drawn += image.pixel(x, y)[3] > 64;
    }
    return drawn;
}

// The couple stand on either side of the chat, and no bubble in sight covers either spouse's figure.
TEST_F(LivingChatTest, NoBubbleCoversAFigureOfTheRoom) {
    enterOwnRoom();
    const Rect area = worldBoxOf(*drive::findNodes("ChatList/List/scrollArea").at(0));
    std::vector<const GUI3DTextureBase*> figures;
    for (const char* place : {"userObjs_1/figure", "userObjs_2/figure"}) {
        for (const Node* node : drive::findNodes(place)) figures.push_back(node->get<GUI3DTextureBase>());
    }
    ASSERT_EQ(figures.size(), 2u);
    int seen = 0;
    for (const Node* bubble : drive::findNodes("ChatList/bubble")) {
        const Rect shown = worldBoxOf(*bubble).intersection(area);
        if (shown.empty()) continue;
        ++seen;
        for (const GUI3DTextureBase* figure : figures)
            EXPECT_EQ(inkWithin(*figure, shown), 0) << bubble->path() << " on " << figure->node().path();
    }
    EXPECT_GE(seen, 4);
}

TEST_F(LivingChatTest, AnEmptyChatExplainsItselfAboveSevenLineFeeds) {
    AppFunc::getGameData().m_selectUserId = 43;
    play(R"(server patch couple.chat {"res_code":0,"log":[],"users":[{"user_id":43,"part":0},{"user_id":44,"part":1}]}
            scene Living
            wait sent couple.chat log=1 ouid=43
            wait idle)");
    EXPECT_EQ(textOf("ChatList/explainListText"), T::_("LivingChat#1780") + "\n\n\n\n\n\n\n");
}

// A text is cut at 48 units, and a character that would be split goes whole.
TEST_F(LivingChatTest, ALongMessageIsCutWithoutSplittingACharacter) {
    enterOwnRoom();
    const std::string fits(48, 'a');
    play("tap writeBtn\ntype " + fits + "b\nwait sent couple.chat message=" + fits + "\nwait idle");
    const std::string before(47, 'c');
    play("tap writeBtn\ntype " + before + "🌸\nwait sent couple.chat message=" + before + "\nwait idle");
}

// A screen that never reports its new shape is laid out as it is after a while, and the chat goes on.
// Live frames have the worker decode the anniversary's animation: it plays from a later frame, never in the one that
// heard the day come.
TEST_F(LivingChatTest, WhileLiveFramesAreDrawnTheAnniversaryPlaysOnceItsAnimationIsRead) {
    enterOwnRoom();
    renderer().draw(1136, 640, {0, 0, 1136, 640});
    play(R"(clock +259200
            tap updateBtn
            wait text LivingChat#OnTheDay
            expect no node weddingAnniversaryAnimation
            wait node weddingAnniversaryAnimation)");
}

// A second try at the year's present, as from a device that still offers it, is refused on its own: the toast of the
// present taken a moment before does not stand over the refusal, which says the opposite.
TEST_F(LivingChatTest, ARefusedAnniversaryPresentIsNotToldAsTaken) {
    enterOwnRoom();
    play(R"(clock +259200
            tap updateBtn
            wait tappable weddingAnniversaryPresentBtn
            tap weddingAnniversaryPresentBtn
            wait text LivingChat#RequestAnniversaryPresentBtn
            server patch couple.chat {"anniversary":{"present_flag":true}}
            tap updateBtn
            wait tappable weddingAnniversaryPresentBtn
            tap weddingAnniversaryPresentBtn
            wait text LivingChat#ErrorObtainedPresent)");
    EXPECT_FALSE(appManager().miniMesWnd->node().activeSelf());
}

TEST_F(LivingChatTest, ATurnThatNeverComesEndsAfterTwoSeconds) {
    enterOwnRoom();
    play("forget sent");
    chat().nowOrientationState = LivingChat::OrientationState::Landscape;
    chat().scene = LivingChat::Scene::WaitChangeOrientation;
    play("wait frames 20\nexpect not sent couple.chat");
    EXPECT_EQ(chat().scene, LivingChat::Scene::WaitChangeOrientation);
    play("wait seconds 3\nwait sent couple.chat log=1\nwait idle\nexpect tappable writeBtn");
    EXPECT_EQ(chat().scene, LivingChat::Scene::Update);
}

// The upright write bar takes its width from the screen's shape in lowest terms and its height as it is, both in
// picture pixels at the interface's scale.
TEST(PortraitWriteBar, TakesItsWidthFromTheScreensShape) {
    struct Case {
        Vec2 pixels;
        float scale;
        Vec2 size;
    };
    for (const auto& [pixels, scale, size] : {
             Case{{1080, 1920}, 1, {469.665f, 42.6f}},  // 9 : 16
             Case{{640, 1136}, 1, {470.4f, 42.6f}},     // 40 : 71
             Case{{1280, 2272}, 1.5f, {705.6f, 63.9f}}, // the same shape, scaled
             Case{{0, 0}, 1, {470.4f, 42.6f}},          // no shape at all
         }) {
        const Vec2 bar = portraitWriteBarSize(pixels, scale);
        EXPECT_NEAR(bar.x, size.x, 0.01f) << pixels.x << "x" << pixels.y;
        EXPECT_NEAR(bar.y, size.y, 0.01f) << pixels.x << "x" << pixels.y;
    }
}

} // namespace
} // namespace grelo
