#include "game/tutorial/quest_detail.h"
#include "engine/scene/world.h"
#include "game/ui/app_manager.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class QuestDetailTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\nserver set quest 10 running\ninclude common/farm.steps");
    }
};

// From a pin, a quest that asks for no start page is shown without rising: nothing behind it is dimmed, yet the farm
// behind it takes no tap and its own buttons do. From the quest list every quest rises.
TEST_F(QuestDetailTest, AQuestWithoutAStartPageOpensFromAPinWithoutRising) {
    using enum QuestDetail::Opener;
    struct Case {
        QuestDetail::Opener opener;
        int startPopup;
        bool dims;
    };
    for (const Case& c : {Case{Pin, 0, false}, Case{Pin, 1, true}, Case{List, 0, true}}) {
        const std::string label =
            fmt::format("start_popup {} from {}", c.startPopup, c.opener == Pin ? "a pin" : "the list");
        QuestDetail& detail = *appManager().questDetail;
        detail.openFor({.id = 10, .status = 1, .started = 1, .start_popup = c.startPopup}, c.opener, {});
        play("wait tappable QuestDetail/endBtn\nexpect not tappable fieldCollider_009");
        const Node* curtain = detail.node().child("CurtainDefault3D");
        ASSERT_NE(curtain, nullptr) << label;
        EXPECT_EQ(curtain->get<GUI3DTextureBase>()->sprite().visible, c.dims) << label;
        play("tap QuestDetail/endBtn\nwait idle\nexpect no node QuestDetail/endBtn");
    }
}

} // namespace
} // namespace grelo
