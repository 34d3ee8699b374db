#pragma once

#include "game/startup/entry/user_entry_base.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// One of the screens of registration. It fills the design rectangle, and is built from the record at each opening.
class UserEntryScreen : public Popup {
public:
    explicit UserEntryScreen(UserEntryBase& base);

protected:
    /// An action that closes this screen and opens another.
    Action handOverTo(Handle<UserEntryScreen> next);

    // The buttons in the two top corners.
    GUI3DTextureBase& addBackButton(std::string_view picture, Action action) const;
    GUI3DTextureBase& addNextButton(std::string_view picture, Action action) const;
    /// A framed window, by its centre and size in fractions of the screen.
    View addWindow(Vec2 centre, Vec2 size) const;
    /// A figure that stands still, at a fraction of the screen's width.
    void addAvatar(std::string name, const UserWearAvatar& outfit, float x) const;

    UserEntryBase& parentBase;
};

} // namespace grelo
