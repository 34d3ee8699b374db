#include "engine/scene/world.h"
#include "game/core/anim_control.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/texture_widget.h"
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

} // namespace
} // namespace grelo
