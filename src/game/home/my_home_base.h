#pragma once

#include "engine/scene/component.h"
#include "game/home/home_screen.h"

namespace grelo {

/// The root of the scene "myHome". It makes every home screen and pop-up once, hidden, and in its first frame opens
/// the one that `SelectionState::m_homeKind` names. The screens reach each other through `HomeScreen`.
///
/// To plug a screen in: add its handle to `HomeWindows` (home_windows.h) and one spawn line to `createScreens`,
///     windows.profile = gui_->spawn<myHomeProfile>("myHomeProfile", *this);
/// and, for a main screen, let its `show...` below open it. A pop-up of another folder that a home screen opens gets
/// its callback in `HomeOpeners`, set in one of the `wire...` functions.
class myHomeBase final : public Component, public HomeScreen {
public:
    static myHomeBase* current();

    void showProfile() override;
    void showWarehouse(WarehouseKind tab) override;
    void showClothes() override;
    Node& gui() override { return *gui_; }

private:
    void onStart() override;
    void onStep() override;

    void createScreens();
    void wireProfile();
    void wireCouple();
    void wirePresents();
    void openFirstScreen();
    void hideRoom();

    Handle<Node> gui_;
    bool opened_ = false;
    /// The gift box's page under the present chooser.
    int presentPage_ = 0;
};

} // namespace grelo
