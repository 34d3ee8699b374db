#include "engine/gfx/pictures.h"
#include "engine/scene/world.h"
#include "game/core/screen_geometry.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/home/warehouse/my_home_warehouse.h"
#include "game/home/warehouse/warehouse_layout.h"
#include "game/ui/widgets/texture_widget.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class WarehouseLesson : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
        // The gacha lesson's last step, which ends in the gift box with what the draw gave.
        AppGameData& game = AppFunc::getGameData();
        game.m_tutorialKindId = TutorialQuestKind::Gacha;
        game.m_tutorialGacha = TutorialGacha::Finish;
        play(R"(server patch present.list {"list":[{"idx":90,"item_kind":2,"item_id":101,"item_num":1,"text":""}]}
tap menuBtn
tap MENU/giftBtn
wait scene myHome
wait idle
expect node myHomeWarehouse/tutoCursor)");
    }
};

// Both filters point at their OK; the gift filter hides the gift box's own arrow, and Cancel brings it back.
TEST_F(WarehouseLesson, TheFiltersPointAtTheirOkAndCancelGivesTheArrowBack) {
    play(R"(tap filGiftBtn
wait node myHomeWarehouseGiftFilter/noBtn
expect node myHomeWarehouseGiftFilter/tutorialCursor
expect no node myHomeWarehouse/tutoCursor
tap myHomeWarehouseGiftFilter/noBtn
wait idle
expect node myHomeWarehouse/tutoCursor
tap tab2
wait sent user.get_item id=4
wait idle
tap filAvatarBtn
wait node myHomeWarehouseAvatarFilter/noBtn
expect node myHomeWarehouseAvatarFilter/tutorialCursor)");
}

// The buttons on the right stand touching each other and the screen's edges: on every tab and in both choosing modes,
// none may cover another or leave the screen.
class WarehouseLayout : public GameTest {};

TEST_F(WarehouseLayout, TheRightHandButtonsStayApartAndOnTheScreenInEveryMode) {
    launch();
    play(
        "player farmer\ninclude common/start.steps\nwait idle\ntap menuBtn\ntap MENU/giftBtn\nwait scene myHome\n"
        "wait idle");
    const Rect screen = screenGeometry().designRect();
    const auto expectApart = [&](const std::string& where) {
        Node& warehouse = *world().find("myHomeWarehouse");
        std::vector<std::pair<std::string, Rect>> shown;
        for (const char* name :
             {"farmBtn", "marriageBtn", "capacityBg", "chargeShopBtn", "noChargeShopBtn", "longBundleBtn", "bundleBtn",
              "chooseBtn", "chooseBackBtn", "chooseDecideBtn", "warehouseAddBtn", "clothesBtn", "saleBtn", "backBtn",
              "dependBtn", "explainPresent", "explainChooseBG", "explainSaleBG"}) {
            const Node* node = warehouse.FindDeep(name, Node::IncludeInactive);
            ASSERT_NE(node, nullptr) << name;
            // Touching edges are meant; a sliver of rounding is not an overlap.
            const Rect box = node->get<Widget>()->bounds();
            if (node->activeInTree())
                shown.emplace_back(name, Rect{box.x + 0.5f, box.y + 0.5f, box.width - 1, box.height - 1});
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, box] = shown[i];
            EXPECT_TRUE(screen.contains(box.min()) && screen.contains(box.max())) << where << ": " << name;
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(box.overlaps(shown[j].second)) << where << ": " << name << " and " << shown[j].first;
            }
        }
    };
    const std::pair<const char*, const char*> steps[] = {
        {"the crops", ""},
        {"the avatar items", "tap tab2\nwait sent user.get_item id=4\nwait idle"},
        {"choosing for sale", "tap tab1\nwait sent user.get_item id=2\nwait idle\ntap saleBtn\nwait idle"},
        {"the gift box", "tap backBtn\nwait idle\ntap tab4\nwait sent present.list gift=1\nwait idle"},
        {"choosing presents", "tap chooseBtn\nwait idle"},
        {"the valuables", "tap chooseBackBtn\nwait idle\ntap tab5\nwait sent saved_item.list\nwait idle"},
    };
    for (const auto& [where, lines] : steps) {
        play(lines);
        expectApart(where);
    }
}

// The top tabs stand in a row from their corner, each a seventh of the pane as wide as it was when the screen was
// last laid out, and the current one shows its first face.
TEST_F(WarehouseLayout, TheTopTabsShareThePanesWidthAndTheCurrentOneShowsItsFirstFace) {
    launch();
    play(
        "player farmer\ninclude common/start.steps\nwait idle\ntap menuBtn\ntap MENU/giftBtn\nwait scene myHome\n"
        "wait idle");
    const Rect screen = screenGeometry().designRect();
    const auto expectRow = [&](float paneWidth, const char* current, const std::string& where) {
        SCOPED_TRACE(where);
        Node& warehouse = *world().find("myHomeWarehouse");
        const float width = paneWidth * screen.width / 7;
        int slot = 0;
        for (const warehouse_layout::TopTab& each : warehouse_layout::topTabs) {
            const std::string name = "tab" + std::to_string(static_cast<int>(each.kind));
            const Node* node = warehouse.FindDeep(name);
            ASSERT_NE(node, nullptr) << name;
            const auto& tab = *node->get<GUI3DTextureBase>();
            const Rect box = tab.bounds();
            EXPECT_NEAR(box.width, width, 0.01f) << name;
            EXPECT_NEAR(box.x, screen.x + 0.0316f * screen.width + static_cast<float>(slot) * width, 0.01f) << name;
            EXPECT_NEAR(box.y, screen.y + 0.8875f * screen.height, 0.01f) << name;
            const std::string face = std::string(each.picture) + (name == current ? "_0" : "_1");
            EXPECT_TRUE(tab.sprite().picture == pictures().get(face)) << name << " should show " << face;
            ++slot;
        }
    };
    expectRow(warehouse_layout::fullPaneWidth, "tab4", "the gift box, opened first");
    play("tap tab2\nwait sent user.get_item id=4\nwait idle");
    expectRow(warehouse_layout::fullPaneWidth, "tab2", "the avatar items, chosen in the same opening");
    auto& warehouse = *world().find("myHomeWarehouse")->get<myHomeWarehouse>();
    warehouse.setActive(false);
    warehouse.showTab(WarehouseKind::Crop);
    play("wait idle");
    expectRow(warehouse_layout::itemPaneWidth, "tab0", "the crops, opened again after the avatar items");
}

} // namespace
} // namespace grelo
