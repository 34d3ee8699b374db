/*
 * Drives the bars around a farm with scripted taps and checks the selections they leave in the
 * game data, the pictures and texts they show and where their pieces stand. The fixture launches
 * the game for a married player, and visit then moves between farms. Many tests write straight
 * into the farm, player or game data and then switch the farm's interface on again, because the
 * bars are expected to match the data after that. The order of a farm's owners is checked at the
 * end without a running game.
 */
#include "drive/inspect.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/bars/event_status_effect_pop.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_camera.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "support/game_test.h"

#include "engine/gfx/pictures.h"
#include "game/core/dates.h"
#include "game/menu/farm_show_mode_confirm.h"

namespace grelo {
namespace {

class BarsTest : public GameTest {
protected:
    // The launch comes first, because the script steps act on a running game.
    void SetUp() override {
        launch();
        play("player married\ninclude common/farm.steps");
    }

    // Waits for the old FarmLeftGUI to go before waiting for a tappable one. Without the first
    // wait, the bar of the farm being left could satisfy the second, and the test would go on too
    // early.
    void visit(FarmType kind, int owner) {
        goToFarm(kind, owner);
        play("wait no node FarmLeftGUI\nwait tappable FarmLeftGUI/troutBtn\nwait idle");
    }

    // Looked up on each call, so it follows the change of farm that visit makes. A farm has to be
    // current, as the pointer is dereferenced at once.
    static MainFarmBase& farm() { return *MainFarmBase::current(); }
    static AppGameData& game() { return AppFunc::getGameData(); }
    static UserStatus& player() { return AppFunc::getUserData().m_user; }
    // Gives a date as text, counted from the server's request time and not from the device's
    // clock; a negative number of seconds lies in the past.
    static std::string fromNow(int seconds) {
        return CommonFunc::changeDateTime(CommonFunc::getServerRequestTime().addSeconds(seconds));
    }
    // Switches the interface off and on, so that values a test has just written reach the bars.
    static void raiseAgain() {
        farm().SetGUIActive(false);
        farm().SetGUIActive(true);
    }
};

// Walks each row of the table from its farm through a tap into the next scene, then asks the game
// data whether the choice belonging to that way was made.
TEST_F(BarsTest, EachWayOutLeavesItsSelection) {
    using enum FarmType;
    // The taps are pasted after "tap ", so a row that needs two of them carries the second as a
    // further script line, as mybbs does. The lambdas capture nothing, which lets them stand as
    // plain function pointers.
    const struct {
        FarmType kind;
        int owner;
        const char* taps;
        const char* scene;
        bool (*selected)();
    } ways[] = {
        {Single, 1001, "quest", "Quest", [] { return game().m_questKind == QuestKind::Own; }},
        {Single, 1001, "gacha", "Gacha", [] { return game().m_gachaKind == -1; }},
        {Single, 1001, "shop", "Shop", [] { return game().m_shopTabKind == ShopTabKind::New; }},
        {Single, 1001, "myHome", "myHome", [] { return game().m_warehouseKind == WarehouseKind::Gift; }},
        {Single, 1001, "konkatsu", "Friend", [] { return game().m_friendKind == FriendKind::FriendList; }},
        {Single, 1001, "mybbs\ntap bbsThread", "BBS", [] { return game().m_bbsKind == BBSKind::All; }},
        {Single, 1001, "FarmRightGUI/notice", "Notice", [] { return game().m_noticeSelectId == -1; }},
        {Couple, 1001, "coupleLog", "Living", [] { return game().m_livingKind == LivingKind::Log; }},
        {Couple, 1001, "living", "Living", [] { return game().m_livingKind == LivingKind::Chat; }},
        {Couple, 1001, "userFaceBG1", "myHome", [] { return game().m_selectUserId == 1002; }},
        {Friend, 77, "friendBBS", "BBS", [] { return game().m_bbsKind == BBSKind::Normal; }},
        {Friend, 77, "FarmUpGUI/profile", "myHome", [] { return game().m_selectUserId == 77; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.taps);
        visit(way.kind, way.owner);
        // These values differ from what the rows expect, so a check on them passes only if leaving
        // the farm wrote the selection. They are set after visit and before the tap.
        game().m_questKind = QuestKind::Event;
        game().m_shopTabKind = ShopTabKind::Item;
        game().m_friendKind = FriendKind::Log;
        game().m_noticeSelectId = 5;
        play(std::string("tap ") + way.taps + "\nwait scene " + way.scene);
        EXPECT_TRUE(way.selected());
    }
}

// Adds one piece of news at a time without taking the earlier ones away, so each picture shows
// which news wins: a received request over a proposal, a divorce date still ahead over both, and
// the tutorial's present over the divorce.
TEST_F(BarsTest, TheFriendsBadgeShowsTheMostUrgentNews) {
    // Switches the interface on before looking for the badge, since the node may not exist until
    // then. A missing badge counts as a mismatch and is not dereferenced.
    const auto shows = [](const char* picture) {
        farm().SetGUIActive(true);
        const Node* badge = world().find("konkatsuIcon");
        return badge && badge->get<Sprite>()->picture == pictures().get(picture);
    };
    play("expect no node konkatsuIcon");
    farm().friendProposalNum = 1;
    EXPECT_TRUE(shows("icon_014_1"));
    player().friendRecvNum = 1;
    EXPECT_TRUE(shows("icon_014"));
    player().divorceDttm = fromNow(60);
    EXPECT_TRUE(shows("icon_034"));
    game().m_tutoKinds = {TutorialKind::Tuto_Present};
    EXPECT_TRUE(shows("icon_014"));
}

TEST_F(BarsTest, TheArrowsFollowTheBeginnerQuest) {
    farm().isActiveGachaSpeech = true;
    for (const auto& [step, bar] : {std::pair{TutorialQuestKind::Shop, "FarmUpGUI"},
                                    {TutorialQuestKind::Cloeth, "FarmUpGUI"},
                                    {TutorialQuestKind::Plant, "FarmLeftGUI"}}) {
        game().m_tutorialKindId = step;
        raiseAgain();
        // An index counts from zero, so tutoCursor[1] would be a second arrow. The step's number
        // goes into the shot's name to keep the three pictures apart.
        play(
            formatText("expect node {0}/tutoCursor\nexpect no node tutoCursor[1]\nexpect node questIcon\n"
                       "wait seconds 1\nshot bars-arrow-{1}",
                       bar, static_cast<int>(step)));
    }
}

TEST_F(BarsTest, TheTopBarsPiecesStandWhereTheBarPutsThem) {
    const auto box = [](std::string_view path) { return drive::findNodes(path).at(0)->get<Widget>()->bounds(); };
    // Half a unit of difference is allowed on each axis, and the label tells which piece is out of
    // place.
    const auto expectNear = [](Vec2 got, Vec2 wanted, std::string_view what) {
        EXPECT_NEAR(got.x, wanted.x, 0.5f) << what;
        EXPECT_NEAR(got.y, wanted.y, 0.5f) << what;
    };
    farm().isActiveGachaSpeech = true;
    game().m_tutorialKindId = TutorialQuestKind::Shop;
    raiseAgain();
    play("wait seconds 1");

    // Sign k ends k sixths of the screen's width from its left edge, against its top edge, on both own farms.
    const Rect screen = screenGeometry().designRect();
    const Vec2 screenSize = screenGeometry().m_screenRect.size();
    // Only the fifth sign depends on the farm: konkatsu on the single one, living on the couple's.
    // The point {1, 1} is a box's top right corner, as y grows upwards.
    const auto expectRow = [&](std::string_view fifth) {
        const std::string_view signs[] = {"quest", "gacha", "shop", "myHome", fifth, "mybbs"};
        for (int k = 1; k <= 6; ++k) {
            expectNear(box(fmt::format("FarmUpGUI/{}", signs[k - 1])).at({1, 1}),
                       {screen.x + k * screenSize.x / 6, screen.yMax()}, signs[k - 1]);
        }
    };
    expectRow("konkatsu");

    const Rect quest = box("FarmUpGUI/quest");
    const Rect face = box("FarmUpGUI/userFaceBG0");
    // The face is a square whose side is a tenth of the screen's height.
    expectNear(face.size(), Vec2(0.1f * screenSize.y), "the face's side");
    expectNear(face.at({0, 1}), {quest.x + 0.02f * quest.width, quest.y}, "the face under the quest sign");
    expectNear(box("FarmUpGUI/couple").at({0, 1}), {screen.x, face.y}, "the couple farm under the face");

    const Rect gacha = box("FarmUpGUI/gacha");
    const Rect speech = box("FarmUpGUI/gachaSpeech");
    const Vec2 bubble = pictures().get("gacha_speech").size() * 0.9f;
    EXPECT_NEAR(speech.width, bubble.x, 0.5f);
    // The bubble hangs below the sign's centre by its height over 1.3, so one 130 high would sit
    // 100 lower.
    expectNear(speech.centre(), gacha.centre() - Vec2(0, speech.height / 1.3f), "the bubble");

    const Rect shop = box("FarmUpGUI/shop");
    const Vec3 arrow = drive::findNodes("FarmUpGUI/tutoCursor").at(0)->worldPosition();
    // The arrow stands half the sign's width to the right and as far down: for a sign 100 wide, 50
    // each way.
    expectNear({arrow.x, arrow.y}, shop.centre() + shop.width / 2 * Vec2(1, -1), "the arrow");

    // Each choice of the board's sub-bar stands further below the one above it than the last.
    play("tap FarmUpGUI/mybbs\nwait idle");
    const Rect topic = box("FarmUpGUI/bbsTopic");
    const Rect thread = box("FarmUpGUI/bbsThread");
    const Rect back = box("FarmUpGUI/backBtn");
    // The first step is half the topic plus a whole thread, the second two whole heights. If each
    // were 40 high, the steps would be 60 and then 80.
    EXPECT_NEAR(topic.centre().y - thread.centre().y, topic.height / 2 + thread.height, 0.5f);
    EXPECT_NEAR(thread.centre().y - back.centre().y, thread.height + back.height, 0.5f);

    visit(FarmType::Couple, player().id);
    expectRow("living");
}

// Rates are in tenths of a percent, and the plate adds the placed rate, the event rate and a share
// for each UR item: 4 + 6 + 2 * 5 = 20 reads 2%, and 100 + 15 + 10 = 125 reads 12.5%. The timed
// bonus of 55 is shown apart as +5.5%. A sum of zero hides the plate.
TEST_F(BarsTest, TheHarvestPlateAddsUpTheRates) {
    AppUserData& user = AppFunc::getUserData();
    const auto setRates = [&](int placed, int event) {
        user.m_harvestUpRate = placed;
        user.m_eventHarvestUpRate = event;
        raiseAgain();
    };
    player().URItemNum = 0;
    setRates(0, 0);
    play("expect no node objectHarvestUpBase");
    setRates(-5, 0);
    play("expect text -0.5%DOWN");
    player().URItemNum = 2;
    AppDefine::tunables().HARVRST_UP_RATE_UR = 5;
    setRates(4, 6);
    play("expect text 2%UP");
    game().m_harvestAmountUpTimeInfo = {.id = 1, .noticeId = 1, .effect = 55, .st_tm = "", .ed_tm = ""};
    setRates(100, 15);
    play("expect text 12.5%\nexpect text +5.5%UP\nwait seconds 1\nshot bars-harvest-time");
}

TEST_F(BarsTest, TheResortHasOnlyTheLandLevelsAndTheVisitList) {
    visit(FarmType::Resort, 1001);
    play(R"(expect tappable FarmRightGUI/friendList
            expect no node FarmUpGUI/quest
            expect no node FarmRightGUI/weather
            expect no node farmFavoriteRegisterBtn
            expect no node ticker
            wait seconds 1
            shot bars-resort)");
    // The view switched on by the tap must outlast the interface being switched off and on.
    play("tap troutBtn");
    raiseAgain();
    EXPECT_TRUE(farm().cells.isTroutViewFlag());
}

TEST_F(BarsTest, ANewDisplayModeIsStoredAndMovesTheCamera) {
    auto& choice = world().scene().spawn<FarmShowModeConfirm>("FarmShowModeConfirm");
    const float widest = farm().camera.zoomMax;
    choice.open();
    // Going to the other mode and back before closing must leave the camera's limit exactly as it
    // was.
    play("tap offBtn1\ntap offBtn0\ntap FarmShowModeConfirm/closeBtn\nwait idle");
    EXPECT_EQ(farm().camera.zoomMax, widest);

    choice.open();
    play("tap offBtn1\ntap FarmShowModeConfirm/closeBtn\nwait idle");
    EXPECT_FLOAT_EQ(farm().camera.zoomMax, 0.55f * widest);
    EXPECT_EQ(FarmShowModeConfirm::getData().mode, FarmShowModeKind::Expansion);
}

TEST_F(BarsTest, RunningEffectsAreListedInOrderWithinTheirPeriods) {
    using enum EventKind;
    const auto event = [](int id, EventKind kind, int effect, int start, int end) {
        return EventInfo{id, kind, effect, 0, fromNow(start), fromNow(end)};
    };
    // The periods are tested at their edges: event 1 ends this very second and is still listed,
    // event 2 starts now and is listed, event 5 starts a second later and is not. The running
    // events 3 and 6 give no line either.
    game().m_eventInfo = {event(1, AEPlow, 150, -9, 0),    event(2, FarmActHp, 80, 0, 3600),
                          event(3, FarmActHp, 100, -9, 9), event(4, CropSale, 0, -9, 86400),
                          event(5, AESeed, 200, 1, 9),     event(6, FSWedding, 200, -9, 9)};
    // The row of event 9 matches no event above and is left out. The other two keep their own
    // order, crop 2 before crop 1, with 120 read as 1.2 and 200 as 2.
    game().m_eventCropInfo = {{4, 2, 120, 0}, {9, 3, 300, 0}, {4, 1, 200, 0}};
    FarmBonuses bonuses;
    bonuses.harvestUpRate = 75;
    bonuses.eventHarvestUpRate = 100;
    bonuses.eventHarvestUpExpiry = fromNow(0);

    std::vector<std::string> messages;
    for (const EvStatusEff& effect : runningEffects(bonuses)) messages.push_back(effect.message);
    EXPECT_EQ(messages,
              (std::vector{T::_("EventStatusEffectPop#512", "裝飾", "1.075"), T::_("EventStatusEffectPop#546", 80),
                           T::_("EventStatusEffectPop#669", T::_("AppDefine#1617"), "1.5"),
                           T::_("EventStatusEffectPop#717", game().getCropData(2).name, "1.2"),
                           T::_("EventStatusEffectPop#717", game().getCropData(1).name, "2")}));
    EXPECT_EQ(runningEffects(bonuses).front().dttm, "");

    farm().cover();
    farm().eventStatusEffectPop->open();
    farm().eventStatusEffectPop->setInfo(bonuses);
    // Five lines fill two pages, and the second has no third row.
    play(R"(wait seconds 1
            shot running-effects
            tap EventStatusEffectPop/nextBtn
            expect text 2/2
            expect no node listBase[2]
            tap EventStatusEffectPop/endBtn
            wait tappable FarmUpGUI/quest)");
}

// With no viewer given the wife leads; with the husband's id as the viewer he does.
TEST(OwnerOrder, ThePlayerComesFirstAndOtherwiseTheWife) {
    const std::vector<FarmOwnerUser> couple{{.userId = 1, .name = "", .part = PartEnum::Husband},
                                            {.userId = 2, .name = "", .part = PartEnum::Wife}};
    EXPECT_EQ(inDisplayOrder(couple)[0].userId, 2);
    EXPECT_EQ(inDisplayOrder(couple, 1)[0].userId, 1);
}

} // namespace
} // namespace grelo
