#include <vector>

#include "drive/inspect.h"
#include "engine/scene/world.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class VoteStripTest : public GameTest {
protected:
    Rect cardBox(const std::string& card, const char* part) {
        return drive::findNodes(card + "/" + part).at(0)->get<Widget>()->bounds();
    }
};

// The strip stops where its first or its last card fills the one-card window in the middle of what is seen, and the
// cards lie a gap apart with none before the first or after the last, so the strip travels the cards' length less
// one card. The bar crosses the panel meanwhile.
TEST_F(VoteStripTest, TheEndCardsStopInTheMiddleAndTheGapLiesBetweenCardsOnly) {
    launch();
    struct Case {
        const char* player;
        const char* cell;
        const char* part;
        float gap;
    };
    for (const Case& c : {Case{"farmer", "cell1", "listBase", 0.2f}, Case{"veteran", "cell2", "listAvaFrame", 0.05f}}) {
        play(std::string("player ") + c.player + "\ninclude common/farm.steps\ntap menuBtn\ntap MENU/rankingBtn\n" +
             "wait scene Ranking\nwait idle\ntap RankingList/" + c.cell + "/listBase\nwait node card1\nwait idle");
        Scroller& strip = *drive::findNodes("RankingVote/List").at(0)->get<Scroller>();
        const Rect area = strip.content().box();
        int count = 0;
        while (!drive::findNodes("card" + std::to_string(count)).empty()) ++count;
        ASSERT_GE(count, 2) << c.player;
        const Rect first = cardBox("card0", c.part);
        const Rect second = cardBox("card1", c.part);
        const float w = first.width;
        EXPECT_NEAR(first.centre().x, area.centre().x, 0.5f) << c.player;
        EXPECT_NEAR(second.x - first.xMax(), c.gap * w, 0.5f) << c.player;
        EXPECT_NEAR(strip.maxOffset(), count * w + (count - 1) * c.gap * w - w, 0.5f) << c.player;

        const Rect panel = cardBox("RankingVote", "background");
        EXPECT_NEAR(cardBox("RankingVote", "scrollBarList").centre().x, panel.x, 0.5f) << c.player;

        strip.scrollToEnd();
        EXPECT_NEAR(cardBox("RankingVote", "scrollBarList").centre().x, panel.xMax(), 0.5f) << c.player;
        const std::string last = "card" + std::to_string(count - 1);
        ASSERT_GT(strip.offset(), 0) << c.player;
        // Cards are placed within the list, which moves as a whole.
        EXPECT_NEAR(cardBox(last, c.part).centre().x - strip.offset(), area.centre().x, 0.5f) << c.player;
    }
}

// A couple card's partners stand side by side inside its frame, each name plate above the frame's line and clear of
// the other's.
TEST_F(VoteStripTest, ACoupleCardsPartnersStayInsideTheirFrameAndApart) {
    launch();
    play(
        "player veteran\ninclude common/farm.steps\ntap menuBtn\ntap MENU/rankingBtn\nwait scene Ranking\nwait idle\n"
        "tap RankingList/cell2/listBase\nwait node card1\nwait idle");
    const Rect frame = cardBox("card0", "listAvaFrame");
    const auto parts = [](const char* name) {
        std::vector<Rect> boxes;
        for (const Node* node : drive::findNodes(std::string("card0/") + name))
            boxes.push_back(node->get<Widget>()->bounds());
        return boxes;
    };
    const std::vector<Rect> plates = parts("listAvatarBG");
    const std::vector<Rect> names = parts("listNameBG");
    ASSERT_EQ(plates.size(), 2u);
    ASSERT_EQ(names.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(frame.contains(plates[i].min()) && frame.contains(plates[i].max())) << i;
        EXPECT_GE(names[i].y, frame.yMax() - 0.5f) << i;
    }
    EXPECT_FALSE(plates[0].overlaps(plates[1]));
    EXPECT_FALSE(names[0].overlaps(names[1]));
}

} // namespace
} // namespace grelo
