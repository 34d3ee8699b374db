#pragma once

#include "game/startup/entry/user_entry_screen.h"

namespace grelo {

class KeyboardField;

/// Asks for the player's name, and has the server check it.
class UserEntryInputName final : public UserEntryScreen {
public:
    using UserEntryScreen::UserEntryScreen;

private:
    void InitView(const View& view) override;
    void OnNext();
    void getRequestUserName(const Json& reply);

    Handle<KeyboardField> nameBG;
};

} // namespace grelo
