#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/avatar/avatar_dl_finish.h"
#include "game/data/records/outfit.h"
#include "game/data/records/rankings.h"
#include "game/data/user_status.h"
#include "game/home/home_screen.h"
#include "game/home/profile/profile_rules.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class AnimControl;
class AvatarScalingDisp;
class MarriageLevelUpPop;
class TouchChecker;
class PendingDivorcePopup;
namespace AvatarPreview {
class FrameSet;
class PopupProfile;
} // namespace AvatarPreview

/// One user's profile, the player's or anybody's, with the buttons of every relation between the two. It shows the
/// selected user (`m_selectUserId`) and fetches the profile again whenever `reload` is called. The pop-ups that its
/// buttons raise belong to the home scene (`HomeScreen::windows`) or to other folders (`HomeScreen::openers`).
class myHomeProfile final : public Popup {
public:
    enum class Scene { SetUser, SetUserWait, Update };

    explicit myHomeProfile(HomeScreen& home);

    /// Shows the profile and fetches it from the start.
    void reload();
    /// The greeting editor has saved.
    void setComment(const std::string& text, int color);
    void getServerMarriageStatus(MarriageStatus picked);
    /// `leave` closes the reduction pop-up, after a success or the error pop-up.
    void getServerDivorceDecrease(Action leave = {});

    const UserStatus& shownUser() const { return userStatus; }
    const UserWearAvatar& shownAvatar() const { return wearAvatar; }
    Scene scene = Scene::SetUser;
    /// The shown user's past contest results, for the ranking pop-up.
    std::vector<RankingRegularResultItemInfo> rankRegularResultList;
    std::vector<RankingSpecialResultItemInfo> rankSpecialResultList;

private:
    void InitView(const View& view) override;
    void onStep() override;
    void onClosed() override;

    void buildInformation(const View& screen);
    void buildWindowButtons(const View& screen);
    void btnInit(const View& screen);
    GUI3DTextureBase& topButton(const View& screen, std::string name, std::string_view picture, Action action);

    void sendProfile();
    void getRequestProfile(const Json& reply);
    void setView();
    void setBtn();
    void setAvatar();
    void showComment();
    void setProposeList();
    void setBirth();

    bool isOwn() const;
    void selectUser() const;
    /// The error pop-up's way back: the player's own profile.
    Action backToOwn();

    void OnFriendList();
    void OnFriendReply();
    void OnSearchList();
    void OnPropList();
    void OnFarm();
    void OnBoard();
    void OnPresent();
    void openPresent();
    void OnPropApply();
    void OnPropApplyConfirm();
    void OnPropApplyRequest();
    void OnPropClose();
    void OnDivorce();
    void OnRemove();
    void OnFriendApply();
    void OnFriendApplyConfirm();
    void OnFriendApplyRequest();
    void OnGreeting();
    void OnBirthPublic();
    void OnAvatarGood();
    void OnDivorceLog();
    void OnMarriageStatus();
    void OnRanking();
    void OnBlackList();
    void OnBlackListAdd();
    void OnBlackListSub();
    void OnAvatar();
    void OnCodeHeld(int frames);

    void getRequestBirth(int sent, const Json& reply);
    void getRequestGood(const Json& reply);
    void marriageLevelUp(std::string text);
    void getRequestCloseProposal(const Json& reply);
    void getRequestRanking(const Json& reply);

    HomeScreen& parentBase;
    UserStatus userStatus;
    UserWearAvatar wearAvatar;
    ProfileRules::Buttons shownButtons;
    int proposeKind = 0;
    bool onceSetAvataerFlag = false;
    bool onceProposeShowFlag = false;
    /// The long press on the user code has copied it.
    bool isDraged = false;
    std::optional<AvatarDLFinish> avatarDLFinish;

    Handle<AvatarPreview::FrameSet> avatarFrame;
    Handle<GUI3DTextureBase> avatarBG;
    Handle<GUI3DTextBase> nameObj, userSearchId, levelSynthesis, lastLogin, levelFarm, farmExpNext, growSkill,
        levelMarriage, marriageExpNext, objectSkill, married, divorceNum, marriageStatusObj, avatarGood, birth,
        constellationText, comment, commentContinue;
    /// Each label and the value that it names.
    std::vector<std::pair<Handle<GUI3DTextBase>, Handle<GUI3DTextBase>>> labels_;
    Handle<GUI3DTextureBase> marriageIcon, proposeTitle, searchIdBtn, greetingBtn;
    Handle<GUI3DTextureBase> birthPublicBtn, avatarGoodBtn, divorceLogBtn, marriageStatusBtn, blackListBtn,
        blackListAddBtn, blackListSubBtn;
    Handle<GUI3DTextureBase> friendListBtn, propListBtn, friendReplyBtn, searchListBtn, farmBtn, farmHelpBtn, bbsBtn,
        bbsOtherBtn, presentBtn, propApplyBtn, propApplyConfirmBtn, propApplyRequestBtn, propApplyCloseBtn,
        propIconClose, divorceBtn, removeBtn, friendApplyBtn, friendApplyConfirnBtn, friendApplyRequestBtn;
    std::optional<View> proposeIcons;
    Handle<AnimControl> proposeTitleEff, propBtnEffect;

    Handle<AvatarPreview::PopupProfile> avaPrevPopupProf;
    Handle<TouchChecker> TouchChecker_;
    Handle<AvatarScalingDisp> ScalingDisp;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;
    Handle<PendingDivorcePopup> divorceApplyConfirm, divorceInviteRequest;
};

} // namespace grelo
