/*
 * Gives the registration screens their shared parts: the step from one to another, the corner
 * buttons, the framed window and the standing avatar. Each screen is a pop-up without frame or
 * curtain that appears in place, so the scene's backdrop stays visible behind it.
 */
#include "game/startup/entry/user_entry_screen.h"

#include "game/avatar/avatar_edit.h"

namespace grelo {
namespace {

constexpr float avatarScale = 0.6f;
constexpr float avatarFootY = 0;

} // namespace

UserEntryScreen::UserEntryScreen(UserEntryBase& base)
    : Popup({.frame = "", .layer = LayerName::GUI, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      parentBase(base) {}

// The handle is captured by value and used only when the action runs. Buttons keep the action for
// a later tap, while reply handlers call it at once.
Action UserEntryScreen::handOverTo(Handle<UserEntryScreen> next) {
    return bind([this, next] {
        Hide();
        next->open();
    });
}

GUI3DTextureBase& UserEntryScreen::addBackButton(std::string_view picture, Action action) const {
    auto& button = view().button("backBtn", picture, std::move(action));
    return button.at(0, 1, Anchor::UpperLeft).sound("back");
}

// Sets no sound, unlike the back button: the name screen plays one only after its checks.
GUI3DTextureBase& UserEntryScreen::addNextButton(std::string_view picture, Action action) const {
    auto& button = view().button("nextBtn", picture, std::move(action));
    return button.at(1, 1, Anchor::UpperRight);
}

View UserEntryScreen::addWindow(Vec2 centre, Vec2 size) const {
    const View window = view().within(view().part(centre, size));
    window.frame("parentPopBG", "window_008");
    return window;
}

void UserEntryScreen::addAvatar(std::string name, const UserWearAvatar& outfit, float x) const {
    AvatarEdit& avatar = AvatarEdit::Instantiate(view().node(), std::move(name), avatarScale);
    view().adopt(avatar.node(), x, avatarFootY);
    avatar.animControl->Pause(0);
    avatar.setAnimationTexture(outfit);
}

} // namespace grelo
