#include "game/debug/debug_kinds.h"
#include "game/debug/debug_gach_show.h"
#include "game/debug/debug_main.h"

#include <set>

#include "drive/inspect.h"
#include "game/ui/kit/scroller.h"
#include "support/game_test.h"

namespace grelo {
namespace {

TEST(DebugFlags, FiveCommandsReadDebugAndTheMarriageLimitReadsFlag) {
    using K = DebugKind;
    const DebugFlags none{};
    const DebugFlags debugAll{.debugState = 1 | 2 | 8 | 16 | 32};
    const DebugFlags restricted{.debugRestriction = 1};
    const DebugFlags bitFour{.debugState = 4, .debugRestriction = 4};
    for (int kind = 0; kind < static_cast<int>(K::End); ++kind) {
        const K k = static_cast<K>(kind);
        const bool fromDebug = k >= K::DebugFlagGrowth && k <= K::DebugFlagQuest;
        EXPECT_FALSE(checkBitDebugFlag(none, k)) << kind;
        EXPECT_FALSE(checkBitDebugFlag(bitFour, k)) << kind;
        EXPECT_EQ(checkBitDebugFlag(debugAll, k), fromDebug) << kind;
        EXPECT_EQ(checkBitDebugFlag(restricted, k), k == K::UserMarriageLimit) << kind;
    }
    EXPECT_TRUE(checkBitDebugFlag({.debugState = 8}, K::DebugFlagInsect));
    EXPECT_FALSE(checkBitDebugFlag({.debugState = 8}, K::DebugFlagGrowth));
}

using DebugTitles = GameTest;

TEST_F(DebugTitles, NameEveryCommandOnce) {
    launchEmpty();
    std::set<DebugKind> kinds;
    for (const auto& [kind, title] : setDebugTitles()) {
        EXPECT_FALSE(title.empty());
        EXPECT_TRUE(kinds.insert(kind).second) << static_cast<int>(kind);
    }
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(DebugKind::End));
}

using DebugPage = GameTest;

TEST_F(DebugPage, KeepsTheServersFlagsAndDrawsNoRowOfThem) {
    launch();
    play(
        "player farmer\nserver set debug_flags 9 1\ninclude common/farm.steps\nscene Debug\n"
        "wait sent debug.get_status\nwait idle\n"
        "expect no node DebugMain/GUI/listParent/scrollUpMark\nexpect no node DebugMain/GUI/listParent/scrollDownMark\n"
        "expect no node DebugMain/GUI/listParent/scrollBarList\n"
        "drag DebugMain/GUI/listParent by 0 -300\nwait idle");
    const DebugMain& page = *world().find("DebugMain")->get<DebugMain>();
    EXPECT_EQ(page.flags().debugState, 9);
    EXPECT_EQ(page.flags().debugRestriction, 1);
    const Scroller& list = *drive::findNodes("DebugMain/GUI/listParent").at(0)->get<Scroller>();
    EXPECT_EQ(list.length(), 0);
    EXPECT_EQ(list.offset(), 0);
    for (const auto& [kind, title] : setDebugTitles()) EXPECT_TRUE(drive::findTexts(title).empty()) << title;
    EXPECT_TRUE(drive::findTexts("ON").empty());
}

TEST(DebugReplay, NamesTheSharedPhasesAndEveryOtherShowByItsRarity) {
    for (const auto& [id, rare, path] : {
             std::tuple{0, 4, "Animation/Gacha/gacha_0002/PrefabAnimation/start"},
             {3, 0, "Animation/Gacha/gacha_0002/PrefabAnimation/text"},
             {7, 2, "Animation/Gacha/gacha_0007/assets/gacha_0007_2_ssa"},
             {12345, 3, "Animation/Gacha/gacha_12345/assets/gacha_12345_3_ssa"},
         }) {
        EXPECT_EQ(DebugGachShow::resourcePath(id, rare), path);
    }
}

} // namespace
} // namespace grelo
