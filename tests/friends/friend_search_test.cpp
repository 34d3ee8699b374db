/*
 * Checks the friend search from the stored conditions to the fields of the request, along with the
 * rules for typed values and the cutting of long texts between characters. The conditions live in
 * the shared game data, which the search reads when it builds its request, so a case sets all of
 * them before it asks for the fields. The scripted tests go through the real form and list and
 * read the stored conditions back to see what typing or a server's answer did to them.
 */
#include "game/friends/search/friend_search.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/friends/requests/friend_advice.h"
#include "game/friends/search/friend_search_entry.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using FriendSearchTest = GameTest;
using Field = FriendSearchEntry::Field;

// Writes each field as name=value and a blank, in the order given, so one comparison covers names,
// values and order. The blank after the last field is why the expected texts end in one.
std::string joined(const std::vector<CommandField>& fields) {
    std::string text;
    for (const CommandField& field : fields) text += field.name + "=" + field.value.text + " ";
    return text;
}

TEST_F(FriendSearchTest, TheStoredConditionsBecomeTheSearchsFields) {
    launchEmpty();
    struct Case {
        bool direct;
        std::vector<bool> flags;
        std::vector<std::string> slots;
        std::string id, name;
        std::string fields;
    };
    // The flags work in pairs: the second of a pair gives 1, the first gives 0, and neither gives
    // no field. Empty slots are left out, and so is a 0 in the last slot, as the second case
    // shows. With the direct flag set the categories are ignored even when filled, and an id goes
    // before a name.
    const Case cases[] = {
        {false,
         {false, true, false, true},
         {"10", "", "1", "", "", "", "3"},
         "",
         "",
         "sex=1 married=1 level=10 klevel=1 kstate=3 "},
        {false, {true, false, true, false}, {"", "", "", "", "", "花", "0"}, "", "", "sex=0 married=0 comment=花 "},
        {false, {false, false, false, false}, {"", "", "", "", "", "", ""}, "", "", ""},
        {true, {true, false, true, false}, {"10", "", "", "", "", "", "3"}, "1234", "阿海", "code=1234 "},
        {true, {}, {}, "", "阿海", "name=阿海 "},
        {true, {}, {}, "", "", ""},
    };
    for (const Case& c : cases) {
        SelectionState& game = AppFunc::getGameData();
        game.m_friendSearchIDFlag = c.direct;
        game.m_friendSearchCateAKind = c.flags;
        game.m_friendSearchCateBKind = c.slots;
        game.m_friendSearchCateCKindID = c.id;
        game.m_friendSearchCateCKindName = c.name;
        EXPECT_EQ(joined(FriendSearch::searchFields()), c.fields);
    }
}

TEST_F(FriendSearchTest, ANumberConditionIsA32BitIntegerWithSignAndBlanks) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // 2147483647 is the largest 32-bit integer and one more is refused. Blanks may stand around
    // the number but not inside it, and a sign needs a digit after it.
    for (const auto& [text, accepted] : {Case{"12", true},
                                         {"+7", true},
                                         {" -3 ", true},
                                         {"2147483647", true},
                                         {"2147483648", false},
                                         {"12a", false},
                                         {"1 2", false},
                                         {"+", false},
                                         {" ", false}}) {
        EXPECT_EQ(FriendSearchEntry::accepts(Field::FarmLevel, text), accepted) << text;
    }
    // The same text that fails as a level passes as a name, since the number rule is tied to the
    // field.
    EXPECT_TRUE(FriendSearchEntry::accepts(Field::Name, "12a"));
    EXPECT_EQ(FriendSearchEntry::maxUnits(Field::TotalAssets), 9);
    EXPECT_EQ(FriendSearchEntry::maxUnits(Field::Comment), 8);
}

TEST_F(FriendSearchTest, ASuggestedUsersCommentIsCutBetweenCharacters) {
    launchEmpty();
    const std::string more = T::_("FriendApplyAdvice#688");
    // 85 units is the longest comment shown whole. One more unit and the text is cut back to 85
    // with the closing text added.
    const std::string eightyFive(85, 'a');
    EXPECT_EQ(FriendApplyAdvice::commentText(""), AppDefine::DEFAULT_BBSALLTATION());
    EXPECT_EQ(FriendApplyAdvice::commentText(eightyFive), eightyFive);
    EXPECT_EQ(FriendApplyAdvice::commentText(eightyFive + "b"), eightyFive + more);
    // The emoji takes units 85 and 86: it goes whole, and no lone half is left behind.
    const std::string straddling = std::string(84, 'a') + "🌷x";
    EXPECT_EQ(FriendApplyAdvice::commentText(straddling), std::string(84, 'a') + more);
}

TEST_F(FriendSearchTest, TypedNamesAreCutByUnitsButNeverInsideACharacter) {
    launch();
    // The flower takes two units, so it is dropped whole after the seven characters. The level
    // keeps three units, which turns 1234 into 123, while 12a fits the length but is no number and
    // brings a message.
    play(R"(player farmer
include common/farm.steps
scene Friend
tap FriendList/searchBtn
tap FriendSearch/entryBtn
tap FriendSearchEntry/nameBG
type 一二三四五六七🌷
expect text 一二三四五六七
expect no text 🌷
tap FriendSearchEntry/farmLevelBG
type 1234
expect text 123
expect no text 一二三
tap FriendSearchEntry/farmLevelBG
type 12a
expect text FriendSearchEntry#1731
tap FriendSearchEntry/searchIdBtn
expect text FriendSearchEntry#1197
)");
    // The name typed above has not reached the shared game data at this point.
    EXPECT_TRUE(AppFunc::getGameData().m_friendSearchCateCKindName.empty());
}

TEST_F(FriendSearchTest, ASearchThatFindsNobodyKeepsItsConditionsAndOnlyARefusalForgetsThem) {
    launch();
    play("player farmer\ninclude common/farm.steps\nscene Friend\nwait idle");
    SelectionState& game = AppFunc::getGameData();
    // The refusal is set before the tap because the tap sends the request. Waiting for level=10
    // proves that the condition stored here was really sent. The tap needs the friend list on
    // screen when this is called.
    const auto search = [&](int code) {
        game.m_friendSearchIDFlag = false;
        game.m_friendSearchCateBKind = {"10", "", "", "", "", "", ""};
        play(fmt::format("server refuse friend.search {}\ntap FriendList/searchBtn\nwait sent friend.search level=10",
                         code));
    };
    search(1);
    // Its counter counts from 1 although there is no page.
    play("wait text FriendSearch#887\nexpect no text FriendSearch#1597\nexpect text \"1 / 0\"");
    EXPECT_EQ(game.m_friendSearchCateBKind.at(0), "10");
    // Back to the friend list, whose search button the next call taps.
    play("tap FriendSearch/backBtn\nwait idle");
    search(5);
    play("wait text FriendSearch#1597");
    // The slot is emptied but still there, or at() would throw.
    EXPECT_EQ(game.m_friendSearchCateBKind.at(0), "");
}

} // namespace
} // namespace grelo
