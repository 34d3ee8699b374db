/*
 * Drives the farm's action batch through taps, scripted play commands and direct calls on cells. A
 * tap on a cell opens a batch, or begin starts one of a chosen kind; further taps mark cells and
 * charge AP and stock in the local records at once. Ending the batch sends its cells to the server
 * as one command, while cancelling puts the records back. The tests compare the batch, the
 * player's records, the cells' pictures and the requests sent. Since effects take time, many steps
 * must wait for them or for the farm to be idle.
 */
#include <algorithm>
#include <cstring>
#include <span>

#include "drive/gestures.h"
#include "engine/gfx/renderer.h"
#include "engine/io/image.h"
#include "engine/scene/world.h"
#include "farm/farm_screen.h"
#include "game/core/define_names.h"
#include "game/core/screen_geometry.h"
#include "game/core/tunables.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/cells/trout_object.h"
#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"
#include "game/ui/widgets/text_widget.h"

namespace grelo {
namespace {

// The prepared farms' cells
constexpr int growing = 0, wormy = 2, dry = 3, ripe = 5, plowed = 9, withBirds = 13, flat = 15;
// An object id rather than a cell: it goes to selectObjectId and getHaveObject.
constexpr int scarecrow = 7;

class Batch : public FarmScreenTest {
protected:
    // Casting to a reference makes a wrong cell type throw std::bad_cast, so a test naming the
    // wrong cell fails at once instead of going on with a null pointer.
    template <class Cell>
    static Cell& cell(int fieldId) {
        return dynamic_cast<Cell&>(*farm().cells[fieldId].collider);
    }

    // Starts a batch directly, without a tap choosing its kind. What choice means depends on the
    // action: an item id for fertilizing, a crop id for planting.
    static void begin(FarmObjClass kind, int action, int choice = 0) {
        batch().open();
        batch().selectObjectId = choice;
        batch().begin(kind, action);
    }

    // Waits first because a cancel asked for while effects are still playing does not end the
    // batch. Tests that have already waited call OnActionCancel themselves.
    void cancel() {
        play("wait seconds 3");
        batch().OnActionCancel();
    }

    // Gives the id of the first held item of the category, or -1 when the player holds none.
    static int heldItem(ItemCategoryEnum category) {
        for (const UserItem& item : user().m_item) {
            if (game().getItemData(item.itemId).category == category) return item.itemId;
        }
        return -1;
    }
};

// Through a crop's batch its plate and land-level panel show whole: the bar above paints nothing on them, and
// they paint nothing on the screen's leftmost columns.
TEST_F(Batch, TheCropsPlatesShowWholeUnderTheBarAndClearOfTheScreensEdge) {
    enterFarm();
    tap(dry);
    play("wait idle");
    ASSERT_TRUE(batch().running());
    Node& panel = farm().farmActionView->node();
    Node& bar = farm().infoBar->node();
    std::vector<Rect> plates;
    for (const char* name : {"explainBG", "baseBG"}) {
        const Node* plate = panel.FindDeep(name);
        ASSERT_NE(plate, nullptr) << name;
        plates.push_back(plate->get<Widget>()->bounds());
    }

    const Vec2 screenSize = screenGeometry().screenSize();
    const auto shot = [] { return renderer().screenshot(); };
    // The pixels of two shots that differ within a box of world units.
    const auto differing = [&](const Image& a, const Image& b, Rect box) {
        // World units start at the screen's centre with y upwards, pixels at the top left with y
        // downwards, so y is subtracted and yMax gives the top row. With a 200 pixel high image of
        // a 100 unit high screen, a box from y 20 to 30 covers rows 100 - 60 = 40 up to, not
        // including, 100 - 40 = 60. Clamping to the image keeps a box that reaches past the screen
        // from reading outside the pixels.
        const Vec2 perUnit = Vec2(static_cast<float>(a.width), static_cast<float>(a.height)) / screenSize;
        const int left = std::max(0, static_cast<int>(a.width / 2 + box.x * perUnit.x));
        const int right = std::min(a.width, static_cast<int>(a.width / 2 + box.xMax() * perUnit.x));
        const int top = std::max(0, static_cast<int>(a.height / 2 - box.yMax() * perUnit.y));
        const int bottom = std::min(a.height, static_cast<int>(a.height / 2 - box.y * perUnit.y));
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            // Only the first three bytes of a pixel are compared, and each differing pixel adds
            // one.
            for (int x = left; x < right; ++x) count += std::memcmp(a.pixel(x, y), b.pixel(x, y), 3) != 0;
        }
        return count;
    };

    // Each later shot lacks exactly one thing, so the bar is shown again before the panel is
    // hidden. Where a shot without a node equals the full one, that node paints nothing visible
    // there.
    const Image all = shot();
    bar.setActive(false);
    const Image barless = shot();
    bar.setActive(true);
    panel.setActive(false);
    const Image panelless = shot();
    panel.setActive(true);
    for (const Rect& plate : plates) {
        EXPECT_EQ(differing(all, barless, plate), 0) << "under the bar: " << plate.y;
        // A strip 3 units wide at the screen's left edge, as high as the plate.
        const Rect edge{-screenSize.x / 2, plate.y, 3, plate.height};
        EXPECT_EQ(differing(all, panelless, edge), 0) << "at the screen's edge: " << plate.y;
    }
}

// Nothing holds the side buttons off the screen's edges: they stand on them, at their slots' heights.
TEST_F(Batch, TheSideButtonsStandOnTheScreensEdges) {
    enterFarm();
    tap(dry);
    play("wait idle");
    ASSERT_TRUE(batch().running());
    const Vec2 screen = screenGeometry().screenSize();
    const auto boundsOf = [](const char* name) {
        const Node* button = farm().farmActionView->node().FindDeep(name);
        EXPECT_NE(button, nullptr) << name;
        // A lambda that returns a value cannot use ASSERT_NE, so a missing button is reported
        // above and an empty Rect stands in, which avoids following a null pointer.
        return button ? button->get<Widget>()->bounds() : Rect{};
    };
    // The slot is measured from the screen's bottom but bounds are measured from its centre, hence
    // the half height taken off. A 1000 unit high screen gives 160 - 500 = -340.
    const float lowestSlot = 0.16f * screen.y - screen.y / 2;
    const Rect remove = boundsOf("removeBtn");
    EXPECT_FLOAT_EQ(remove.x, -screen.x / 2);
    EXPECT_NEAR(remove.centre().y, lowestSlot, 0.01f);
    const Rect item = boundsOf("itemBtn");
    EXPECT_FLOAT_EQ(item.xMax(), screen.x / 2);
    EXPECT_NEAR(item.centre().y, lowestSlot, 0.01f);
}

// Before its batch starts, a tapped cell is explained on the plate at the top, with the cost of its main action and
// its land level.
TEST_F(Batch, ATappedCellIsExplainedAtTheTop) {
    enterFarm();
    FarmActionView& panel = *farm().farmActionView;
    const std::string fields =
        fmt::format("{} {}/{}", AppDefine::FIELD_NAME(), user().getFarmFieldNum(), user().m_user.farmMax);
    struct Case {
        const char* cell;
        std::function<void()> tap;
        const char* line;
        std::string text;
    };
    // Crops and fields write their explanation on different lines of the plate. Only the start of
    // each line is compared, so whatever follows it is left unchecked.
    const Case cases[] = {
        {"growing", [&] { EXPECT_TRUE(panel.cropMenuUp(cell<Crop>(growing))); }, "explainObj2", "剩下"},
        {"plowed", [&] { panel.fieldMenuUp(cell<Field>(plowed)); }, "explainObj0", fields},
    };
    const float top = screenGeometry().screenSize().y / 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Closes what the previous case opened, so that the lines read below come from this case's
        // own tap.
        panel.close();
        c.tap();
        const auto text = [&](const char* name) {
            const Node* line = panel.node().FindDeep(name);
            // A missing line yields a text that matches no case, so the check fails with a
            // readable message instead of following a null pointer.
            return line ? line->get<GUI3DTextBase>()->text() : std::string("(none)");
        };
        EXPECT_TRUE(text(c.line).starts_with(c.text)) << text(c.line);
        EXPECT_TRUE(text("costObj").starts_with(AppDefine::AP_NAME() + " - ")) << text("costObj");
        const Node* plate = panel.node().FindDeep("explainBG");
        ASSERT_NE(plate, nullptr);
        EXPECT_FLOAT_EQ(plate->get<Widget>()->bounds().yMax(), top);
        EXPECT_NE(panel.node().FindDeep("baseBG"), nullptr);
    }
}

TEST_F(Batch, ARefusedCellIsNeitherMarkedNorCharged) {
    using enum FarmObjClass;
    struct Case {
        FarmObjClass kind;
        int action, fieldId, ap;
        const char* says;
    };
    // The AP is 50 where some other rule must refuse the cell, and 3 where the shortage itself
    // must. The wormy crop has 0 AP and still reports Crop#263, not the Crop#270 that the dry one
    // gives for a shortage, so that rule is checked before the AP. A null says means that no
    // message is looked for.
    const Case cases[] = {
        {CROP, Crop::WATERING, wormy, 0, "Crop#263"},   {CROP, Crop::WATERING, dry, 3, "Crop#270"},
        {CROP, Crop::WATERING, ripe, 50, nullptr},      {CROP, Crop::RID, dry, 50, "Crop#390"},
        {CROP, Crop::HARVST, dry, 50, nullptr},         {CROP, Crop::HARVST, withBirds, 50, "Crop#572"},
        {CROP, Crop::BIRD, ripe, 50, "Crop#503"},       {CROP, Crop::REMOVE, ripe, 50, nullptr},
        {CROP, Crop::GUARD, dry, 50, "Crop#837"},       {CROP, Crop::WATERING, flat, 50, nullptr},
        {FIELD, Field::PLANT, plowed, 50, "Field#145"}, {SOIL, Soil::PLOW, flat, 3, "Soil#205"},
    };
    enterFarm();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action << " on " << c.fieldId);
        tap(flat);
        begin(c.kind, c.action, -5);
        // Set once the batch is running and just before the tap, so the tap meets exactly this
        // amount, and finding it unchanged afterwards proves that nothing was charged.
        user().m_user.ap = c.ap;
        tap(c.fieldId);
        EXPECT_FALSE(batch().isAction(c.fieldId));
        EXPECT_EQ(ap(), c.ap);
        if (c.says) play(fmt::format("expect text {}", c.says));
        batch().OnActionCancel();
    }
}

// A cell may still show a crop that the player's records have lost; whatever reaches it says so and changes nothing.
TEST_F(Batch, ACropGoneFromTheRecordsIsToldAndLeftAlone) {
    enterFarm();
    const int fertilizer = heldItem(ItemCategoryEnum::CropAddGrowth);
    ASSERT_NE(fertilizer, -1);
    struct Case {
        const char* says;
        void (*reach)(Crop&);
    };
    // Each entry reaches the crop by a different route: a tap, a swipe, and the confirmation of an
    // item.
    const Case cases[] = {
        {"Crop#88", [](Crop& crop) { crop.OnTapped(); }},
        {"Crop#163", [](Crop& crop) { crop.OnSwiped(); }},
        {"Crop#1487", [](Crop& crop) { crop.OnItemYes(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // The batch waters although the choice is a fertilizer: OnItemYes needs an item chosen,
        // and the batch must still be watering afterwards, which shows that the refused item did
        // not switch its action.
        begin(FarmObjClass::CROP, Crop::WATERING, fertilizer);
        // The record is erased only after the batch has begun. Erased earlier, it would be missing
        // from what cancelling puts back, and the next case would start without its crop.
        std::erase_if(user().m_putCrop, [](const UserPutCrop& crop) { return crop.fieldId == dry; });
        const int before = ap();
        c.reach(cell<Crop>(dry));
        session().step();
        play(fmt::format("expect text {}", c.says));
        EXPECT_FALSE(batch().isAction(dry));
        EXPECT_EQ(ap(), before);
        EXPECT_TRUE(batch().is(FarmObjClass::CROP, Crop::WATERING));
        // Cancelling puts the records back as they were when the batch began.
        cancel();
        play("wait idle");
    }
}

TEST_F(Batch, LimitsHoldForFieldsAndForTheBatch) {
    enterFarm();
    tap(flat);
    // Leaves room for exactly one more field. The tap before this opened the batch, the next one
    // marks the cell, the repeat on the same cell adds nothing, and the neighbouring cell is the
    // one that exceeds the limit.
    user().m_user.farmMax = user().getFarmFieldNum() + 1;
    tap(flat);
    tap(flat);
    tap(flat + 1);
    play("expect text Soil#210");
    EXPECT_EQ(batch().actionCount, 1);
    cancel();

    // Now the batch's own limit is what stops the second cell: the first tap opens, the second
    // marks and uses up the single place, and the third is refused.
    AppDefine::tunables().FARM_ACTION_MAX = 1;
    tap(dry);
    tap(dry);
    tap(dry + 1);
    play("expect text Crop#282");
    EXPECT_EQ(batch().actionCount, 1);
}

TEST_F(Batch, CancelWaitsForTheEffectsAndThenPutsEverythingBack) {
    enterFarm();
    const int apBefore = ap();
    const int seeds = user().getHaveCrop(1).seedNum;
    // Plants crop 1, which takes 4 AP and one seed at the tap itself, before anything is sent.
    begin(FarmObjClass::FIELD, Field::PLANT, 1);
    tap(plowed);
    EXPECT_EQ(ap(), apBefore - 4);
    EXPECT_EQ(user().getHaveCrop(1).seedNum, seeds - 1);
    // The cells' regular update is paused for as long as the batch runs, and is expected back on
    // once it has been cancelled.
    EXPECT_FALSE(farm().cells.isActiveUpdateFlag);
    // Both come straight after the tap, while the planting effect still plays, so neither may
    // close the batch.
    batch().OnActionCancel();
    batch().OnActionEnd();
    EXPECT_TRUE(batch().running());

    cancel();
    // A cancelled batch leaves the server out of it: no planting command goes out and the farm is
    // not fetched again. Collider 009 is the plowed cell, which has to accept taps once more.
    play("wait idle\nexpect not sent farm.seed\nexpect not sent user.mypage2\nexpect tappable fieldCollider_009");
    EXPECT_EQ(ap(), apBefore);
    EXPECT_EQ(user().getHaveCrop(1).seedNum, seeds);
    EXPECT_FALSE(user().checkFieldCrop(plowed));
    EXPECT_FALSE(farm().cells[plowed].objImage);
    EXPECT_TRUE(farm().cells.isActiveUpdateFlag);
}

// While a finger holds the bar's end or cancel button the farm takes no touch, and it takes them again when the
// finger is lifted, also off the button, where the press does nothing; the buttons still act when tapped.
TEST_F(Batch, TheBarsButtonsHoldTheFarmsTouchWhilePressed) {
    enterFarm();
    play(fmt::format("tap cropCollider_{:03}", dry));
    ASSERT_TRUE(farm().infoBar->node().activeInTree());
    for (const char* button : {"InfomationBar/endBtn", "InfomationBar/cancelBtn"}) {
        ASSERT_TRUE(farm().isTouchEnabled()) << button;
        play(fmt::format("press {}", button));
        EXPECT_FALSE(farm().isTouchEnabled()) << button;
        // The finger is lifted at the centre of the design area, away from the button, so the
        // press must not count as a tap and the batch goes on running.
        drive::release(session(), screenGeometry().designRect().centre());
        EXPECT_TRUE(farm().isTouchEnabled()) << button;
        EXPECT_TRUE(batch().running()) << button;
    }
    play("wait seconds 3\ntap InfomationBar/cancelBtn\nwait idle");
    EXPECT_FALSE(batch().running());
    EXPECT_TRUE(farm().isTouchEnabled());
}

TEST_F(Batch, AnEmptyBatchSendsNothingAndEveryWayOutLetsTheCropsGrowOn) {
    enterFarm();
    // The three exits are ending with no cell marked, cancelling, and opening the item choice and
    // then going back from it. Each starts from a fresh tap, which only opens the batch and marks
    // nothing.
    const std::function<void()> waysOut[] = {[] { batch().OnActionEnd(); }, [] { batch().OnActionCancel(); },
                                             [] {
                                                 cell<Crop>(dry).OnItemBtn();
                                                 cell<Crop>(dry).OnBackBtn();
                                             }};
    for (const auto& leave : waysOut) {
        tap(dry);
        ASSERT_TRUE(batch().running());
        leave();
        play("wait idle\nexpect not sent farm.water");
        EXPECT_FALSE(batch().running());
        EXPECT_TRUE(farm().cells.isActiveUpdateFlag);
        EXPECT_TRUE(farm().isTouchEnabled());
    }
}

TEST_F(Batch, TreadingMarksTheLandEmptyAtOnceAndTakesTheFieldAwayOnTheNextFrame) {
    enterFarm();
    begin(FarmObjClass::FIELD, Field::TREAD);
    FarmCell& trodden = farm().cells[plowed];
    ASSERT_FALSE(trodden.trout->troutEmptyFlag());
    // Called directly instead of through tap, so that no frame passes before the next two checks.
    // They see the land already marked empty while the field's picture is still there, and only
    // the step after them removes it.
    trodden.collider->OnTapped();
    EXPECT_TRUE(trodden.trout->troutEmptyFlag());
    EXPECT_TRUE(trodden.fieldImage);
    session().step();
    EXPECT_FALSE(trodden.fieldImage);
    EXPECT_FALSE(trodden.collider->node().activeSelf());
}

TEST_F(Batch, ABulkRunSkipsWhatItCannotUseAndStopsWhenTheApRunsOut) {
    enterFarm();
    tap(dry);
    // Enough for two waterings and not for a third.
    user().m_user.ap = 9;
    // Returning true tells the run to stop and false lets it go on, whether the cell was used or
    // skipped. The ripe crop is skipped, the dry and the growing ones are watered, and cell 4 then
    // finds too little AP. That matches the command below, which names fields 0 and 3 only.
    const BulkStep later{.index = 1, .animation = false};
    EXPECT_FALSE(cell<Crop>(ripe).bulkAction(later));
    EXPECT_FALSE(cell<Crop>(dry).bulkAction(later));
    EXPECT_FALSE(cell<Crop>(growing).bulkAction(later));
    EXPECT_TRUE(cell<Crop>(dry + 1).bulkAction(later));
    play("wait frames 2\nexpect no text Crop#321");
    // The same shortage is put into words at index 0, while at index 1 it stops the run silently.
    EXPECT_TRUE(cell<Crop>(dry + 1).bulkAction({.index = 0}));
    play("expect text Crop#321");

    // Cells without an effect have finished by now.
    batch().OnActionEnd();
    play("expect sent farm.water farm=0 field=0,3");
}

TEST_F(Batch, EachActionReachesTheServerAsItsOwnCommand) {
    enterFarm();
    const int rankItem = heldItem(ItemCategoryEnum::FixRank);
    struct Case {
        FarmObjClass kind;
        int action, fieldId, choice;
        std::string sent;
    };
    const Case cases[] = {
        {FarmObjClass::FIELD, Field::TREAD, plowed, 0, "farm.restore_field farm=0 field=9"},
        {FarmObjClass::CROP, Crop::RID, wormy, 0, "farm.rid_worm farm=0 field=2"},
        {FarmObjClass::CROP, Crop::REMOVE, dry, 0, "farm.remove_crop farm=0 field=3"},
        {FarmObjClass::CROP, Crop::FIXRANK, growing, rankItem, fmt::format("farm.use_item field=0 item={}", rankItem)},
        {FarmObjClass::CROP, Crop::BIRD, withBirds, 0, "farm.repel_bird farm=0 field=13"},
    };
    // The fixture's begin passes on only the item's id, so the rank is set here for the FIXRANK
    // case.
    batch().itemFixRankVal = CropRankEnum::A;
    for (const Case& c : cases) {
        begin(c.kind, c.action, c.choice);
        tap(c.fieldId);
        confirm();
        play("expect sent " + c.sent + "\nwait idle\nexpect no node ErrorWnd");
    }
    // Read after the last command, so each change must also have outlasted the commands and the
    // waiting that followed it.
    EXPECT_TRUE(user().checkFieldState(plowed, FieldEnum::Flat));
    EXPECT_FALSE(user().checkCropWarm(wormy));
    EXPECT_FALSE(user().checkFieldCrop(dry));
    EXPECT_NE(user().getPutCropFieldId(growing).fixRank, CropRankEnum::Seed);
    EXPECT_EQ(farm().cropBirdInfoList.size(), 1u);
}

// What a success brings plays before the farm is fetched again; a reply that has nothing to read shows nothing.
TEST_F(Batch, EachReplyPlaysWhatItBringsBeforeTheReload) {
    enterFarm();
    const int rankItem = heldItem(ItemCategoryEnum::FixRank);
    using enum FarmObjClass;
    struct Case {
        FarmObjClass kind;
        int action, fieldId, choice;
        const char* api;
        const char* reply;
        const char* shows;
    };
    // The plowing reply carries two level-ups, which must show one after the other: the couple's
    // may not appear until the player's own and then StatusDivide have been closed. Watering shows
    // the friendship gained as +5. The item reply holds both kinds of gain, yet neither may be
    // shown.
    const Case cases[] = {
        {SOIL, Soil::PLOW, flat, 0, "farm.plow_field", R"({"levelup":{"level":16},"couple_levelup":{"level":3}})",
         "tap LevelUpShow/endBtn\nexpect no node CoupleLevelUpShow\ntap StatusDivide/endBtn\n"
         "tap CoupleLevelUpShow/endBtn"},
        {CROP, Crop::WATERING, dry, 0, "farm.water", R"({"friendship":5})", "wait text +5\nexpect no node LevelUpShow"},
        {CROP, Crop::FIXRANK, growing, rankItem, "farm.use_item", R"({"levelup":{"level":16},"friendship":5})",
         "expect no text +5"},
    };
    batch().itemFixRankVal = CropRankEnum::A;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.api);
        // The patch has to be in place before confirm sends the command whose reply it alters.
        play(fmt::format("server patch {} {}", c.api, c.reply));
        begin(c.kind, c.action, c.choice);
        tap(c.fieldId);
        confirm();
        // The order of the script is the check: what the reply brings is looked for and closed
        // first, and only then is the request that fetches the farm again awaited.
        play(fmt::format("expect sent {}\n{}\nwait sent user.mypage2\nwait idle", c.api, c.shows));
        play("expect no node LevelUpShow\nexpect no node CoupleLevelUpShow\nexpect tappable FarmUpGUI/shop");
    }
}

TEST_F(Batch, AVisitorMayOnlyHelp) {
    enterFarm();
    visit(FarmType::Friend, 42);
    for (const int fieldId : {flat, plowed, ripe}) {
        tap(fieldId);
        EXPECT_FALSE(batch().running()) << fieldId;
    }
    // A visitor's taps open no batch, so a harvest is forced open here to show that marking a cell
    // is refused as well.
    begin(FarmObjClass::CROP, Crop::HARVST);
    tap(ripe);
    EXPECT_EQ(batch().actionCount, 0);
}

TEST_F(Batch, AMisplacedDecorationIsExplainedAndUndone) {
    enterFarm();
    // Taken before the loop, so both rounds must bring the count back to the same number.
    const int held = user().getHaveObject(scarecrow).num;
    for (const auto& [reason, key] : {std::pair{3, "FarmServer#2002"}, {99, ""}}) {
        // The first tap opens the batch on the soil, OnObjectYes turns it into a decorating one,
        // and the second tap places the scarecrow, taking one from the local stock before the
        // server has answered.
        tap(flat);
        batch().selectObjectId = scarecrow;
        cell<Soil>(flat).OnObjectYes();
        tap(flat);
        EXPECT_EQ(user().getHaveObject(scarecrow).num, held - 1);
        // Doubled braces are how fmt writes a literal brace, so reason 3 produces {"set_error":3}.
        play(fmt::format("server refuse farm.set_object 6 {{\"set_error\":{}}}", reason));
        confirm();
        play("expect node ErrorWnd");
        if (*key) play(fmt::format("expect text {}", key));
        // A reason the client does not know shows no words.
        if (!*key) EXPECT_EQ(world().find("ErrorWnd")->FindDeep("explain")->get<GUI3DTextBase>()->text(), "");
        EXPECT_EQ(user().getHaveObject(scarecrow).num, held);
        EXPECT_FALSE(user().checkFieldObject(flat));
        play("tap ErrorWnd/btn\nexpect sent user.mypage2\nwait idle");
    }
}

// Choosing a decoration for bare soil, and each placement after it, says the first rule that fails and changes nothing.
// Each case breaks its own rule and every later one.
TEST_F(Batch, DecoratingSoilIsRefusedByTheFirstRuleThatFails) {
    enterFarm();
    const int inte = user().m_user.inte;
    struct Rule {
        const char* says;
        void (*breaks)();
    };
    // The order of both tables is the order in which the rules are checked. Moving an entry
    // changes which message is expected to win, since a case breaks its own rule and those listed
    // after it.
    const Rule choosing[] = {
        {"Soil#676", [] { batch().selectObjectId = -5; }},
        {"Soil#684", [] { user().setFarmFieldState(flat, FieldEnum::Flat, FieldEnum::Arable); }},
        {"Soil#692", [] { user().m_user.inte = -1; }},
        {"Soil#700", [] { user().m_putObject.push_back({.fieldId = flat, .objectId = scarecrow}); }},
    };
    const Rule placing[] = {
        {"Soil#273", [] { user().setFarmFieldState(flat + 1, FieldEnum::Flat, FieldEnum::Arable); }},
        {"Soil#287", [] { user().setSubObject(scarecrow, user().getHaveObject(scarecrow).num); }},
        {"Soil#294", [] { batch().farmObjectAction.errorFieldId = plowed; }},
        {"Soil#301", [] { batch().actionCount = AppDefine::tunables().FARM_ACTION_MAX; }},
    };
    // Runs one case. With chosen false the rules are broken before OnObjectYes, which must then
    // refuse and leave the batch on soil. With chosen true the decoration is accepted first, and
    // the refusal must come from the tap on the neighbouring cell.
    const auto refused = [&](std::span<const Rule> rules, std::size_t first, bool chosen) {
        SCOPED_TRACE(rules[first].says);
        tap(flat);
        batch().selectObjectId = scarecrow;
        if (chosen) cell<Soil>(flat).OnObjectYes();
        const int held = user().getHaveObject(scarecrow).num;
        // Broken from the last, so that a decoration not held is still chosen when the later rules are broken.
        for (std::size_t i = rules.size(); i-- > first;) rules[i].breaks();
        if (chosen) {
            tap(flat + 1);
            // Rule 1 of the placing table uses up the whole stock and is broken when first is 0 or
            // 1, hence the 0. For 2 and 3 the stock was left alone, so a refused placement must
            // not have taken any.
            EXPECT_EQ(user().getHaveObject(scarecrow).num, first <= 1 ? 0 : held);
        } else {
            cell<Soil>(flat).OnObjectYes();
        }
        play(fmt::format("expect text {}", rules[first].says));
        EXPECT_EQ(batch().inActionClass, chosen ? FarmObjClass::OBJECT : FarmObjClass::SOIL);
        EXPECT_FALSE(user().checkFieldObject(flat + 1));
        // The error field and inte are reset explicitly, so that the next case breaks only the
        // rules it means to.
        batch().farmObjectAction.clearError();
        batch().OnActionCancel();
        user().m_user.inte = inte;
        play("wait idle");
    };
    for (std::size_t i = 0; i < std::size(choosing); ++i) refused(choosing, i, false);
    for (std::size_t i = 0; i < std::size(placing); ++i) refused(placing, i, true);
}
// Stands outside the fixture, so it reaches the farm through MainFarmBase and looks it up afresh
// at each call.
FarmCell& shownCell(int fieldId) {
    return Handle<MainFarmBase>(MainFarmBase::current())->cells[fieldId];
}

// Gives an empty name when the cell has no picture, which lets a check for a vanished crop be a
// plain comparison.
std::string pictureOn(int fieldId) {
    const auto& image = shownCell(fieldId).objImage;
    return image ? image->name() : std::string();
}

std::string iconOn(int fieldId) {
    const auto& icon = shownCell(fieldId).actionIcon;
    return icon ? icon->name() : std::string();
}

// What each crop action leaves on its cell once its effect has ended, before the farm is fetched again.
TEST_F(Batch, EachCropActionLeavesItsMarkWhenItsEffectEnds) {
    enterFarm();
    using enum ItemCategoryEnum;
    struct Case {
        int action, fieldId;
        ItemCategoryEnum item;
        void (*check)(int fieldId);
        int repeatRem = 0;
    };
    // The ripe crop is harvested twice. With 2 repeats left it stays, set back to 0.6 of its full
    // growth, so 60 when the maximum is 100, and shows a picture ending in _2. With none left it
    // disappears and the bare field shows. Five cases share the growing crop, the first of them
    // removing it, which works only because each case is cancelled before the next.
    const Case cases[] = {
        {Crop::WATERING, dry, None,
         [](int id) { EXPECT_EQ(user().getPutCropFieldId(id).water, AppDefine::tunables().FILED_WATER_RECOVERY); }},
        {Crop::RID, wormy, None, [](int id) { EXPECT_FALSE(user().checkCropWarm(id)); }},
        {Crop::BIRD, withBirds, None,
         [](int id) { EXPECT_EQ(user().getPutCropFieldId(id).birdStatus, BirdStateEnum::None); }},
        {Crop::HARVST, ripe, None,
         [](int id) {
             const UserPutCrop crop = user().getPutCropFieldId(id);
             EXPECT_FLOAT_EQ(crop.growth, 0.6f * crop.maxGrowth);
             EXPECT_THAT(pictureOn(id), testing::EndsWith("_2"));
         },
         2},
        {Crop::HARVST, ripe, None,
         [](int id) {
             EXPECT_EQ(pictureOn(id), "");
             EXPECT_EQ(shownCell(id).fieldImage->name(), "field");
         }},
        {Crop::REMOVE, growing, None, [](int id) { EXPECT_EQ(pictureOn(id), ""); }},
        {Crop::FERTILIZER, growing, CropAddGrowth, [](int id) { EXPECT_EQ(iconOn(id), "manure_icon"); }},
        {Crop::GUARD, growing, CropGuard, [](int id) { EXPECT_EQ(iconOn(id), "guard_icon"); }},
        {Crop::FIXRANK, growing, FixRank, [](int id) { EXPECT_EQ(iconOn(id), "manure1_icon"); }},
        {Crop::GROWWORM, growing, GrowWorm, [](int id) { EXPECT_EQ(iconOn(id), "manure_icon"); }},
    };
    batch().itemFixRankVal = CropRankEnum::S;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "action " << c.action);
        // Actions without an item pass 0, so the assertion below can fail only when a needed item
        // is not held.
        const int choice = c.item == None ? 0 : heldItem(c.item);
        ASSERT_NE(choice, -1);
        // Written for every case and not just the repeating one, so the 2 of the first harvest
        // cannot carry over into the second.
        if (UserPutCrop* crop = user().findPutCrop(c.fieldId)) crop->repeatRem = c.repeatRem;
        begin(FarmObjClass::CROP, c.action, choice);
        tap(c.fieldId);
        ASSERT_TRUE(batch().isAction(c.fieldId));
        play("wait seconds 3");
        // A cell that has been worked on takes no more touches while the batch is still open.
        EXPECT_FALSE(farm().cells[c.fieldId].collider->node().activeSelf());
        c.check(c.fieldId);
        batch().OnActionCancel();
        play("wait idle");
    }
}

} // namespace
} // namespace grelo
