/*
 * Plays both sides of a proposal with two sample users. The player first proposes to the one at
 * index 1 of friendList, then answers the one at index 2, who is copied into proposeList for the
 * proposal screen. Since that is a copy, keepProposer has to carry each change back before a later
 * scene reads friendList. The steps move on as taps and dialogues write the next scene, and a
 * scene whose pop-up has no button yet is tried again.
 */
#include "game/tutorial/lessons/tutorial_propose.h"

#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/user_card.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/lesson_users.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/tutorial/screens/tuto_propose_list.h"
#include "game/tutorial/screens/tuto_propose_popups.h"

namespace grelo {
namespace {

/// The card has found a friend in good standing, with the friendship that a proposal needs.
void befriend(FriendUser& user) {
    user.friendState = 1;
    // Replaces the 999 from lessonSuitor with exactly the amount needed, so the lesson follows the
    // tunable when that changes.
    user.friendship = AppDefine::tunables().PROPOSE_FRIENDSHIP_NEED;
    user.goodStatus = 1;
}

} // namespace

TutorialPropose::TutorialPropose(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_Propose, Scene_999, Wait) {}

void TutorialPropose::InitFriendUserList() {
    friendList.clear();
    // Scene_060 appends to this list and later scenes read its first entry, so a proposer left
    // from an earlier run would be taken for the new one.
    proposeList.clear();
    friendList.push_back(playerEntry(MarriageStatus::None, true));
    const SexEnum sex = otherSex(AppFunc::player().sex);
    // Picks names to fit the sex: a woman playing gets men and the texts 606 and 607, while a man,
    // or a player of neither sex, gets women and the texts 616 and 617.
    const bool men = sex == SexEnum::Man;
    // The two suitors get different ids, -10 and -9, so they can be told apart by id as well as by
    // index.
    friendList.push_back(lessonSuitor(-10, sex, T::_(men ? "TutorialPropose#606" : "TutorialPropose#616")));
    friendList.push_back(lessonSuitor(-9, sex, T::_(men ? "TutorialPropose#607" : "TutorialPropose#617")));
}

void TutorialPropose::startView() {
    InitFriendUserList();
    showFriendList(friendList);
}

std::vector<TutorialStep> TutorialPropose::steps() {
    TutoFriendList& list = *parentBase.tutoFriendList;
    TutoFriendProposeList& proposals = *parentBase.tutoFriendProposeList;
    UserCard& card = *parentBase.tutoFriendListPopup;
    return {
        {Scene_000, bind([this] { dialogue(0, Scene_010); })},
        {Scene_010, bind([this, &list, &card] {
             closeDialogue();
             list.armRow(1, [this, &card] {
                 // The row is changed just before the card opens on it, so the card already has
                 // the friendship that a proposal needs.
                 befriend(friendList.at(1));
                 card.openAsIs(friendList.at(1), UserCard::State::Friend);
                 scene = Scene_020;
             });
         }),
         true},
        {Scene_020, bind([this] {
             armCardButton(CardButton::ProposeBtn, Scene_020, [this] {
                 TutoProposeApply& apply = *parentBase.tutoProposeApply;
                 apply.setActive(true);
                 // The pop-up is made active, then filled, and only then rises, so it does not
                 // come up with the user of an earlier run.
                 apply.setInfo(friendList.at(1).getUserStatus());
                 apply.Rise();
                 scene = Scene_030;
             });
         })},
        {Scene_030, bind([this, &card] {
             card.Hide();
             // The button may not exist yet when the scene begins. Hide stands above this check,
             // so it is reached again on each try.
             if (!parentBase.tutoProposeApply->yesButton()) return retry(Scene_030);
             parentBase.tutoProposeApply->setTutoPropose030(Scene_040);
         })},
        {Scene_040, bind([this] { dialogue(40, Scene_050); })},
        {Scene_050, bind([this, &list] {
             closeDialogue();
             // The list on show holds friendList itself, so the count has to be written before
             // setList builds the rows again.
             friendList.at(1).proposal_cnt = 1;
             list.setList();
             list.showProposals([this] { scene = Scene_060; });
         }),
         true},
        {Scene_060, bind([this, &list, &proposals] {
             list.setActive(false);
             // push_back copies the entry. From here on the proposer exists twice, in
             // proposeList[0] and in friendList[2].
             proposeList.push_back(friendList.at(2));
             proposals.setActive(true);
             proposals.setTutoPropose060(proposeList);
             // Comes after the proposal list has been set up, so that what the list wrote into its
             // entry reaches friendList too.
             keepProposer();
             dialogue(60, Scene_070);
         })},
        {Scene_070, bind([this, &proposals, &card] {
             closeDialogue();
             proposals.armRow(0, [this, &card] {
                 befriend(proposeList.at(0));
                 // befriend has changed only the copy in proposeList. Without this call, Scene_080
                 // would read the proposer from friendList as they were before.
                 keepProposer();
                 card.openAsIs(proposeList.at(0), UserCard::State::Friend);
                 scene = Scene_080;
             });
         }),
         true},
        {Scene_080, bind([this] {
             armCardButton(CardButton::ProposeConfirm, Scene_080, [this] {
                 // Taken from friendList, which keepProposer has brought up to date, including the
                 // expiry used below.
                 const FriendUser& proposer = friendList.at(2);
                 TutoProposeRequest& answer = *parentBase.tutoProposeRequest;
                 answer.setActive(true);
                 answer.setInfo(proposer.getUserStatus(), proposer.recv_proposal_expiry, proposer.avatar);
                 answer.Rise();
                 scene = Scene_090;
             });
         })},
        {Scene_090, bind([this, &card] {
             card.Hide();
             if (!parentBase.tutoProposeRequest->yesButton()) return retry(Scene_090);
             parentBase.tutoProposeRequest->setTutoPropose090(Scene_100);
         })},
        {Scene_100, bind([this] {
             parentBase.tutoProposeRequest->Hide();
             dialogue(100, Scene_110);
         })},
        {Scene_110, bind([this, &proposals] {
             closeDialogue();
             proposals.setTutoPropose110([this] { scene = Scene_120; });
         }),
         true},
        {Scene_120, bind([this, &list, &proposals] {
             proposals.setActive(false);
             list.setActive(true);
             // Set before showFriends, so that the list knows of the couple when it shows its
             // rows.
             list.coupleID = 1;
             list.showFriends(friendList);
             list.showDivorceRequest();
             list.armBack([this] { scene = Scene_999; });
         }),
         true},
    };
}

void TutorialPropose::keepProposer() {
    // Copies the whole entry, one way only, from proposeList to friendList. It does nothing while
    // there is no proposal or while the list has fewer than its three rows.
    if (!proposeList.empty() && friendList.size() >= 3) friendList[2] = proposeList.front();
}

void TutorialPropose::beforeReport() {
    // The profile kind is kept in the game's data and not in the lesson, so it would outlast the
    // lesson if it were not put back here.
    AppFunc::getGameData().m_profileKind = ProfileKind::None;
}

} // namespace grelo
