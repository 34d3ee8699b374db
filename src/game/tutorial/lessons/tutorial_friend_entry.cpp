#include "game/tutorial/lessons/tutorial_friend_entry.h"

#include "game/core/define_names.h"

namespace grelo {

TutorialFriendEntry::TutorialFriendEntry(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_Friend_Entry, Scene_999, Wait) {}

// The friend list's copy arms its search button at Scene_005; until it does, the lesson waits there for a skip.
std::vector<TutorialStep> TutorialFriendEntry::steps() {
    return {
        {Scene_000, bind([this] { dialogue(0, Scene_005, AppDefine::PRESENT_NAME()); })},
        {Scene_005, bind([this] { closeDialogue(); }), true},
    };
}

} // namespace grelo
