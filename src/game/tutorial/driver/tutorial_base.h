#pragma once

#include <memory>
#include <string>

#include "engine/io/json.h"
#include "engine/scene/component.h"
#include "game/data/kinds.h"

namespace grelo {

class Arming;
class FriendApply;
class FriendApplyRequest;
class FriendSearchEntry;
class BBSMain;
class EngageShow;
class FriendPresent;
class ShortMenuMain;
class TutoBoardScreen;
class TutoFriendPresentConfirm;
class TutoPresentConfirm;
class TutoFriendProposeList;
class TutoProposeApply;
class TutoProposeRequest;
class TutorialPresent;
class TutorialPropose;
class TutorialWriteComment;
class TutoCommonPopup;
class TutoSkipPop;
class TutorialFriendEntry;
class TutorialScript;
class TutoFriendApplyReply;
class TutoFriendList;
class TutoFriendSearch;
class UserCard;

/// The root of the scene "Tutorial". It makes the lessons and their screens once, hidden, starts the lesson of the
/// first open task on its first frame and reports it when it ends. One visit runs one lesson.
///
/// To plug in a lesson or a screen: add its `Handle` and one spawn line in `onStart`; a lesson also gets its case in
/// `script`. Screens arm their controls through `arming()`.
class TutorialBase final : public Component {
public:
    /// The root of the running tutorial scene, or null in any other scene.
    static TutorialBase* current();

    enum class Scene { Update, Wait };
    Scene scene = Scene::Update;
    TutorialKind tutoKind = TutorialKind::Tuto_None;

    Handle<TutorialFriendEntry> tutorialFriendEntry;
    // The screens of the lessons, on sample users
    Handle<TutoFriendList> tutoFriendList;
    Handle<TutoFriendSearch> tutoFriendSearch;
    Handle<TutoFriendApplyReply> tutoFriendApplyReply;
    Handle<FriendSearchEntry> tutoFriendSearchEntry;
    Handle<UserCard> tutoFriendListPopup;
    Handle<FriendApply> tutoFriendApply;
    Handle<FriendApplyRequest> tutoFriendApplyRequest;
    Handle<TutorialWriteComment> tutorialWriteComment;
    Handle<TutorialPresent> tutorialPresent;
    Handle<TutorialPropose> tutorialPropose;
    /// The present chooser on sample crops, and its confirmation.
    Handle<FriendPresent> tutoFriendPresent;
    Handle<TutoFriendPresentConfirm> tutoFriendPresentConfirm;
    Handle<TutoPresentConfirm> tutoPresentConfirm;
    /// The personal board on a sample friend's board.
    Handle<BBSMain> tutoBBS;
    Handle<TutoFriendProposeList> tutoFriendProposeList;
    /// The proposal and its answer, whose yes only moves the lesson on.
    Handle<TutoProposeApply> tutoProposeApply;
    Handle<TutoProposeRequest> tutoProposeRequest;
    Handle<EngageShow> engageShow;
    Handle<TutoCommonPopup> tutoPopup;
    Handle<TutoSkipPop> tutoSkipPop;
    Handle<ShortMenuMain> shortMenu;

    Node& GUI() const { return *gui_; }
    Arming& arming() const { return *arming_; }
    /// The lesson of that task; `Tuto_None` has none.
    TutorialScript& script(TutorialKind kind) const;

    /// Reports the running lesson as done.
    void gerServerTutoEnd();
    /// The hours and minutes from the last reply's time to `limitTime`; none for an empty or past one.
    static std::string GetRequestTime(const std::string& limitTime);

    TutorialBase();
    ~TutorialBase() override;

private:
    void onStart() override;
    void onStep() override;
    void showMenuButtons(bool shown);
    void getRequestTutoEnd(const Json& reply);

    Handle<Node> gui_;
    std::unique_ptr<Arming> arming_;
    std::unique_ptr<TutoBoardScreen> boardScreen_;
};

} // namespace grelo
