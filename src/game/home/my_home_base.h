#pragma once

#include "engine/scene/component.h"
#include "game/home/home_screen.h"

namespace grelo {

/// The root of the scene "myHome". It makes every home screen and pop-up once, hidden, and in its first frame opens
/// the one that `SelectionState::m_homeKind` names. The screens reach each other through `HomeScreen`.
///
/// To plug a screen in: add its handle to `HomeWindows` (home_windows.h) and one spawn line to `createScreens`,
///     windows.profile = gui_->spawn<myHomeProfile>("myHomeProfile", *this);
/// and, for a main screen, let its `show...` below open it in place of the notice. A screen of later work sets its
/// callback in `wireLater`.
class myHomeBase final : public Component, public HomeScreen {
public:
    static myHomeBase* current();

    void showProfile() override;
    void showWarehouse(WarehouseKind tab) override;
    void showClothes() override;
    void notBuilt() override;
    Node& gui() override { return *gui_; }

private:
    void onStart() override;
    void onStep() override;

    void createScreens();
    void wireLater();
    void wireProfile();
    void wireCouple();
    void wirePresents();
    void openFirstScreen();
    void hideRoom();
    void closedScreen();

    Handle<Node> gui_;
    bool opened_ = false;
    /// The gift box's page under the present chooser.
    int presentPage_ = 0;
};

} // namespace grelo
