#include <fmt/format.h>

#include "game/board/bbs_screen.h"
#include "game/board/common/bbs_all_response.h"
#include "game/board/common/bbs_all_top_list_pop.h"
#include "game/data/app_func.h"
#include "game/data/user_status.h"
#include "support/game_test.h"

namespace grelo {
namespace {

/// A "board.topic" reply for topic 7 with the replies `first` + 1 to `first` + `count`, all by one neighbour.
std::string topicReply(int first, int count, bool more) {
    std::string replies;
    for (int idx = first + 1; idx <= first + count; ++idx) {
        if (!replies.empty()) replies += ",";
        replies += fmt::format(
            R"({{"idx":{},"writer_user_id":41,"status":{},"good_num":{},"good":0,"text":"回覆{}","create_dttm":"2025-05-14\u002011:{:02}:00"}})",
            idx, idx == 103 ? 3 : 0, idx % 2, idx, idx % 60);
    }
    return fmt::format(
        R"({{"res_code":0,"more":{},"topic":{{"idx":7,"owner_user_id":0,"writer_user_id":41,"status":0,"reply_num":{},"good_num":1,"new_reply":0,"genre":1,"good":0,"watch":0,"text":"一起種南瓜吧","create_dttm":"2025-05-14\u002010:00:00"}},"replies":[{}],"users":[{{"user_id":41,"name":"阿土伯","sex":0,"couple_idx":-1,"last_login_dttm":"2025-05-14\u002011:59:00"}}],"new_allbbs_reply":2}})",
        more ? "\"True\"" : "false", first + count, replies);
}

class CommonThreadTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play(R"(player farmer
                include common/farm.steps
                tap FarmUpGUI/mybbs
                tap FarmUpGUI/bbsThread
                wait scene BBS
                wait idle)");
    }

    static BBSScreen& board() { return *BBSScreen::current(); }

    /// Opens topic 7 on a first page of `count` replies.
    void openThread(int count, bool more) {
        play("server patch board.topic " + topicReply(100, count, more) + "\nforget sent");
        board().bbsAllResponse->SetList(7, 1);
        play("wait sent board.topic topic=7\nwait idle");
    }
};

// The end of the list asks for the page after the last reply held and adds it below, where the list stood.
TEST_F(CommonThreadTest, PagesByTheLastReplyAndKeepsTheOffset) {
    openThread(6, true);
    const BBSAllResponse& thread = *board().bbsAllResponse;
    ASSERT_EQ(thread.replies().size(), 6u);
    EXPECT_EQ(AppFunc::player().newAllBbsReply, 2);
    play(R"(expect text 一起種南瓜吧
            expect text BBSAllResponse#1056
            expect no text 回覆103
            expect text "05/14 11:41"
            shot thread-first
            expect not sent board.topic first~1)");

    // The head keeps its counts as drawn, but a count that the new head lacks loses its mark.
    std::string paged = topicReply(106, 3, false);
    const std::string good = R"("good_num":1,"new_reply")";
    paged.replace(paged.find(good), good.size(), R"("good_num":0,"new_reply")");
    play("expect node BBSAllResponse/head/goodObjList\nserver patch board.topic " + paged + R"(
          drag BBSAllResponse/row1/listBase by 0 -400 60
          wait sent board.topic topic=7 first=106
          wait idle
          expect no node BBSAllResponse/head/goodObjList
          expect node BBSAllResponse/head/replyObjList
          expect tappable BBSAllResponse/row5/listBase
          expect not tappable BBSAllResponse/row8/listBase
          shot thread-paged)");
    ASSERT_EQ(thread.replies().size(), 9u);
    EXPECT_EQ(thread.replies().back().idx, 109);
    EXPECT_EQ(thread.replies().back().name, "阿土伯");

    // The server said there is no more.
    play(R"(forget sent
            drag BBSAllResponse/row6/listBase by 0 -500 20
            wait idle
            expect not sent board.topic)");
}

TEST_F(CommonThreadTest, StopsPagingAtAHundredReplies) {
    openThread(100, true);
    play(R"(drag BBSAllResponse/List3D by 0 -600 10
            drag BBSAllResponse/List3D by 0 -600 10
            wait idle
            expect not sent board.topic first~1)");
}

// The menu stands aside while the player types. A cancelled keyboard posts nothing and offers its text at the next
// write; a refused post does not.
TEST_F(CommonThreadTest, ACancelledWriteIsOfferedAgainAndARefusedOneIsNot) {
    openThread(2, false);
    play(R"(forget sent
            tap BBSAllResponse/writeBtn
            expect no node ShortMenuMain/GUI/BTN/menuBtn
            key text 早安
            key escape
            wait frames 5
            expect node ShortMenuMain/GUI/BTN/menuBtn
            expect not sent board.post_reply
            server patch board.post_reply {"res_code":3}
            tap BBSAllResponse/writeBtn
            key enter
            wait sent board.post_reply topic=7 text=早安
            wait text BBSAllResponse#2181
            tap ErrorWnd/btn
            wait sent board.topic topic=7
            wait idle
            forget sent
            tap BBSAllResponse/writeBtn
            key enter
            wait text BBSAllResponse#1844
            expect not sent board.post_reply)");
}

// A reason that the game does not know gets the error window with no words; its button fetches the thread again.
TEST_F(CommonThreadTest, AnUnknownTextErrorSaysNothing) {
    openThread(2, false);
    play(R"(server patch board.post_reply {"res_code":7,"text_error":4}
            tap BBSAllResponse/writeBtn
            type 你好
            wait sent board.post_reply topic=7 text=你好
            wait tappable ErrorWnd/btn
            expect no text BBSAllResponse#2211)");
    EXPECT_EQ(world().find("ErrorWnd")->FindDeep("explain")->get<GUI3DTextBase>()->text(), "");
    play(R"(forget sent
            tap ErrorWnd/btn
            wait sent board.topic topic=7
            wait idle)");
}

// The reply pop-up keeps its own copy: the thread may be emptied under it.
TEST_F(CommonThreadTest, TheReplyPopupKeepsItsReplyWhenTheThreadEmpties) {
    openThread(4, false);
    play(R"(tap BBSAllResponse/row1/listBase
            wait tappable BBSAllResListPop/goodOtherBtn
            expect text 回覆102
            expect no node BBSAllResListPop/deleteBtn)");
    play("server patch board.topic " + topicReply(100, 0, false));
    board().bbsAllResponse->reload();
    play(R"(wait idle
            expect text 回覆102
            server patch board.reply_good {"res_code":0,"kexp":5,"friendship":2}
            forget sent
            tap BBSAllResListPop/goodOtherBtn
            wait sent board.reply_good reply=102
            wait sent board.topic topic=7
            wait text BBSAllResListPop#792
            wait no node BBSAllResListPop/GUI)");
}

// The topic pop-up flips the thread's own watch mark, so that its next opening shows it.
TEST_F(CommonThreadTest, TheTopicPopupWatchesAndStopsWatching) {
    openThread(1, false);
    play(R"(tap BBSAllResponse/head/listBase
            wait tappable BBSAllTopListPop/watchBtn
            expect tappable BBSAllTopListPop/goodOtherBtn
            expect no node BBSAllTopListPop/deleteBtn
            shot thread-topic-pop
            server patch board.add_watch {"res_code":0}
            tap BBSAllTopListPop/watchBtn
            wait sent board.add_watch topic=7
            wait idle)");
    EXPECT_EQ(board().bbsAllResponse->topic().watch, 1);
    play(R"(server patch board.remove_watch {"res_code":0}
            tap BBSAllTopListPop/watchBtn
            wait sent board.remove_watch topic=7
            wait idle
            expect tappable BBSAllTopListPop/endBtn)");
    EXPECT_EQ(board().bbsAllResponse->topic().watch, 0);
}

// A close while the pop-up still slides in ends closed: no view, no curtain, the menu back.
TEST_F(CommonThreadTest, AClosingDuringTheSlideInEndsClosed) {
    openThread(1, false);
    BBSAllTopListPop& pop = *board().bbsAllTopListPop;
    pop.setActive(true);
    pop.setInfo(board().bbsAllResponse->writer(41), 1);
    pop.Rise();
    play("wait frames 2");
    ASSERT_TRUE(pop.isAnime());
    pop.Hide();
    play(R"(wait no node BBSAllTopListPop/GUI
            wait idle
            expect no node BBSAllTopListPop/CurtainDefault3D
            expect tappable BBSAllResponse/head/listBase
            expect tappable ShortMenuMain/GUI/BTN/menuBtn)");
}

} // namespace
} // namespace grelo
