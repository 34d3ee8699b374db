#include <gmock/gmock.h>

#include "drive/inspect.h"
#include "engine/base/fault.h"
#include "engine/scene/world.h"
#include "game/core/anim_control.h"
#include "game/core/define_names.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/texture_widget.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using GachaPanelTest = GameTest;

/// Edges that touch, or all but touch, do not overlap.
bool apart(const Rect& a, const Rect& b) {
    const Rect both = a.intersection(b);
    return both.width < 0.5f || both.height < 0.5f;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

// On every gacha the buttons, badges, prices and arrow along the picture's foot keep clear of one another, and every
// price text, the step cycle's ends included, stays inside its box.
TEST_F(GachaPanelTest, TheFootOfThePictureKeepsItsPartsApart) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap menuBtn\ntap MENU/gachaBtn\nwait scene Gacha\nwait idle");
    const char* steps[] = {"", "tap gachaTab3\nwait idle", "tap TabClassic\nwait idle", "tap gachaTab5\nwait idle"};
    for (const char* step : steps) {
        play(step);
        Node* panel = world().find("Detail");
        ASSERT_NE(panel, nullptr);
        std::vector<std::pair<std::string, Rect>> parts;
        for (const char* name :
             {"btn_look", "btn_share", "gachaTicketBG", "gachaAllTicketBG", "gachaNumBG", "gachaBigHitArrow"}) {
            const Node* node = panel->FindDeep(name);
            if (node && node->activeInTree()) parts.emplace_back(name, node->get<Widget>()->bounds());
        }
        // An outfit's back and front pieces stand with the figure once they have arrived; the first wears a back.
        if (Node* figure = panel->FindDeep("topListAvatar")) {
            for (const char* holder : {"avaBG", "avaFT"}) {
                const auto& piece = *figure->FindDeep(holder)->get<AnimControl>();
                if (piece.GetAnimationCount() > 0) EXPECT_TRUE(piece.show() && piece.isPlaying()) << holder << step;
            }
            if (*step == '\0') EXPECT_GT(figure->FindDeep("avaBG")->get<AnimControl>()->GetAnimationCount(), 0);
        }
        for (std::size_t a = 0; a < parts.size(); ++a) {
            for (std::size_t b = a + 1; b < parts.size(); ++b) {
                EXPECT_TRUE(apart(parts[a].second, parts[b].second))
                    << parts[a].first << " and " << parts[b].first << " after \"" << step << "\"";
            }
        }

        Node* box = panel->FindDeep("gachaNumBG");
        Node* prices = panel->FindDeep("gachaNumText");
        ASSERT_TRUE(box && prices) << step;
        auto& text = *prices->get<GUI3DTextBase>();
        EXPECT_TRUE(inside(text.bounds(), box->get<Widget>()->bounds())) << step;
        for (const char* end : {"GachaMain#2136", "GachaMain#2145"}) {
            text.ChangeText(T::_(end));
            EXPECT_TRUE(inside(text.bounds(), box->get<Widget>()->bounds())) << end;
        }
        // A step for hundreds of coins before the cycle's last, as long as a step line gets.
        text.ChangeText(T::_("GachaMain#2109", "10次", "300", AppDefine::GOLD_UNIT()) + "\n" +
                        T::_("GachaMain#2127", "10次", "2,700", AppDefine::GOLD_UNIT()));
        EXPECT_TRUE(inside(text.bounds(), box->get<Widget>()->bounds()))
            << "the longest step line: " << text.bounds().width << " in " << box->get<Widget>()->bounds().width;
    }
}

// The room always has its frame, patterns and eight places a row; a sample's entries go to theirs by slot, and the
// entries of other samples or outside a row go nowhere.
TEST_F(GachaPanelTest, TheSampleRoomFillsItsPlacesBySlot) {
    launch();
    play(R"(player farmer
            include common/farm.steps
            server patch gacha.get_gacha {"interior_samples":[{"id":1,"x":0,"item_id":4},{"id":1,"x":7,"item_id":5},{"id":1,"x":3,"item_id":21},{"id":2,"x":2,"item_id":9},{"id":1,"x":8,"item_id":12},{"id":1,"x":5,"item_id":28}]}
            tap menuBtn
            tap MENU/gachaBtn
            wait scene Gacha
            wait idle
            tap TabClassic
            wait node gachaTab5
            tap gachaTab5
            wait node SampleRoom
            wait idle)");
    Node* room = world().find("SampleRoom");
    ASSERT_NE(room, nullptr);
    const auto holder = [room](const std::string& name) -> const AnimControl& {
        const Node* node = room->FindDeep(name);
        if (!node) throw Fault("no place " + name);
        return *node->get<AnimControl>();
    };
    std::vector<std::string> filled;
    std::vector<std::string> places = {"frameObj", "wallPatternObj", "floorPatternObj"};
    for (const char* row : {"ceilingObjs_", "floorObjs_", "wallObjs_"}) {
        for (int j = 0; j < 8; ++j) places.push_back(row + std::to_string(j));
    }
    for (const std::string& name : places) {
        if (holder(name).GetAnimationCount() > 0) filled.push_back(name);
    }
    EXPECT_THAT(filled, testing::ElementsAre("wallPatternObj", "ceilingObjs_0", "ceilingObjs_7", "wallObjs_3"));
    EXPECT_THAT(holder("ceilingObjs_0").animName(), testing::HasSubstr("interior_0000004"));

    // Slot 0 four slot widths left of the middle, slot 7 three to the right; outer slots and the ceiling nearer.
    const Node& backdrop = *room->FindDeep("room");
    const float slot = backdrop.get<Widget>()->size().x / 8;
    const auto offset = [&](const std::string& name) { return holder(name).node().position - backdrop.position; };
    EXPECT_NEAR(offset("ceilingObjs_0").x, -4 * slot, 0.01f);
    EXPECT_NEAR(offset("ceilingObjs_7").x, 3 * slot, 0.01f);
    EXPECT_NEAR(offset("wallObjs_3").z, -0.01f * 0.76f, 1e-5f);
    EXPECT_LT(offset("ceilingObjs_0").z, offset("ceilingObjs_3").z);
    EXPECT_LT(offset("ceilingObjs_3").z, offset("floorObjs_3").z);
    EXPECT_LT(offset("floorObjs_3").z, offset("wallObjs_0").z);
}

// The enlarged item is one pop-up opened from two screens, and each has its own place for the name plate: high over
// the prize window's title above a prize, just over the pictures above a winner of the list.
TEST_F(GachaPanelTest, TheEnlargedItemsNamePlateStandsWhereItsScreenPutsIt) {
    launch();
    play("player farmer\ninclude common/farm.steps\ntap menuBtn\ntap MENU/gachaBtn\nwait scene Gacha\nwait idle");
    const Vec2 screen = screenGeometry().screenSize();
    const Vec2 plate = GUI3DTextureBase::facesOf("parts_178").front().size();
    const struct {
        const char* open;
        const char* close;
        float rise;
    } cases[] = {
        {"tap btn_look\nwait node GachaPrize/rateBtn\nwait idle\ntap GachaPrize/listBase0",
         "tap GachaItemDetail/detailImg0\nwait no node GachaItemDetail/detailImg0\ntap GachaPrize/endBtn\n"
         "wait no node GachaPrize/endBtn",
         1 / 2.65f},
        {"drag GachaMain/Detail by 0 -250\nwait idle\ntap gachaLog0/item_s",
         "tap GachaItemDetail/detailImg0\nwait no node GachaItemDetail/detailImg0", 1.05f / 4.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        play(std::string(c.open) + "\nwait node GachaItemDetail/detailImg0\nwait idle");
        const std::vector<Node*> frames = drive::findNodes("GachaItemDetail/detailItemFrame");
        ASSERT_EQ(frames.size(), 1u);
        const std::optional<Rect> name = drive::touchAreaOf(*frames.front());
        ASSERT_TRUE(name);
        EXPECT_NEAR(name->centre().x, screen.x / 2, 0.5f);
        EXPECT_NEAR(name->centre().y, screen.y / 2 + c.rise * screen.y, 0.5f);
        EXPECT_NEAR(name->width, 0.9f * plate.x, 0.5f);
        play(c.close);
    }
}

} // namespace
} // namespace grelo
