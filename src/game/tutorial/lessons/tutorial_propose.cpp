#include "game/tutorial/lessons/tutorial_propose.h"

#include "game/core/date_time.h"
#include "game/core/define_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/proposal/engage_show.h"
#include "game/couple/proposal/propose_answer.h"
#include "game/couple/proposal/propose_invite.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/user_card.h"
#include "game/menu/short_menu_func.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/lesson_controls.h"
#include "game/tutorial/lessons/lesson_users.h"
#include "game/tutorial/screens/sample_users.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/tutorial/screens/tuto_propose_list.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

/// The card has found a friend in good standing, with the friendship that a proposal needs.
void befriend(FriendUser& user) {
    user.friendState = 1;
    user.friendship = AppDefine::tunables().PROPOSE_FRIENDSHIP_NEED;
    user.goodStatus = 1;
}

/// The face that the friend list gives the same user.
std::string portraitOf(const FriendUser& user) {
    return samplePortrait(user.sex, user.name, "TutoFriendList#1041", "TutoFriendList#1047");
}

} // namespace

TutorialPropose::TutorialPropose(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_Propose, Scene_999, Wait) {}

void TutorialPropose::InitFriendUserList() {
    friendList.clear();
    proposeList.clear();
    friendList.push_back(playerEntry(MarriageStatus::None, true));
    const SexEnum sex = otherSex(AppFunc::player().sex);
    const bool men = sex == SexEnum::Man;
    friendList.push_back(lessonSuitor(-10, sex, T::_(men ? "TutorialPropose#606" : "TutorialPropose#616")));
    friendList.push_back(lessonSuitor(-9, sex, T::_(men ? "TutorialPropose#607" : "TutorialPropose#617")));
}

void TutorialPropose::startView() {
    InitFriendUserList();
    showFriendList(friendList);
}

std::vector<TutorialStep> TutorialPropose::steps() {
    Arming& arming = parentBase.arming();
    TutoFriendList& list = *parentBase.tutoFriendList;
    TutoFriendProposeList& proposals = *parentBase.tutoFriendProposeList;
    UserCard& card = *parentBase.tutoFriendListPopup;
    return {
        {Scene_000, bind([this] { dialogue(0, Scene_010); })},
        {Scene_010, bind([this, &list, &card] {
             closeDialogue();
             list.armRow(1, [this, &card] {
                 befriend(friendList.at(1));
                 card.openAsIs(friendList.at(1), UserCard::State::Friend);
                 scene = Scene_020;
             });
         }),
         true},
        {Scene_020, bind([this] {
             armCardButton(CardButton::ProposeBtn, Scene_020, [this] {
                 const FriendUser& chosen = friendList.at(1);
                 parentBase.tutoProposeApply->open(chosen.getUserStatus(), std::nullopt, portraitOf(chosen));
                 inviteWords(chosen);
                 darkenControls(parentBase.arming(), parentBase.tutoProposeApply->node(), {"yesBtn", "noBtn"});
                 scene = Scene_030;
             });
         })},
        {Scene_030, bind([this, &arming, &card] {
             card.Hide();
             GUI3DTextureBase* yes = controlOf(parentBase.tutoProposeApply->node(), "yesBtn");
             if (!yes) return retry(Scene_030);
             arming.arm(
                 *yes, CursorPlace::UpsideDown, [this] { propose(); }, "ok");
         })},
        {Scene_040, bind([this] { dialogue(40, Scene_050); })},
        {Scene_050, bind([this, &list] {
             closeDialogue();
             friendList.at(1).proposal_cnt = 1;
             list.setList();
             list.showProposals([this] { scene = Scene_060; });
         }),
         true},
        {Scene_060, bind([this, &list, &proposals] {
             list.setActive(false);
             proposeList.push_back(friendList.at(2));
             proposals.setActive(true);
             proposals.setTutoPropose060(proposeList);
             keepProposer();
             dialogue(60, Scene_070);
         })},
        {Scene_070, bind([this, &proposals, &card] {
             closeDialogue();
             proposals.armRow(0, [this, &card] {
                 befriend(proposeList.at(0));
                 keepProposer();
                 card.openAsIs(proposeList.at(0), UserCard::State::Friend);
                 scene = Scene_080;
             });
         }),
         true},
        {Scene_080, bind([this] {
             armCardButton(CardButton::ProposeConfirm, Scene_080, [this] {
                 const FriendUser& proposer = friendList.at(2);
                 parentBase.tutoProposeRequest->open(proposer.getUserStatus(), proposer.recv_proposal_expiry,
                                                     proposer.avatar, portraitOf(proposer));
                 answerWords(proposer);
                 darkenControls(parentBase.arming(), parentBase.tutoProposeRequest->node(),
                                {"yesBtn", "noBtn", "refuseBtn"});
                 scene = Scene_090;
             });
         })},
        {Scene_090, bind([this, &arming, &card] {
             card.Hide();
             GUI3DTextureBase* yes = controlOf(parentBase.tutoProposeRequest->node(), "yesBtn");
             if (!yes) return retry(Scene_090);
             // No answer goes: the tap only moves the lesson on.
             arming.arm(
                 *yes, CursorPlace::Corner, [this] { scene = Scene_100; }, "ok");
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
             list.coupleID = 1;
             list.showFriends(friendList);
             list.showDivorceRequest();
             list.armBack([this] { scene = Scene_999; });
         }),
         true},
    };
}

/// The proposal's pop-up in the lesson's words: whom, until when the answer may come, and what follows.
void TutorialPropose::inviteWords(const FriendUser& chosen) {
    // The player's partner is of the other sex.
    const std::string partner =
        T::_(AppFunc::player().sex == SexEnum::Man ? "TutoProposeApply#338" : "TutoProposeApply#337");
    const DateTime deadline = DateTime::now().addSeconds(AppDefine::PROPOSE_TIME_LIMIT);
    relabel(parentBase.tutoProposeApply->node(),
            {{"title", T::_("TutoProposeApply#197")},
             {"nameObj", chosen.name},
             {"timeText", T::_("TutoProposeApply#344", deadline.year(), deadline.month(), deadline.day(),
                               deadline.hour(), deadline.minute())},
             {"explainObj", T::_("TutoProposeApply#238")},
             {"explainText", T::_("TutoProposeApply#339", partner)}});
}

/// The answer's pop-up in the lesson's words; its time left counts on as the real one's does.
void TutorialPropose::answerWords(const FriendUser& proposer) {
    parentBase.tutoProposeRequest->timeKey = "TutoProposeRequest#453";
    relabel(parentBase.tutoProposeRequest->node(), {{"title", T::_("TutoProposeRequest#203")},
                                                    {"nameObj", proposer.name},
                                                    {"explainText", T::_("TutoProposeRequest#244")}});
    inkText(parentBase.tutoProposeRequest->node(), "explainText");
}

/// Nothing is sent: the engagement plays, and the lesson goes on once it has ended by itself.
void TutorialPropose::propose() {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    parentBase.tutoProposeApply->Hide();
    const std::string name = friendList.at(1).name;
    parentBase.engageShow->startShow(bind([this, name] {
        scene = Scene_040;
        ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
        showMessage(T::_("TutoProposeApply#484", name));
    }));
}

void TutorialPropose::keepProposer() {
    if (!proposeList.empty() && friendList.size() >= 3) friendList[2] = proposeList.front();
}

void TutorialPropose::beforeReport() {
    AppFunc::getGameData().m_profileKind = ProfileKind::None;
}

} // namespace grelo
