/*
 * Checks the friend list from its plain rules up to the running scene. Filtering, sorting, comment
 * cutting, row placement and present waiting times are tested on hand-made data after an empty
 * launch or none. The FriendListTest cases patch the server's friend.list reply or pick a preset
 * player, enter the Friend scene and then read the list's state and nodes. Patches and presets
 * must come before enter, while edits to the player's record in memory come after it and need the
 * list to be refreshed.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "drive/inspect.h"
#include "game/core/dates.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/friend_base.h"
#include "game/friends/list/friend_list.h"
#include "game/friends/list/friend_order.h"
#include "game/friends/list/list_ui.h"
#include "game/ui/greeting_colors.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using testing::ElementsAre;

// The login time is the same for everyone unless given, so it does not matter in the filter cases.
// A couple index of -1 stands for a single user.
FriendUser user(int id, SexEnum sex, int couple, std::string login = "2025-05-14 10:00:00") {
    return {.user_id = id, .sex = sex, .last_login_dttm = std::move(login), .couple_idx = couple};
}

// Reduces a list to its ids, so that one comparison covers both who is left and in what order.
std::vector<int> ids(const std::vector<FriendUser>& list) {
    std::vector<int> result;
    for (const FriendUser& each : list) result.push_back(each.user_id);
    return result;
}

// Starts the game without a scene of its own; the present wait test reuses this fixture under
// another name.
class FriendOrder : public GameTest {
protected:
    void SetUp() override { launchEmpty(); }
};

TEST_F(FriendOrder, FiltersCombineAndEachKeyOrdersItsWay) {
    using enum SexEnum;
    // Every mix of sex and marital state occurs once: 1 is a single man, 2 a married woman, 3 a
    // single woman and 4 a married man.
    const std::vector<FriendUser> all{user(1, Man, -1), user(2, Woman, 3), user(3, Woman, -1), user(4, Man, 5)};
    struct Case {
        std::vector<bool> chosen;
        std::vector<int> kept;
    };
    // The four flags choose men, women, singles and married users. Flags from both pairs must hold
    // together, so women and married leave 2 alone. No flag set, or no flags at all, keeps
    // everyone, and the order never changes in these cases.
    for (const auto& [chosen, kept] : std::vector<Case>{{{false, true, false, true}, {2}},
                                                        {{true, false, false, false}, {1, 4}},
                                                        {{false, false, true, false}, {1, 3}},
                                                        {{false, false, false, false}, {1, 2, 3, 4}},
                                                        {{}, {1, 2, 3, 4}}}) {
        // The filter edits the list in place, so each case starts from a fresh copy.
        std::vector<FriendUser> list = all;
        FriendFilter(list, chosen);
        EXPECT_EQ(ids(list), kept);
    }

    std::vector<FriendUser> list{user(1, Man, -1, "2025-05-10 00:00:00"), user(2, Man, -1, "2025-05-14 00:00:00"),
                                 user(3, Man, -1, "")};
    list[0].friend_dttm = "2024-01-01 00:00:00";
    list[1].friend_dttm = "2025-01-01 00:00:00";
    list[2].friend_dttm = "2023-01-01 00:00:00";
    list[0].friendship = 50;
    list[2].friendship = 90;
    // Only user 2 has new replies. This plays no part until the last argument of FriendSort is
    // true.
    list[1].new_reply = 2;
    // The list is not reset between the sorts: each one starts from the order the one before it
    // left.
    FriendSort(list, -1, false);
    EXPECT_THAT(ids(list), ElementsAre(1, 2, 3)) << "no key keeps the server's order";
    // The latest login comes first: 14 May, then 10 May. A user without a login time goes last.
    FriendSort(list, static_cast<int>(FriendSortKey::LastLogin), false);
    EXPECT_THAT(ids(list), ElementsAre(2, 1, 3));
    FriendSort(list, static_cast<int>(FriendSortKey::FriendEntry), false);
    EXPECT_THAT(ids(list), ElementsAre(3, 1, 2)) << "the oldest friends first";
    FriendSort(list, static_cast<int>(FriendSortKey::Friendship), false);
    EXPECT_THAT(ids(list), ElementsAre(3, 1, 2));
    // Only the front is checked, as the board order is meant to lift the user with new replies
    // there despite having no friendship points set.
    FriendSort(list, static_cast<int>(FriendSortKey::Friendship), true);
    EXPECT_EQ(list.front().user_id, 2) << "the board order overrides the key";

    // The chosen filters are joined with a dot, and the sort key follows after the slash.
    EXPECT_EQ(sortDescription({false, true, false, true}, 0), "女性・已婚／最近登入");
}

TEST(FriendRows, ACommentIsNeverCutInsideACharacter) {
    // Each of these characters counts as one, so thirteen are cut to twelve.
    EXPECT_EQ(cutComment("一二三四五六七八九十一二三", 12), "一二三四五六七八九十一二");
    // The sprout takes two units: it goes whole or not at all.
    EXPECT_EQ(cutComment("一二三四五六七八九十一🌱", 12), "一二三四五六七八九十一");
    // Ten characters and the two units of the sprout make exactly twelve, so nothing is cut.
    EXPECT_EQ(cutComment("一二三四五六七八九十🌱", 12), "一二三四五六七八九十🌱");
}

// The name stands at one place of the cell in both layouts, at its own size; a short name is not shrunk.
TEST_F(FriendOrder, ARowsNameStandsAtItsPlaceInBothLayouts) {
    const View view(world().scene().addChild("Base"));
    const Rect cell{-200, -50, 520, 100};
    for (const ListRow::Layout layout : {ListRow::Layout::Older, ListRow::Layout::Newer}) {
        SCOPED_TRACE(layout == ListRow::Layout::Older ? "older" : "newer");
        const ListRow row(view.group("cell", cell), 0, layout);
        const GUI3DTextBase& name = row.name("小滿");
        const Rect box = name.bounds();
        EXPECT_EQ(name.fontSize(), 48);
        // The place is a share of the cell: the left edge at -200 + 53.04 = -146.96, and the
        // middle of the height at -50 + 82.5 = 32.5.
        EXPECT_NEAR(box.x, cell.x + 0.102f * cell.width, 0.01f);
        EXPECT_NEAR(box.centre().y, cell.y + 0.825f * cell.height, 0.01f);
        EXPECT_FLOAT_EQ(name.node().scale.x, 1);
    }
}

class FriendListTest : public GameTest {
protected:
    void SetUp() override { launch(); }

    // Looks up the current scene's list on every call, so enter has to run first and a later entry
    // is picked up.
    static FriendList& list() { return FriendBase::current()->friendList(); }
    void enter() { play("scene Friend\nwait scene Friend\nwait sent user.myroom\nwait idle"); }
};

using FriendListRules = FriendOrder;

// The wait is the whole minutes left of an hour plus one, capped at 60. Ten minutes after sending,
// 50 are left and 51 is shown; at the moment of sending, 61 becomes 60, as does a time in the
// future. There is no lower limit: two hours later the result is -59.
TEST_F(FriendListRules, ThePresentWaitIsTheMinutesLeftAndOneNeverMoreThanAnInterval) {
    const DateTime now = CommonFunc::setDateTime("2025-05-14 12:00:00");
    const std::pair<const char*, std::int64_t> cases[] = {
        {"2025-05-14 11:50:00", 51}, {"2025-05-14 11:50:30", 51},  {"2025-05-14 12:00:00", 60},
        {"2025-05-14 12:05:00", 60}, {"2025-05-14 10:00:00", -59},
    };
    for (const auto& [sent, minutes] : cases) EXPECT_EQ(FriendList::presentWaitMinutes(sent, now), minutes) << sent;
}

TEST_F(FriendListTest, TwentyRowsMakeAPageAndTheArrowsGoRound) {
    play("player farmer\ninclude common/farm.steps");
    std::string rows = R"({"user_id":1001,"name":"我"})";
    // Twenty friends follow the player's own row, which makes 21 rows, one more than a page holds.
    for (int id = 41; id < 61; ++id) rows += fmt::format(R"(,{{"user_id":{},"name":"N{}"}})", id, id);
    play(R"(server patch friend.list {"friends":[)" + rows + "]}");
    enter();
    EXPECT_EQ(list().shown().size(), 21u);
    EXPECT_EQ(list().totalPages(), 2);
    // At the top of a long page the bar's centre rests on the list's upper right corner.
    const Rect area = drive::findNodes("FriendList/List").at(0)->get<Scroller>()->content().box();
    const Node& bar = *drive::findNodes("FriendList/scrollBarList").at(0);
    EXPECT_FLOAT_EQ(bar.position.x, area.xMax());
    EXPECT_FLOAT_EQ(bar.position.y, area.yMax());
    // Going left from the first page wraps round to the last.
    play("expect text \"1 / 2\"\nexpect node FriendList/base19\ntap FriendList/leftBtn\nexpect text \"2 / 2\"");
    // Row nodes are numbered anew on each page, so the single row of page two is base0. Going
    // right from there wraps back to page one.
    play(
        "expect node FriendList/base0\nexpect no node FriendList/base1\ntap FriendList/rightBtn\nexpect text \"1 / "
        "2\"");
}

// The row's lower line and the friendship above it: the friend-days pill, the present box, the birthday and the
// friendship caption each keep clear of the others in every row, the player's own and the spouse's among them.
TEST_F(FriendListTest, TheLowerLineOfARowKeepsItsPiecesApart) {
    play("player married\ninclude common/farm.steps");
    enter();
    const std::string kinds[] = {"friend_dttm_frame", "presentIcon", "birthicon", "birth", "birthdttm", "friendShip"};
    int rows = 0;
    // Cells are numbered without gaps, so the first missing one ends the loop.
    for (int row = 0;; ++row) {
        const std::string cell = "FriendList/cell" + std::to_string(row);
        if (drive::findNodes(cell).empty()) break;
        std::vector<std::pair<std::string, Rect>> pieces;
        for (const std::string& kind : kinds) {
            // A row without this kind of piece finds no node and adds nothing.
            for (const Node* node : drive::findNodes(cell + "/" + kind + std::to_string(row))) {
                // Touching edges are meant; a sliver of rounding is not an overlap.
                const Rect box = node->get<Widget>()->bounds();
                pieces.emplace_back(kind, Rect{box.x + 0.5f, box.y + 0.5f, box.width - 1, box.height - 1});
            }
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(pieces[i].second.overlaps(pieces[j].second))
                    << "row " << row << ": " << pieces[i].first << " and " << pieces[j].first;
        }
        // Only rows with at least four of the pieces count. The check after the loop then makes
        // sure that enough crowded rows were seen, since an empty list would have no overlaps
        // either.
        rows += pieces.size() >= 4;
    }
    EXPECT_GE(rows, 8);
}

// Status 1 has to open the page as Request, while 3 and 4 have to open it as Apply.
TEST_F(FriendListTest, TheProposalButtonOpensTheSentSideOnlyForAnAnsweredProposal) {
    play("player farmer\ninclude common/farm.steps");
    for (const int status : {1, 3, 4}) {
        play(fmt::format(R"(server patch friend.list {{"send_proposal":{{"status":{}}}}})", status));
        enter();
        play("tap FriendList/proposeBtn\nwait sent friend.proposal_list\nwait idle");
        EXPECT_EQ(AppFunc::getGameData().m_friendPropKind,
                  status == 1 ? FriendPropKind::Request : FriendPropKind::Apply)
            << status;
        // Back to the list before the next round patches the reply and enters the scene again.
        play("tap FriendProposeList/backBtn\nwait idle");
    }
}

TEST_F(FriendListTest, AKindWithoutAPageOfItsOwnEntersOnTheList) {
    // As after a present screen that the scene was left from.
    play("player farmer\ninclude common/farm.steps");
    // Set before entering, because the scene chooses its first page from this value.
    AppFunc::getGameData().m_friendKind = FriendKind::Present;
    enter();
    EXPECT_TRUE(list().isOpen());
    play("expect node FriendList/base0");
}

TEST_F(FriendListTest, ASinglePlayersWeddingNoticeWithoutAnIndexIsNoOwnWedding) {
    play("player farmer\ninclude common/farm.steps");
    // A single player's index is -1, which a notice without an index also gets.
    play(R"(server patch friend.list {"wedding":{"name_0":"甲","name_1":"乙"}})");
    enter();
    play("wait idle\nexpect not sent friend.attend_wedding invit~");
    // Confirms the premise: the player's index really is the -1 that the notice could be mistaken
    // for.
    EXPECT_EQ(AppFunc::player().coupleIdx, -1);
}

TEST_F(FriendListTest, OnlyACouplesRowsCountDownToItsDivorce) {
    for (const char* preset : {"farmer", "married"}) {
        play(fmt::format("player {}\ninclude common/farm.steps", preset));
        enter();
        // Both players get the same date, so the couple index is what decides whether the
        // countdown appears.
        AppFunc::player().divorceDttm = "2030-01-01 00:00:00";
        // The date was changed in memory after the rows were built; this builds them again.
        list().FilterSort();
        play("wait idle");
        const bool married = AppFunc::player().coupleIdx >= 0;
        // The spouse's row, second; a single player's friends are single too.
        play(married ? "expect node FriendList/requestTimeText1" : "expect no node FriendList/requestTimeText1");
    }
}

TEST_F(FriendListTest, TheOwnCardWritesTheCommentIntoTheOwnRecord) {
    play("player married\ninclude common/farm.steps");
    enter();
    UserStatus& player = AppFunc::player();
    // Forty characters in the editor's third colour: the row shows the card's form, the first 32 in that colour.
    std::string longer = "新的問候";
    for (int i = 0; i < 36; ++i) longer += "字";
    player.comment = longer;
    player.commentColor = 3;
    const auto own = std::ranges::find(list().friends(), player.id, &FriendUser::user_id);
    ASSERT_NE(own, list().friends().end());
    // The card is a copy of the list's own entry with just goodNum changed, so the new comment and
    // colour have to come from the player's record.
    FriendUser card = own->clone();
    card.goodNum = 3;
    list().UpdateGoodStatus(card);
    // Looked up again, so that the check does not depend on the earlier iterator outliving the
    // update.
    const auto after = std::ranges::find(list().friends(), player.id, &FriendUser::user_id);
    EXPECT_EQ(after->comment, longer);
    EXPECT_EQ(after->commentColor, 3);
    EXPECT_EQ(after->goodNum, 3);
    // The player's comment must not spill into anybody else's entry.
    for (const FriendUser& other : list().friends()) {
        if (other.user_id != player.id) EXPECT_NE(other.comment, longer);
    }
    const GUI3DTextBase& row = *drive::findNodes("FriendList/comment0").at(0)->get<GUI3DTextBase>();
    // The entry keeps all 40 characters; only the row's text is cut to 32.
    EXPECT_EQ(row.text(), cutComment(longer, 32));
    EXPECT_EQ(row.label().color, *greetingColor(3));
}

} // namespace
} // namespace grelo
