/*
 * Drives the common board's topic list, search form and create form through step scripts, with the
 * server's replies patched or refused by the same scripts. Except for the topic code table, each
 * test starts from the fixture's open BBS scene, plays taps and typing, then checks the requests
 * sent, the nodes and texts shown, and the state held by the screen and the game data. The steps
 * depend on their order: a patch or refusal comes before the tap that sends the request, and
 * "forget sent" comes before the action whose requests are to be judged.
 */
#include "game/board/bbs_screen.h"
#include "game/board/common/topic_create.h"
#include "game/board/common/topic_list_base.h"
#include "game/board/common/topic_search.h"
#include "game/data/app_game_data.h"
#include "platform/keyboard.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// A code passes when the whole text is one signed 32-bit number: 2147483647 passes and 2147483648
// does not, while -2147483648 still does. Leading zeros, one sign and blanks around the number are
// accepted; an empty text, a bare sign, a second sign or a blank between digits is not.
TEST(TopicCode, OnlyWholeNumbersOfThirtyTwoBitsPass) {
    const struct {
        const char* text;
        bool passes;
    } cases[] = {
        {"123", true},        {"007", true},         {"-5", true},          {"+5", true},           {" 42 ", true},
        {"2147483647", true}, {"-2147483648", true}, {"2147483648", false}, {"99999999999", false}, {"12a", false},
        {"abc", false},       {"", false},           {"+", false},          {"+-5", false},         {"--5", false},
        {"1 2", false},       {"1.5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isTopicCode(c.text), c.passes) << c.text;
}

class CommonListsTest : public GameTest {
protected:
    // The last two waits matter: the opening's own list request has gone out and settled before a
    // test patches a reply or clears the sent requests.
    void SetUp() override {
        launch();
        play(R"(player married
                include common/farm.steps
                tap FarmUpGUI/mybbs
                tap FarmUpGUI/bbsThread
                wait scene BBS
                wait sent board.topic_list mode=2
                wait idle)");
    }

    // Dereferences the current screen without a check, so call it only while the BBS scene is up,
    // as SetUp leaves it.
    static BBSScreen& board() { return *BBSScreen::current(); }
};

// A row cuts its text to twelve units and says who deleted a topic; a writer missing from the users keeps the row.
TEST_F(CommonListsTest, RowsCutTheirTextAndShowOnlyWhatTheWriterHas) {
    play(
        std::string(R"(server patch board.topic_list {"total_pages":1,"topics":[)") +
        R"({"idx":7,"writer_user_id":41,"status":0,"text":"一二三四五六七八九十甲乙","create_dttm":"2025-05-14\u002011:02:00","reply_num":0,"new_reply":0,"genre":1,"watch":0},)" +
        R"({"idx":8,"writer_user_id":42,"status":0,"text":"子丑寅卯辰巳午未申酉戌亥鼠","create_dttm":"2025-05-14\u002011:02:00","reply_num":2,"new_reply":1,"genre":99,"watch":1},)" +
        R"({"idx":9,"writer_user_id":77,"status":2,"text":"gone","create_dttm":"2025-05-14\u002011:02:00","reply_num":0,"new_reply":0,"genre":2,"watch":0}],)" +
        R"("users":[{"user_id":41,"name":"小麥","sex":1,"couple_idx":-1},{"user_id":42,"name":"阿土伯","sex":0,"couple_idx":5,"blacklist":1}]})" +
        "\ntap BBSALLFirstList/updateBtn\nwait idle");
    // Row 0 has couple_idx -1 and no replies, so it lacks the icons that row 1 gets from
    // couple_idx 5, blacklist 1 and its reply counts. The thirteenth unit, 鼠, must be gone while 亥
    // stays.
    play(R"(expect text 一二三四五六七八九十甲乙
            expect text 子丑寅卯辰巳午未申酉戌亥
            expect no text 亥鼠
            expect text BBSAllMainBase#389
            expect no text gone
            expect text AppData#5846
            expect text 05/14 11:02
            expect no node BBSALLFirstList/row0/marriageIcon
            expect no node BBSALLFirstList/row0/replyObjList
            expect no node BBSALLFirstList/row0/newReplyList
            expect node BBSALLFirstList/row1/marriageIcon
            expect node BBSALLFirstList/row1/BlacklistIcon1
            expect node BBSALLFirstList/row1/replyObjList
            expect node BBSALLFirstList/row1/newReplyList
            expect node BBSALLFirstList/row2/faceBG
            expect no node BBSALLFirstList/row2/face
            expect no node BBSALLFirstList/row2/loginLamp2)");
    EXPECT_EQ(board().bbsAllFirstList->topics()[2].name, "");
    play(R"(tap BBSALLFirstList/row1/BlacklistIcon1
            wait text BBSAllMainBase#851)");
}

TEST_F(CommonListsTest, AWatchMarkFlipsInPlaceAndARefusalFetchesTheListAgain) {
    // This refers to the screen's own rows, so the values are copied before a tap changes them.
    const auto& rows = board().bbsAllFirstList->topics();
    ASSERT_GE(rows.size(), 2u);
    // The list comes from the server unpatched, so the test reads the mark first and expects
    // whichever request flips it.
    const int watched = rows[0].watch;
    play(R"(forget sent
            tap BBSALLFirstList/watchList0)");
    play(std::string("wait sent ") + (watched ? "board.remove_watch" : "board.add_watch") +
         " topic=" + std::to_string(rows[0].idx) + "\nwait idle");
    EXPECT_EQ(board().bbsAllFirstList->topics()[0].watch, watched ? 0 : 1);
    // No new list: the row changed where it stands.
    play("expect not sent board.topic_list");

    const int other = board().bbsAllFirstList->topics()[1].watch;
    const std::string api = other ? "board.remove_watch" : "board.add_watch";
    // The sent requests are cleared here so that the wait for a list below can be met only by the
    // reload that follows the refusal.
    play("server refuse " + api + " 10\nforget sent\ntap BBSALLFirstList/watchList1");
    play(other ? "wait text BBSALLFirstList#897" : "wait text BBSALLFirstList#842");
    play("tap ErrorWnd/btn\nwait sent board.topic_list mode=2\nwait idle");
}

TEST_F(CommonListsTest, OnlyASuccessfulSearchIsKeptAndClosesThePopUp) {
    // The genre sent is the button's index plus one: listBtn1 sends genre=2. The title typed here
    // is exactly twelve units and goes out uncut.
    play(R"(tap searchBtn
            wait tappable BBSAllSearch/yesBtn
            tap BBSAllSearch/titleBG/frame
            type 南瓜大賽報名處請進來看看
            tap BBSAllSearch/listBtn1
            server refuse board.topic_list 1
            forget sent
            tap BBSAllSearch/yesBtn
            wait sent board.topic_list related=0 text=南瓜大賽報名處請進來看看 genre=2
            wait text BBSAllThread#861
            tap ErrorWnd/btn
            wait idle
            expect tappable BBSAllSearch/yesBtn)");
    // A reference, so the checks after the second search read the updated state. After the refusal
    // it still holds -1 and an empty text.
    const SelectionState& game = AppFunc::getGameData();
    EXPECT_EQ(game.m_bbsSearchGenre, -1);
    EXPECT_EQ(game.m_bbsSearchText, "");

    // Twelve units are kept of a longer title.
    play(R"(tap BBSAllSearch/titleBG/frame
            type 南瓜大賽報名處請進來看看吧
            forget sent
            tap BBSAllSearch/yesBtn
            wait sent board.topic_list related=0 text=南瓜大賽報名處請進來看看 genre=2
            wait no node BBSAllSearch/GUI
            wait idle)");
    EXPECT_EQ(game.m_bbsSearchGenre, 2);
    EXPECT_EQ(game.m_bbsSearchText, "南瓜大賽報名處請進來看看");
    EXPECT_TRUE(board().bbsAllThread->isOpen());
    EXPECT_FALSE(board().bbsAllFirstList->isOpen());

    // A reload sends the committed search with its page; an edit that is closed unsent is forgotten.
    play(R"(tap searchBtn
            wait tappable BBSAllSearch/yesBtn
            tap BBSAllSearch/listBtn1
            tap BBSAllSearch/endBtn
            wait idle
            forget sent
            tap updateBtn
            wait sent board.topic_list related=0 genre=2 p=0
            wait idle
            tap searchBtn
            wait tappable BBSAllSearch/yesBtn)");
    // The tap on listBtn1 before endBtn was never sent, so the reopened form is back at the
    // committed genre.
    EXPECT_EQ(board().m_genre, 2);
}

TEST_F(CommonListsTest, ACodeThatIsNoNumberIsDroppedAndOwnTopicsCoverTheCode) {
    // The second code has thirteen digits and must be cut to twelve before it is checked:
    // 001234567890 is 1234567890 and fits 32 bits, whereas the uncut 12345678901 would not.
    play(R"(tap searchBtn
            wait tappable BBSAllSearch/yesBtn
            tap BBSAllSearch/codeBG/frame
            type 99999999999
            wait text BBSAllSearch#1100
            tap BBSAllSearch/codeBG/frame
            type 0012345678901
            wait idle)");
    EXPECT_EQ(board().m_code, "001234567890");
    // A bad code does not leave the earlier one standing; it empties the field. That is why the
    // code is typed again below.
    board().bbsAllSearch->setSearchText(BBSAllSearch::BtnEnum::Code, "12ab");
    EXPECT_EQ(board().m_code, "");
    play("tap BBSAllSearch/codeBG/frame\ntype 0012345678901\nwait idle");
    // Choosing own topics blocks the code field but does not clear it: the request carries
    // related=1 together with the code.
    play(R"(tap BBSAllSearch/ownBtn/offBtn
            expect not tappable BBSAllSearch/codeBG/frame
            forget sent
            tap BBSAllSearch/yesBtn
            wait sent board.topic_list related=1 code=001234567890)");
}

// A text refused for a reason that the game does not know gets the error window with no words, as on the personal
// board; its button still closes the form and reloads the list.
TEST_F(CommonListsTest, ATopicNeedsAGenreAndATitleAndAnUnknownTextErrorSaysNothing) {
    // With neither genre nor title chosen, both messages show at once and nothing is posted.
    play(R"(tap createBtn
            wait tappable BBSAllCreate/yesBtn
            forget sent
            tap BBSAllCreate/yesBtn
            wait text BBSAllCreate#539
            expect text BBSAllCreate#543
            expect not sent board.post_topic
            tap BBSAllCreate/listBtn0
            tap BBSAllCreate/titleBG/frame
            type 一起來種南瓜
            server refuse board.post_topic 5
            server patch board.post_topic {"text_error":4}
            tap BBSAllCreate/yesBtn
            wait sent board.post_topic genre=1 text=一起來種南瓜
            wait tappable ErrorWnd/btn
            expect no text BBSAllCreate#1118)");
    EXPECT_EQ(world().find("ErrorWnd")->FindDeep("explain")->get<GUI3DTextBase>()->text(), "");
    play(R"(forget sent
            tap ErrorWnd/btn
            wait sent board.topic_list mode=2
            wait no node BBSAllCreate/GUI)");
}

TEST_F(CommonListsTest, APostWithoutATopicReloadsTheListAndALevelUpTakesThePlaceOfTheGains) {
    // With a null tid there is no topic to open, so the list is fetched instead. The reply holds
    // both kexp and klevelup, and only the level-up pop-up may show. Request names are matched
    // whole: board.topic must count as unsent although board.topic_list has just gone out.
    play(R"(tap createBtn
            wait tappable BBSAllCreate/yesBtn
            tap BBSAllCreate/listBtn3
            tap BBSAllCreate/titleBG/frame
            type 換衣服囉
            server patch board.post_topic {"tid":null,"kexp":5,"klevelup":{"klevel":9,"kblevel":8,"add_friend_pow":2}}
            forget sent
            tap BBSAllCreate/yesBtn
            wait sent board.post_topic genre=4 text=換衣服囉
            wait sent board.topic_list mode=2
            wait node MarriageLevelUpPop/endBtn
            expect no text BBSAllCreate#979
            expect not sent board.topic
            expect no node BBSAllCreate/GUI)");
    EXPECT_TRUE(board().bbsAllFirstList->isOpen());
}

TEST_F(CommonListsTest, ClosingWithTheKeyboardUpDropsWhatWasBeingTyped) {
    play(R"(tap createBtn
            wait tappable BBSAllCreate/yesBtn
            tap BBSAllCreate/titleBG/frame)");
    // Without the keyboard up, the checks after Hide would pass without proving anything, so the
    // test stops here.
    ASSERT_TRUE(platform::keyboard().visible());
    board().bbsAllCreate->Hide();
    // The two extra frames follow the form's removal, so the keyboard is checked only after the
    // closing has run on.
    play("wait no node BBSAllCreate/GUI\nwait frames 2");
    EXPECT_FALSE(platform::keyboard().visible());
    play(R"(tap createBtn
            wait tappable BBSAllCreate/yesBtn
            expect text BBSAllCreate#77)");
    // The reopened form must start with no title carried over from the interrupted entry.
    EXPECT_TRUE(board().bbsAllCreate->tempTitle().empty());
}

} // namespace
} // namespace grelo
