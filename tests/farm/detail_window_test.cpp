#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "farm/farm_screen.h"
#include "game/core/screen_geometry.h"
#include "game/farm/actions/detail_window.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {
namespace {

using DetailWindowTest = FarmScreenTest;

// Whatever the opener writes into it, the name, picture, texts and buttons keep clear of one another.
TEST_F(DetailWindowTest, ItsPartsNeverRunIntoEachOther) {
    enterFarm();
    const std::string longText =
        "白白胖胖的好彩頭。一分鐘就能收成，最適合新手。種在向陽的田裡，澆水勤一點，收成就會更好，"
        "還能拿去市場賣個好價錢。";
    struct Case {
        std::string explanation, question, caution;
    };
    const Case cases[] = {
        {"一行。", "要種下這種作物嗎？", ""},
        {longText, "要種下這種作物嗎？\n（力量 2 以上就能種）", ""},
        {longText + longText, "要種下這種作物嗎？\n（力量 5 以上就能種）", "你的力量還不夠，種不了這種作物。"},
    };
    for (const Case& each : cases) {
        DetailWindow& detail = *farm().detailWnd;
        detail.setActive(true);
        detail.setInfo(ItemKind::Crop, 1, each.explanation, each.question);
        if (!each.caution.empty()) detail.setCaution(each.caution);
        detail.Rise();
        play("wait idle");

        const char* names[] = {"itemName",   "itemBG", "itemExplain", "wndExplain",
                               "wndCaution", "yesBtn", "noBtn",       "endBtn"};
        std::vector<std::pair<std::string, Rect>> parts;
        for (const char* name : names) {
            const Node* node = detail.node().FindDeep(name, Node::IncludeInactive);
            ASSERT_NE(node, nullptr) << name;
            const Widget* widget = node->get<Widget>();
            if (node->activeInTree() && !widget->bounds().empty()) parts.emplace_back(name, widget->bounds());
        }
        for (std::size_t a = 0; a < parts.size(); ++a) {
            for (std::size_t b = a + 1; b < parts.size(); ++b) {
                EXPECT_FALSE(parts[a].second.overlaps(parts[b].second))
                    << parts[a].first << " and " << parts[b].first << " with " << each.explanation.size();
            }
        }
        detail.setActive(false);
    }
}

// The sowing lesson's arrow stands at 0.95 of the window's width and 0.02 of its height from its lower left corner, at
// three quarters of its size, and goes the moment the window starts to leave, not with the window.
TEST_F(DetailWindowTest, TheLessonArrowStandsOffYesAndGoesAsSoonAsTheWindowLeaves) {
    enterFarm();
    game().m_tutorialKindId = TutorialQuestKind::Plant;
    DetailWindow& detail = *farm().detailWnd;
    detail.setActive(true);
    detail.setInfo(ItemKind::Crop, 1, "一行。", "要種下這種作物嗎？");
    detail.Rise();
    play("wait idle");
    const Node* arrow = detail.node().FindDeep("tutoCursor");
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->activeInTree());
    // At 1136 x 640, in pixels from the screen's upper left corner.
    const Rect screen = screenGeometry().designRect();
    const Vec3 tip = arrow->worldPosition();
    EXPECT_NEAR(tip.x - screen.x, 774.6f, 0.5f);
    EXPECT_NEAR(screen.yMax() - tip.y, 588.3f, 0.5f);
    EXPECT_FLOAT_EQ(arrow->scale.x, 0.75f);
    EXPECT_FLOAT_EQ(arrow->scale.y, 0.75f);

    detail.Hide();
    ASSERT_TRUE(detail.isAnime());
    EXPECT_FALSE(arrow->activeInTree());
    play("wait idle");
}

} // namespace
} // namespace grelo
