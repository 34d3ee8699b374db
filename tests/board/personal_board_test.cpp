#include <fmt/format.h>

#include "engine/gfx/drawable.h"
#include "engine/gfx/pictures.h"
#include "engine/scene/world.h"
#include "game/board/bbs_screen.h"
#include "game/board/personal/bbs_main.h"
#include "game/board/personal/bbs_reply.h"
#include "game/core/screen_geometry.h"
#include "game/ui/destinations.h"
#include "support/game_test.h"

namespace grelo {
namespace {

/// A "board.topic_list" reply for the board of 41 with `count` topics by the writers named, round robin.
std::string boardReply(int count, std::string_view isFriend, int totalPages = 1) {
    std::string topics;
    const int writers[] = {1001, 41, 77};
    for (int i = 0; i < count; ++i) {
        if (!topics.empty()) topics += ",";
        topics += fmt::format(
            R"({{"idx":{},"writer_user_id":{},"status":{},"text":"話題{}","good_num":0,"good":0,"watch":0,"create_dttm":"2025-05-14\u002010:00:00"}})",
            500 - i, writers[i % 3], i == 4 ? 2 : 0, i);
    }
    return fmt::format(
        R"({{"res_code":0,"owner":{{"user_id":41,"name":"阿土伯","sex":0}},"is_friend":{},"page":0,"total_pages":{},"topics":[{}],"users":[{{"user_id":1001,"name":"小禾","friend":0}},{{"user_id":41,"name":"阿土伯","friend":1}},{{"user_id":77,"name":"路人","friend":0}}]}})",
        isFriend, totalPages, topics);
}

/// The board of 41 with no topics and that greeting.
std::string greetingReply(std::string_view comment) {
    return fmt::format(
        R"({{"res_code":0,"owner":{{"user_id":41,"name":"阿土伯","sex":0,"comment":"{}","comment_color":3}},"is_friend":true,"page":0,"total_pages":1,"topics":[],"users":[]}})",
        comment);
}

/// A "board.topic" reply for topic 9 with the replies `first` + 1 to `first` + `count`, newest first.
std::string threadReply(int first, int count, bool more) {
    std::string replies;
    for (int idx = first + count; idx > first; --idx) {
        if (!replies.empty()) replies += ",";
        replies += fmt::format(R"({{"idx":{},"writer_user_id":41,"status":0,"good_num":0,"text":"回覆{}"}})", idx, idx);
    }
    return fmt::format(
        R"({{"res_code":0,"more":{},"topic":{{"idx":9,"owner_user_id":1001,"writer_user_id":1001,"status":0,"text":"主題"}},"replies":[{}],"users":[{{"user_id":41,"name":"阿土伯","friend":1}}]}})",
        more ? "\"True\"" : "false", replies);
}

class PersonalBoardTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    static BBSScreen& board() { return *BBSScreen::current(); }

    /// The board of 41, as the reply has it.
    void openBoard(const std::string& reply) {
        play("server patch board.topic_list " + reply);
        goToBoard(BBSKind::Normal, 41);
        play("wait scene BBS\nwait idle");
    }
};

// The writer and the board's owner decide each row's kind; only some kinds offer the watch mark, and never a deleted
// topic. "is_friend" comes as a text or as a boolean.
TEST_F(PersonalBoardTest, RowsTakeTheirKindFromTheOwnerAndTheWriter) {
    for (const std::string_view isFriend : {R"("True")", "true"}) {
        openBoard(boardReply(6, isFriend));
        const BBSMain& main = *board().bbsMain;
        ASSERT_TRUE(main.isFriendFlag);
        const int expected[] = {3, 4, 5, 3, 4, 5};
        for (int i = 0; i < 6; ++i) {
            const OtherUserData& writer = main.bbListUser.at(static_cast<std::size_t>(i % 3));
            EXPECT_EQ(main.getTopicKind(main.BBSInfoList.at(static_cast<std::size_t>(i)), writer), expected[i]) << i;
        }
        play("expect tappable BBSMain/watchBtn2\nexpect no node BBSMain/watchBtn4");
        play("scene MainFarm\ninclude common/farm.steps");
    }
    openBoard(boardReply(3, R"("False")"));
    const BBSMain& main = *board().bbsMain;
    EXPECT_EQ(main.getTopicKind(main.BBSInfoList.at(2), main.bbListUser.at(2)), 8);
    play("expect no node BBSMain/watchBtn0\nexpect no node BBSMain/watchBtn1\nexpect no node BBSMain/watchBtn2");
}

// A row's parts stand at their fractions of the plate, and the plates follow one another from the window's top edge
// without gaps. The time, the watch mark and the name, which share a line, do not run into one another.
TEST_F(PersonalBoardTest, ARowsPartsStandAtTheirPlacesOnThePlate) {
    openBoard(boardReply(3, "true"));
    Node& screen = *world().find("BBSMain");
    const auto onScreen = [](const Node& node) {
        return node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
    };
    const Rect design = screenGeometry().designRect();
    float top = design.y + (0.1083f + 0.7363f) * design.height;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Node& plateNode = *screen.FindDeep(fmt::format("listBase{}", i));
        const Rect plate = onScreen(plateNode);
        EXPECT_NEAR(plate.yMax(), top, 0.01f);
        top = plate.y;
        const auto part = [&](const std::string& name) { return onScreen(*plateNode.FindDeep(name)); };
        const auto fraction = [&](Vec2 point) { return (point - plate.min()) / plate.size(); };
        const Rect face = part("listFaceBG");
        const struct {
            const char* name;
            Vec2 point, expected;
        } places[] = {
            {"nameText", part("nameText").at({0, 0.5f}), {0.2883f, 0.7329f}},
            {"timeText", part("timeText").at({1, 0.5f}), {0.72f, 0.7329f}},
            {"commentText", part("commentText").at({0, 1}), {0.2583f, 0.56f}},
            {"loginLamp", part("loginLamp").centre(), {0.26f, 0.735f}},
            {"watchBtn", part(fmt::format("watchBtn{}", i)).centre(), {0.5264f, 0.7429f}},
            {"copy", part(fmt::format("copy{}", i)).centre(), {0.565f, 0.36f}},
            // Grown by 1.15 about the centre of the plate whose lower left corner stood there.
            {"listFaceBG", face.centre() - face.size() / (2 * 1.15f), {0.136f, 0.11f}},
        };
        for (const auto& each : places) {
            EXPECT_NEAR(fraction(each.point).x, each.expected.x, 0.001f) << each.name;
            EXPECT_NEAR(fraction(each.point).y, each.expected.y, 0.001f) << each.name;
        }
        EXPECT_NEAR(face.width, 1.15f * pictures().get("parts_017").size().x, 0.01f);
        const Rect copy = part(fmt::format("copy{}", i));
        EXPECT_NEAR(copy.width / plate.width, 0.62f, 0.001f);
        EXPECT_NEAR(copy.height / plate.height, 0.458f, 0.001f);
        const Rect watch = part(fmt::format("watchBtn{}", i));
        EXPECT_LT(watch.xMax(), part("timeText").x);
        EXPECT_LE(part("nameText").xMax(), watch.x);
        // The plate is as high as sets the lamp on the face's upper right corner, and the text starts clear of the
        // face.
        const Vec2 corner = face.at({1, 1}), lamp = part("loginLamp").centre();
        EXPECT_NEAR(lamp.x, corner.x, 0.25f * part("loginLamp").width);
        EXPECT_NEAR(lamp.y, corner.y, 0.25f * part("loginLamp").height);
        EXPECT_LE(face.xMax(), part("commentText").x);
    }
}

// News on the common board marks the friend button's lower left, half the mark's width left of its centre.
TEST_F(PersonalBoardTest, NewsOnTheCommonBoardMarksTheFriendButton) {
    std::string reply = boardReply(1, "true");
    openBoard(reply);
    play("expect no node BBSMain/bbsThreadIcon");
    reply.insert(reply.size() - 1, R"(,"common_board_new_reply":2)");
    play("server patch board.topic_list " + reply + "\ntap BBSMain/updateBtn\nwait idle\nshot board-common-news");
    Node& screen = *world().find("BBSMain");
    const Node& icon = *screen.FindDeep("bbsThreadIcon");
    ASSERT_TRUE(icon.activeInTree());
    const auto onScreen = [](const Node& node) {
        return node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
    };
    const Rect mark = onScreen(icon);
    const Vec2 friendCentre = onScreen(*screen.FindDeep("friendBtn")).centre();
    EXPECT_NEAR(mark.centre().x, friendCentre.x - mark.width / 2, 0.01f);
    EXPECT_NEAR(mark.centre().y, friendCentre.y - 0.6f * mark.height, 0.01f);
}

// What the owner wears behind and in front of the figure shows at the figure's centre, once both parts have come: the
// back part drawn before the figure and the front part after it.
TEST_F(PersonalBoardTest, TheOwnersBackAndFrontPartsFrameTheFigure) {
    std::string reply = boardReply(1, "true");
    reply.insert(reply.size() - 1, R"(,"owner_avatar":{"items":[101,1601,1701]})");
    openBoard(reply);
    play("wait node BBSMain/avatarObjBG\nwait node BBSMain/avatarObjFT\nwait idle\nshot board-worn-parts");
    Node& screen = *world().find("BBSMain");
    const Node& avatar = *screen.FindDeep("avatar");
    const auto& siblings = avatar.parent()->children();
    const auto order = [&](const char* name) {
        return std::ranges::find_if(siblings, [&](const auto& child) { return child->name == name; }) -
               siblings.begin();
    };
    EXPECT_LT(order("avatarObjBG"), order("avatar"));
    EXPECT_GT(order("avatarObjFT"), order("avatar"));
    for (const char* part : {"avatarObjBG", "avatarObjFT"}) {
        const Vec3 at = screen.FindDeep(part)->worldPosition();
        EXPECT_NEAR(at.x, avatar.worldPosition().x, 0.01f) << part;
        EXPECT_NEAR(at.y, avatar.worldPosition().y, 0.01f) << part;
    }

    // A board whose owner wears neither leaves both empty.
    play("server patch board.topic_list " + boardReply(1, "true") + "\ntap BBSMain/updateBtn\nwait idle");
    play("expect no node BBSMain/avatarObjBG\nexpect no node BBSMain/avatarObjFT");
}

// A greeting of 45 units is shown whole; a longer one is cut there, and its area opens it whole on any board.
TEST_F(PersonalBoardTest, ALongGreetingIsCutAndMayBeOpened) {
    const std::string fortyFive =
        "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五";
    openBoard(greetingReply(fortyFive));
    play("expect text " + fortyFive + "\nexpect no node BBSMain/commentContinue\nexpect no node BBSMain/greetingBtn");
    play("expect text BBSMain#1344\nscene MainFarm\ninclude common/farm.steps");
    openBoard(greetingReply(fortyFive + "甲乙"));
    play("expect text " + fortyFive +
         "…\nexpect no text 甲乙\nexpect node BBSMain/commentContinue\n"
         "expect tappable BBSMain/greetingBtn");
}

// The bottom asks for the next page while the server has one, but not once a hundred topics are held.
TEST_F(PersonalBoardTest, PagesUntilAHundredTopics) {
    openBoard(boardReply(10, "false", 3));
    play(R"(forget sent
            drag BBSMain/listBase3 by 0 -700 10
            wait sent board.topic_list p=1
            wait idle)");
    play("scene MainFarm\ninclude common/farm.steps");
    openBoard(boardReply(100, "false", 30));
    play("forget sent");
    for (int drag = 0; drag < 24; ++drag) play("drag BBSMain/List3D by 0 -700 4");
    play("wait idle\nexpect tappable BBSMain/listBase99\nexpect not sent board.topic_list p~1");
}

// The topic pop-up's watch change is the board row's too; it sends an empty reply for the server to refuse, which
// closes it over a reloaded board, and cuts a long one to 32 units.
TEST_F(PersonalBoardTest, TheTopicPopupRepliesAndWatchesThroughTheBoardsRow) {
    openBoard(boardReply(3, "true"));
    play(R"(tap BBSMain/listBase1
            wait tappable BBSMainListPop/watchBtn
            server patch board.add_watch {"res_code":0}
            tap BBSMainListPop/watchBtn
            wait sent board.add_watch topic=499
            wait idle)");
    EXPECT_EQ(board().bbsMain->BBSInfoList.at(1).watch, 1);
    play("server patch board.topic_list " + boardReply(3, "true") + R"(
            server patch board.post_reply {"res_code":3}
            tap BBSMainListPop/replyBtn
            type ""
            wait sent board.post_reply topic=499
            wait text BBSMainListPop#1226
            forget sent
            tap ErrorWnd/btn
            wait sent board.topic_list
            wait idle
            tap BBSMain/listBase1
            wait tappable BBSMainListPop/replyBtn)");
    play("server patch board.topic " + threadReply(0, 1, false) + R"(
            server patch board.post_reply {"res_code":0}
            tap BBSMainListPop/replyBtn
            type 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十
            wait sent board.post_reply topic=499 text=一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二
            wait scene BBS
            wait sent board.topic topic=499
            wait idle)");
}

// A cancelled keyboard sends nothing, and the next opening of the same writer offers what was typed.
TEST_F(PersonalBoardTest, ACancelledWriteIsOfferedAgainAndNotSent) {
    struct Case {
        const char* reach;
        const char* button;
        const char* api;
        /// A screen's menu steps aside for the keyboard and comes back; a pop-up keeps it hidden.
        bool menuBack;
    };
    const Case cases[] = {
        {"", "BBSMain/writeBtn", "board.post_topic", true},
        {"tap BBSMain/listBase1\nwait tappable BBSMainListPop/replyBtn", "BBSMainListPop/replyBtn", "board.post_reply",
         false},
        {"tap BBSMain/listBase1\ntap BBSMainListPop/replyListBtn\nwait tappable BBSReply/writeBtn", "BBSReply/writeBtn",
         "board.post_reply", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        openBoard(boardReply(3, "true"));
        play("server patch board.topic " + threadReply(0, 1, false));
        play(each.reach);
        play("wait idle\nforget sent");
        play(fmt::format("tap {}\nexpect no node menuBtn\nkey text 早安\nkey escape\nwait frames 5", each.button));
        play(each.menuBack ? "expect node menuBtn" : "expect no node menuBtn");
        play(fmt::format("expect not sent {}", each.api));
        play(fmt::format("server patch {} {{\"res_code\":0}}", each.api));
        play(fmt::format("tap {}\nkey enter\nwait sent {} text=早安\nwait idle", each.button, each.api));
    }
}

// Each opening of the topic pop-up shows the row tapped, not the one of the opening before.
TEST_F(PersonalBoardTest, TheTopicPopupShowsTheRowTappedEachTime) {
    openBoard(boardReply(3, "true"));
    play(R"(tap BBSMain/listBase1
            wait tappable BBSMainListPop/endBtn
            expect text 話題1
            tap BBSMainListPop/endBtn
            wait no node BBSMainListPop/GUI
            tap BBSMain/listBase0
            wait tappable BBSMainListPop/deleteBtn
            tap BBSMainListPop/deleteBtn
            wait tappable BBSDelete/yesBtn
            server patch board.delete_topic {"res_code":0})");
    play("server patch board.topic_list " + boardReply(3, "true") + R"(
          tap BBSDelete/yesBtn
          wait sent board.delete_topic topic=500
          wait idle)");
}

// A friend's thread during a room contest counts the room's score from nothing up to the show's cap.
TEST_F(PersonalBoardTest, TheThreadsYellCountKeepsWithinZeroAndTheCap) {
    openBoard(boardReply(1, "true"));
    for (const auto& [score, shown] : {std::pair{-5, "0"}, {123456789, "9999999"}, {4321, "4321"}}) {
        std::string reply = threadReply(0, 1, false);
        reply.insert(reply.size() - 1,
                     fmt::format(R"(,"contest":{{"id":301,"ticket":3,"day_ticket":5,"score":{},"limit":0}})", score));
        play("server patch board.topic " + reply);
        if (!board().bbsReply->isOpen()) {
            play("tap BBSMain/listBase0\ntap BBSMainListPop/replyListBtn\nwait sent board.topic topic=500\nwait idle");
        } else {
            play("tap BBSReply/updateBtn\nwait idle");
        }
        play(fmt::format("expect text {}", shown));
    }
}

// Without tickets the recovery button stands alone: the yell button's plate and text go with the button.
TEST_F(PersonalBoardTest, AThreadWithoutYellTicketsShowsOnlyTheRecovery) {
    openBoard(boardReply(1, "true"));
    std::string reply = threadReply(0, 1, false);
    reply.insert(reply.size() - 1, R"(,"contest":{"id":301,"ticket":0,"day_ticket":5,"score":10,"limit":0})");
    play("server patch board.topic " + reply + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait tappable BBSReply/yellRecoverBtn
          wait idle)");
    Node& thread = *world().find("BBSReply");
    for (const char* name : {"yellBtn", "yellBG", "yellObj"}) {
        EXPECT_FALSE(thread.FindDeep(name, Node::IncludeInactive)->activeInTree()) << name;
    }
    EXPECT_TRUE(thread.FindDeep("yellCountNum")->activeInTree());
}

// The room behind the thread loads again for a stamp that differs from the one before; a missing stamp counts as
// empty, and the opening empties it, so the first stamp loads the owner's room once more.
TEST_F(PersonalBoardTest, TheThreadsRoomLoadsAgainForEachNewStamp) {
    openBoard(boardReply(1, "true"));
    const auto withStamp = [](const char* stamp) {
        std::string reply = threadReply(0, 1, false);
        if (stamp) reply.insert(reply.size() - 1, fmt::format(R"(,"interior_updated":"{}")", stamp));
        return reply;
    };
    play("forget sent\nserver patch board.topic " + withStamp("A") + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait sent board.topic topic=500
          wait sent interior.get_status ouid=41
          wait sent interior.get_status ouid=41
          wait idle)");
    const std::pair<const char*, bool> refreshes[] = {
        {"A", false}, {nullptr, false}, {"A", true}, {"B", true}, {"B", false}};
    for (const auto& [stamp, reloads] : refreshes) {
        SCOPED_TRACE(stamp ? stamp : "none");
        play("forget sent\nserver patch board.topic " + withStamp(stamp) + "\ntap BBSReply/updateBtn\nwait idle");
        play(reloads ? "expect sent interior.get_status ouid=41" : "expect not sent interior.get_status");
    }

    // Without a stamp the room stays as the opening loaded it.
    play("server patch board.topic_list " + boardReply(1, "true") + "\ntap BBSReply/bbsBtn\nwait idle\nforget sent\n" +
         "server patch board.topic " + withStamp(nullptr) + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait sent board.topic topic=500
          wait sent interior.get_status ouid=41
          wait idle
          expect not sent interior.get_status)");
}

// The first list of a showing and a refreshed one fade in; a reload after a post appears at once.
TEST_F(PersonalBoardTest, TheThreadFadesInOnlyWhenOpenedOrRefreshed) {
    openBoard(boardReply(1, "true"));
    const auto alpha = [] { return world().find("BBSReply")->FindDeep("listComment")->get<Drawable>()->color.a; };
    play("server patch board.topic " + threadReply(0, 2, false) + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait sent board.topic topic=500
          wait node BBSReply/listComment
          wait frames 2)");
    EXPECT_LT(alpha(), 0.5f);
    play("wait frames 40");
    EXPECT_FLOAT_EQ(alpha(), 1);
    play("server patch board.topic " + threadReply(0, 2, false) + R"(
          forget sent
          tap BBSReply/updateBtn
          wait sent board.topic
          wait node BBSReply/listComment
          wait frames 2)");
    EXPECT_LT(alpha(), 0.5f);
    play("wait frames 40\nforget sent\nserver patch board.topic " + threadReply(0, 3, false) + R"(
          server patch board.post_reply {"res_code":0}
          tap BBSReply/writeBtn
          type 好
          wait sent board.topic
          wait node BBSReply/listComment
          wait frames 2)");
    EXPECT_FLOAT_EQ(alpha(), 1);
}

// A yell's bonus rises over the yell button, at 0.65 of the screen's height.
TEST_F(PersonalBoardTest, AYellsBonusRisesAboveTheYellButton) {
    openBoard(boardReply(1, "true"));
    std::string reply = threadReply(0, 1, false);
    reply.insert(reply.size() - 1, R"(,"contest":{"id":301,"ticket":3,"day_ticket":5,"score":10,"limit":0})");
    play("server patch board.topic " + reply + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait tappable BBSReply/yellBtn
          wait idle
          server patch contest.vote {"res_code":0,"reward":[{"item_kind":4,"item_id":0,"item_num":50}],"ticket":2}
          tap BBSReply/yellBtn
          wait node ContestVoteEffect/yellEffect)");
    const Vec3 button = world().find("yellBtn")->worldPosition();
    const Vec3 effect = world().find("yellEffect")->worldPosition();
    const Rect design = screenGeometry().designRect();
    EXPECT_FLOAT_EQ(effect.x, button.x);
    EXPECT_NEAR(effect.y, design.y + 0.65f * design.height, 0.01f);
}

// The newest reply stands lowest. A thread shorter than the window hangs from its top edge, as a full one that has
// been scrolled to its oldest reply does; a full one opens on its newest reply, on the window's bottom edge.
TEST_F(PersonalBoardTest, AShortThreadHangsFromTheWindowsTopAndAFullOneOpensOnItsBottom) {
    openBoard(boardReply(1, "true"));
    const Rect design = screenGeometry().designRect();
    const float windowTop = design.y + (0.1003f + 0.7663f) * design.height;
    const float windowBottom = design.y + 0.1003f * design.height;
    const auto rowOf = [](int index) {
        const Node& row = *world().find("BBSReply")->FindDeep(fmt::format("listBase{}", index));
        return row.parent()->worldTransform().apply(row.get<Widget>()->bounds());
    };
    play(R"(tap BBSMain/listBase0
            wait tappable BBSMainListPop/replyListBtn)");
    struct Case {
        int replies;
        const char* shot;
    };
    for (const Case& c : {Case{3, "thread-short"}, Case{10, "thread-full"}}) {
        SCOPED_TRACE(c.replies);
        play("server patch board.topic " + threadReply(0, c.replies, false) +
             (c.replies == 3 ? "\ntap BBSMainListPop/replyListBtn" : "\ntap BBSReply/updateBtn") + R"(
              wait sent board.topic
              wait idle
              wait frames 30
              shot )" +
             c.shot);
        // Each older row stands on the one after it.
        for (int i = 1; i < c.replies; ++i) EXPECT_NEAR(rowOf(i).y, rowOf(i - 1).yMax(), 0.01f) << i;
        const Rect newest = rowOf(0), oldest = rowOf(c.replies - 1);
        if (c.replies == 3) {
            EXPECT_NEAR(oldest.yMax(), windowTop, 0.01f);
            EXPECT_GT(newest.y, windowBottom + 100);
        } else {
            EXPECT_NEAR(newest.y, windowBottom, 0.01f);
            EXPECT_GT(oldest.yMax(), windowTop);
        }
    }
}

// Older replies come in above by the oldest held, and stop at a hundred whatever the server says.
TEST_F(PersonalBoardTest, TheThreadPagesUpwardsUntilAHundredReplies) {
    openBoard(boardReply(1, "true"));
    play("server patch board.topic " + threadReply(100, 10, true) + R"(
          tap BBSMain/listBase0
          tap BBSMainListPop/replyListBtn
          wait sent board.topic topic=500
          wait idle
          forget sent)");
    play("server patch board.topic " + threadReply(90, 10, false) + R"(
          drag BBSReply/List3D by 0 700 10
          wait sent board.topic first=101
          wait idle)");
    const BBSReply& thread = *board().bbsReply;
    ASSERT_EQ(thread.BBSInfoList.size(), 20u);
    EXPECT_EQ(thread.BBSInfoList.back().idx, 91);
    EXPECT_EQ(thread.BBSInfoList.back().name, "阿土伯");

    play("server patch board.topic " + threadReply(0, 100, true) + R"(
          tap BBSReply/updateBtn
          wait idle
          forget sent)");
    for (int drag = 0; drag < 24; ++drag) play("drag BBSReply/List3D by 0 700 4");
    play("wait idle\nexpect tappable BBSReply/listBase99\nexpect not sent board.topic");
}

} // namespace
} // namespace grelo
