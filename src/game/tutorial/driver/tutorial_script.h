#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/scene/component.h"
#include "game/data/kinds.h"
#include "game/data/records/friends.h"
#include "game/friends/card/card_buttons.h"
#include "game/ui/kit/view.h"

namespace grelo {

class TutorialBase;

/// One row of a lesson: what its step does once, and whether the player may skip while it waits.
struct TutorialStep {
    int scene;
    Action action;
    bool skip = false;
};

/// What every lesson shares: the step field, the step loop, the skip button and the report at the end. A lesson is
/// then its steps' table. A handler moves it on by writing `scene`; the loop runs that step in its next frame, once.
class TutorialScript : public Component {
public:
    /// The step field. `end` reports; `wait` and anything outside the table does nothing.
    int scene;
    const TutorialKind kind;
    const int end;
    const int wait;

    /// True builds the skip button and the first screen; false throws them away.
    void setActive(bool isActive);
    void OnSkip();
    /// Raises the skip button by that much above its corner, for a button that comes to share the corner.
    void liftSkip(float by);

protected:
    TutorialScript(TutorialBase& base, TutorialKind kind, int end, int wait);

    /// Read once, when the lesson starts. The report row is added by the frame.
    virtual std::vector<TutorialStep> steps() = 0;
    /// The first screen, hidden skip button and all, before the first step runs.
    virtual void startView() {}
    /// At the end, done or skipped, just before the report goes.
    virtual void beforeReport() {}

    /// Raises the guide's window for this lesson's `step` (its three digits), with `fill` in its text; its Yes
    /// writes `next`.
    void dialogue(int step, int next, const std::string& fill = {});
    void closeDialogue();
    /// The control that `step` arms is not there yet: the step runs again next frame, and meanwhile the player may
    /// leave, so that a control that never comes leaves no one stuck.
    void retry(int step);

    /// Arms a button of the sample friend's card. A card that offers the player no such button is closed and `step`
    /// runs again, out of the way of the skip button.
    void armCardButton(CardButton button, int step, Action onTap);
    /// Arms that row of the lesson's friend list; its tap opens that friend's card, a friend in good standing, and
    /// writes `next`. The list is the lesson's own, so the card's changes reach it.
    void armFriendRow(std::vector<FriendUser>& friends, int row, int next);
    /// Brings the lesson's friend list forward, showing `friends`, which it goes on holding.
    void showFriendList(std::vector<FriendUser>& friends);

    TutorialBase& parentBase;

private:
    void onStep() override;
    void onDestroy() override;
    void showSkip(bool shown);

    View GUI;
    Handle<Widget> skipBtn;
    float skipY_ = 0;
    std::vector<TutorialStep> table_;
};

} // namespace grelo
