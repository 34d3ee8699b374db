#include <gmock/gmock.h>

#include "drive/inspect.h"
#include "engine/scene/world.h"
#include "game/core/screen_geometry.h"
#include "game/couple/interior/interior_gui.h"
#include "game/couple/interior/interior_item_select.h"
#include "game/couple/interior/interior_manager.h"
#include "game/couple/interior/room_edit.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using enum InteriorCategory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Floor items 1 to 8 are as wide as their id, 9 is a frame, 10 a couple's cake and 11 a single's lamp.
class InteriorRoomTest : public GameTest {
protected:
    void SetUp() override {
        launchEmpty();
        auto& masters = AppFunc::getGameData().m_appInterior;
        masters.clear();
        for (int id = 1; id <= 11; ++id) {
            AppInterior& master = masters.emplace_back();
            master.id = id;
            master.name = "item" + std::to_string(id);
            master.category = id <= 8 ? Floor : id == 9 ? Frame : id == 10 ? Floor : Ceiling;
            master.sizeX = id <= 8 ? id : 1;
            master.usableScene = id == 10 ? 2 : id == 11 ? 1 : 0;
        }
        AppFunc::player().id = 7;
    }

    static RoomEdit roomWith(std::initializer_list<std::pair<int, int>> itemsAndSlots) {
        RoomEdit edit;
        for (const auto& [item, slot] : itemsAndSlots) setPutInstallInterior(item, slot, edit.m_editPutInteriorList);
        return edit;
    }
};

TEST_F(InteriorRoomTest, ANewItemGoesToTheMiddleFirstAndThenOutwards) {
    const struct {
        std::initializer_list<std::pair<int, int>> room;
        int item;
        int start;
    } cases[] = {
        {{}, 1, 3},
        {{}, 2, 3},
        {{}, 8, 0},
        {{{1, 0}, {1, 1}}, 1, 3},
        {{{4, 0}}, 1, 4},
        {{{2, 3}}, 1, 2},
        {{{3, 2}}, 2, 5},
        // A full row: over what stands there, where the item still ends inside the row.
        {{{8, 0}}, 1, 3},
        {{{8, 0}}, 7, 1},
        // A frame replaces the one there.
        {{{9, 0}}, 9, 0},
    };
    for (const auto& each : cases) {
        const RoomEdit edit = roomWith(each.room);
        EXPECT_EQ(edit.firstStart(each.item, AppFunc::getGameData().getInteriorData(each.item).category), each.start)
            << "item " << each.item;
    }
    EXPECT_THAT(roomWith({{3, 2}}).fittingStarts(2, Floor), ElementsAre(0, 5, 6));
    EXPECT_THAT(roomWith({}).fittingStarts(8, Floor), ElementsAre(0));
    EXPECT_THAT(roomWith({{1, 7}}).fittingStarts(8, Floor), IsEmpty());
}

TEST_F(InteriorRoomTest, AMovingItemMayGoBackOntoItsOwnSlots) {
    RoomEdit edit = roomWith({{2, 3}, {1, 5}});
    edit.setEditInteriorData(2, 4, Floor);
    edit.m_baseSelectItemId = 2;
    edit.m_baseSelectFieldId = 3;
    EXPECT_THAT(edit.fittingStartsWhileMoving(2, Floor), ElementsAre(0, 1, 2, 3, 6));
    EXPECT_EQ(edit.m_editPutInteriorList.size(), 2u);
}

TEST_F(InteriorRoomTest, ASaveSendsWhatTheEditLostByKeyAndWhatItGainedBySlot) {
    const PlacedInteriors stored{{.fieldId = 0, .interiorId = 9, .ownerId = 7, .key = "a"},
                                 {.fieldId = 3, .interiorId = 1, .ownerId = 7, .key = "b\"c"},
                                 {.fieldId = 5, .interiorId = 1, .ownerId = 7, .key = "d"}};
    // The same placements in another order, whoever placed them, are no change.
    PlacedInteriors edited{stored[2], stored[0], stored[1]};
    edited[0].ownerId = 8;
    edited[1].key.clear();
    EXPECT_TRUE(calcPutInteriorChangeBaseEdit(stored, edited).empty());

    // One of two equal items moved: one removal by its key, one addition at the new slot.
    edited[2].fieldId = 4;
    edited.push_back({.fieldId = 0, .interiorId = 11});
    const RoomChange change = calcPutInteriorChangeBaseEdit(stored, edited);
    EXPECT_EQ(change.removeField(), R"([["b\"c"]])");
    EXPECT_EQ(change.addField(), "[[4,1],[0,11]]");
    EXPECT_EQ(RoomChange{}.removeField(), "");
}

TEST_F(InteriorRoomTest, ThePickerListsPlacedItemsFirstAndOnlyWhatTheRoomAllows) {
    for (const InteriorScene room : {InteriorScene::BBSReply, InteriorScene::LivingChat}) {
        Node& host = world().scene().addChild("host");
        InteriorManager& view = InteriorManager::Instantiate(host, room);
        view.edit.m_editPutInteriorList = {{.fieldId = 5, .interiorId = 1}, {.fieldId = 2, .interiorId = 2}};
        UserHaveInterior older, newer, cake;
        older.interiorId = 3, older.num = 5, older.sortUnixTimeCnt = 10;
        newer.interiorId = 4, newer.num = 5, newer.sortUnixTimeCnt = 20;
        cake.interiorId = 10, cake.num = 3;
        UserHaveInterior none;
        none.interiorId = 5, none.num = 0;
        view.edit.m_editHaveInteriorList = {older, cake, newer, none};
        const auto ids = [](const std::vector<UserHaveInteriorEx>& list) {
            std::vector<int> out;
            for (const auto& entry : list) out.push_back(entry.interiorId);
            return out;
        };
        const auto byCount = InteriorItemSelect::gather(view, Floor, 7, "");
        if (room == InteriorScene::LivingChat) {
            EXPECT_THAT(ids(byCount), ElementsAre(2, 1, 4, 3, 10));
        } else {
            EXPECT_THAT(ids(byCount), ElementsAre(2, 1, 4, 3));
        }
        EXPECT_THAT(ids(InteriorItemSelect::gather(view, Floor, 1, "ITEM4")), ElementsAre(4));
        // The edit copy is left in slot order, which a save's additions follow.
        EXPECT_EQ(view.edit.m_editPutInteriorList.front().fieldId, 2);
        host.destroy();
    }
}

} // namespace
} // namespace grelo

namespace grelo {
namespace {

class InteriorSceneTest : public GameTest {
protected:
    void SetUp() override { launch(); }
};

// The main bar waits for the room: an edit begun on a half-loaded room would start from stale copies, and the end of
// the load would have emptied them, so that the next save removed every placement.
TEST_F(InteriorSceneTest, MakeoverWaitsForTheRoomAndAReloadKeepsTheEdit) {
    play(R"(player farmer
            include common/farm.steps
            forget sent
            scene Interior
            wait scene Interior
            wait sent interior.get_status)");
    Node* base = world().scene().child("Base");
    ASSERT_NE(base, nullptr);
    InteriorManager& room = *base->child("GUI")->child("InteriorManager")->get<InteriorManager>();
    const auto makeover = [&] {
        Node* bar = room.node().child("InteriorGUI")->child("GUI")->child("mainGUI");
        bar->child("makeoverBtn")->get<GUI3DTextureBase>()->OnMouseUpAsButton();
    };
    makeover();
    EXPECT_FALSE(room.gui().isEditing());
    EXPECT_TRUE(room.edit.m_editPutInteriorList.empty());

    play("wait idle");
    ASSERT_TRUE(room.isReady());
    makeover();
    ASSERT_TRUE(room.gui().isEditing());
    const std::size_t placed = room.edit.m_editPutInteriorList.size();
    ASSERT_GT(placed, 0u);
    room.setInteriorUpdate();
    play("wait sent user.get_item\nwait idle");
    EXPECT_TRUE(room.gui().isEditing());
    EXPECT_EQ(room.edit.m_editPutInteriorList.size(), placed);
    EXPECT_TRUE(
        calcPutInteriorChangeBaseEdit(AppFunc::getUserData().m_putInterior, room.edit.m_editPutInteriorList).empty());
}

// A reload asked for while the held items are on the wire lets their reply be handled: a success loads the room once
// more, and a refusal shows its error and stops the room, which then asks nothing more, whatever the host asks.
TEST_F(InteriorSceneTest, AReloadHearsOutTheReplyOnTheWire) {
    play(R"(player farmer
            include common/farm.steps)");
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "answered");
        play(R"(scene Interior
                wait scene Interior
                wait sent interior.get_status)");
        if (refused) play("server refuse user.get_item 1");
        play("forget sent\nwait sent user.get_item");
        InteriorManager& room =
            *world().scene().child("Base")->child("GUI")->child("InteriorManager")->get<InteriorManager>();
        room.setInteriorUpdate();
        if (!refused) {
            play(R"(wait sent interior.get_status
                    wait sent user.get_item
                    wait idle
                    expect no text InteriorServer#111)");
            EXPECT_TRUE(room.isReady());
            continue;
        }
        play(R"(wait text InteriorServer#111
                wait idle
                expect not sent interior.get_status
                expect not sent user.get_item)");
        EXPECT_FALSE(room.isReady());
        room.setInteriorUpdate();
        play(R"(wait idle
                expect not sent interior.get_status)");
        play("tap ErrorWnd/btn\nwait idle");
    }
}

// The selection frame is its category's share of the room, a row's slot as many times as the item is wide, its left
// edge on the item's start; a release snaps that edge to the slot it covers by half or more. Editing a row darkens the
// band across from it, and a frame or pattern darkens nothing.
TEST_F(InteriorSceneTest, TheSelectionFrameCoversTheItemsSlotsAndSnapsByHalfASlot) {
    play(R"(player farmer
            include common/farm.steps
            scene Interior
            wait scene Interior
            wait idle)");
    InteriorManager& room =
        *world().scene().child("Base")->child("GUI")->child("InteriorManager")->get<InteriorManager>();
    ASSERT_TRUE(room.isReady());
    const auto itemOf = [](InteriorCategory kind, int width) {
        for (const AppInterior& master : AppFunc::getGameData().m_appInterior) {
            if (master.category == kind && master.sizeX == width) return master.id;
        }
        return -1;
    };
    const Rect box = room.roomRect();
    const float slot = box.width / 8;
    const struct {
        InteriorCategory kind;
        int width;
        Rect frame;
        const char* darkened;
    } cases[] = {
        {Ceiling, 2, {box.x + 5 * slot, box.y, 2 * slot, box.height}, "CurtainDefault3DFloor"},
        {Floor, 3, {box.x + 5 * slot, box.y, 3 * slot, box.height}, "CurtainDefault3DWall"},
        {FloorPattern, 1, {box.x, box.y, box.width, 0.225f * box.height}, nullptr},
        {WallPattern, 1, {box.x, box.yMax() - 0.775f * box.height, box.width, 0.775f * box.height}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const int item = itemOf(c.kind, c.width);
        ASSERT_GE(item, 0);
        const int start = InteriorRoom::isRow(c.kind) ? 5 : 0;
        room.edit.setEditInteriorData(item, start, c.kind);
        room.setSelectInteriorView(start, room.edit.m_editPutInterior, false);
        room.setEditSelectFrame(c.kind, item);
        const Rect area = room.editArea();
        EXPECT_NEAR(area.x, c.frame.x, 0.01f);
        EXPECT_NEAR(area.y, c.frame.y, 0.01f);
        EXPECT_NEAR(area.width, c.frame.width, 0.01f);
        EXPECT_NEAR(area.height, c.frame.height, 0.01f);

        room.setCurtain(c.kind, true);
        for (const char* band : {"CurtainDefault3DWall", "CurtainDefault3DFloor"}) {
            const bool dark = c.darkened && std::string_view(band) == c.darkened;
            EXPECT_EQ(drive::findNodes(band).empty(), !dark) << band;
        }
        room.setCurtain(c.kind, false);

        if (!InteriorRoom::isRow(c.kind)) continue;
        for (const auto& [past, snapped] : {std::pair{2.45f, 2}, {2.55f, 3}}) {
            room.transEditInterior(box.x + past * slot + area.width / 2);
            room.calcEditMoveEndFieldId();
            EXPECT_EQ(room.edit.m_selectFieldId, snapped) << past;
            EXPECT_NEAR(room.editArea().x, box.x + static_cast<float>(snapped) * slot, 0.01f) << past;
        }
        room.clearEditObjectData();
    }
}

// A long press shows the item on the dimmed screen itself, with no window of its own: the name high above the centre,
// the picture below it, and nothing of the picker reachable until a tap closes it. The hold chooses nothing.
TEST_F(InteriorSceneTest, ALongPressShowsTheItemOverTheDimmedPicker) {
    play(R"(player farmer
            include common/farm.steps
            scene Interior
            wait scene Interior
            wait idle
            tap makeoverBtn
            tap itemBtn
            wait node InteriorItemSelect/endBtn
            wait idle
            tap tab_tab_099
            wait idle
            hold cell_0 30
            wait node detailItemName
            wait idle)");
    const auto areaOf = [](const char* path) {
        const std::vector<Node*> nodes = drive::findNodes(path);
        return nodes.size() == 1 ? drive::touchAreaOf(*nodes.front()) : std::nullopt;
    };
    const std::optional<Rect> name = areaOf("detail/detailItemFrame");
    const std::optional<Rect> picture = areaOf("detail/detailBase/detailImg");
    ASSERT_TRUE(name && picture);
    const Vec2 screen = screenGeometry().screenSize();
    const Vec2 plate = GUI3DTextureBase::facesOf("parts_178").front().size();
    const Vec2 cell = GUI3DTextureBase::facesOf("item_s").front().size();
    EXPECT_NEAR(name->centre().x, screen.x / 2, 0.5f);
    EXPECT_NEAR(name->centre().y, screen.y / 2 + 1.15f * screen.y / 3.25f, 0.5f);
    EXPECT_NEAR(name->width, 0.9f * plate.x, 0.5f);
    EXPECT_NEAR(name->height, plate.y, 0.5f);
    EXPECT_NEAR(picture->centre().x, screen.x / 2, 0.5f);
    EXPECT_NEAR(picture->centre().y, screen.y / 2 - 1.25f * plate.y, 0.5f);
    EXPECT_NEAR(picture->width, 2.5f * cell.x, 0.5f);

    for (const char* covered : {"tab_tab_097", "InteriorItemSelect/endBtn", "cell_1"}) {
        EXPECT_FALSE(drive::aimAt(drive::findNodes(covered)).point) << covered;
    }
    InteriorManager& room =
        *world().scene().child("Base")->child("GUI")->child("InteriorManager")->get<InteriorManager>();
    EXPECT_EQ(room.edit.m_selectItemId, -1);

    play(R"(tap detailTouchObj
            wait no node detailItemName)");
    EXPECT_TRUE(drive::findNodes("detailBase").empty());
    EXPECT_FALSE(drive::findNodes("InteriorItemSelect/endBtn").empty());
    EXPECT_EQ(room.edit.m_selectItemId, -1);
}

} // namespace
} // namespace grelo
