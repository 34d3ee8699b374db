#pragma once

#include "engine/scene/component.h"
#include "game/board/bbs_screen.h"

namespace grelo {

/// The root of the scene "BBS", for the personal boards and the common board. It makes every screen and pop-up of
/// both boards once, hidden, and on its first frame opens the board that `SelectionState::m_bbsKind` names. The
/// screens reach each other through `BBSScreen`.
///
/// To plug a screen in: add one line to `createScreens`, with its `BBSScene` when pop-ups go back to it,
///     bbsMain = addPage(BBSScene::BBS, gui_->spawn<BBSMain>("BBSMain", *this));
/// or for a pop-up
///     bbsMainListPop = gui_->spawn<BBSMainListPop>("BBSMainListPop", *this);
class BBSBase final : public Component, public BBSScreen {
public:
    static BBSBase* current();

    Node& gui() override { return *gui_; }

private:
    void onStart() override;
    void onStep() override;
    void onDestroy() override;

    void createScreens();
    void createSharedPopups();
    void openFirstBoard();
    void afterDelete(BBSScene post, BBSScene from);

    template <class Screen>
    Handle<Screen> addPage(BBSScene scene, Handle<Screen> made) {
        pages_[static_cast<int>(scene)] = made;
        return made;
    }

    Handle<Node> gui_;
    bool opened_ = false;
};

} // namespace grelo
