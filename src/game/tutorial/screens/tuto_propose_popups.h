#pragma once

#include <string>

#include "game/data/records/outfit.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class TutorialBase;

/// The proposal of the proposal lesson: to whom, until when the answer may come and who answers. It sends nothing;
/// both buttons lie under curtains until the lesson arms the yes.
///
///     apply->setActive(true);
///     apply->setInfo(friendStatus);
///     apply->Rise();
///     apply->setTutoPropose030(Scene_040);   // on the next frame
class TutoProposeApply final : public Popup {
public:
    explicit TutoProposeApply(TutorialBase& base);

    /// Names `target`; the deadline is a day from now by the device's clock.
    void setInfo(const UserStatus& target, UserWearAvatar outfit = {});
    /// Lifts the yes's curtain and points at it from above. Its tap plays the engagement and slides the pop-up out;
    /// the lesson goes on to `nextTutoScene` only once the show has ended.
    void setTutoPropose030(int nextTutoScene);

    GUI3DTextureBase* yesButton() const { return yesBtn.get(); }
    GUI3DTextureBase* noButton() const { return noBtn.get(); }

private:
    void InitView(const View& view) override;
    void fill();
    void propose(int nextTutoScene);

    TutorialBase& parentBase;
    UserStatus user;
    /// Kept as the proposal keeps it; the pop-up does not show it.
    UserWearAvatar avatar;
    bool filled_ = false;
    Handle<GUI3DTextBase> nameObj, timeText, explainText;
    Handle<GUI3DTextureBase> yesBtn, noBtn;
    Handle<Node> tutoCursor;
};

/// The answer to the proposal that a sample user made in the proposal lesson: who, and the time left to answer, by the
/// last reply's server time. It answers nothing: no and close stay under curtains for as long as it is up, and the
/// yes only moves the lesson on once armed; the lesson closes it.
class TutoProposeRequest final : public Popup {
public:
    explicit TutoProposeRequest(TutorialBase& base);

    /// `limit` is the proposal's expiry as the server writes it, with or without leading zeros.
    void setInfo(const UserStatus& proposer, std::string limit, UserWearAvatar outfit = {});
    /// Lifts the yes's curtain and points at its lower right corner; its tap moves the lesson to `nextTutoScene`.
    void setTutoPropose090(int nextTutoScene);

    GUI3DTextureBase* yesButton() const { return yesBtn.get(); }

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void onStep() override;
    void setLimitTime();

    TutorialBase& parentBase;
    UserStatus user;
    std::string limitTime;
    UserWearAvatar avatar;
    bool filled_ = false;
    Handle<GUI3DTextBase> nameObj, timeText;
    Handle<GUI3DTextureBase> yesBtn;
    Handle<Node> tutoCursor;
};

} // namespace grelo
