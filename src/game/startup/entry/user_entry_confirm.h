#pragma once

#include "game/startup/entry/user_entry_screen.h"

namespace grelo {

/// Sums up what has been entered. Yes makes the account and enters the farm.
class UserEntryConfirm final : public UserEntryScreen {
public:
    using UserEntryScreen::UserEntryScreen;

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestUserEntry(const Json& reply);
    Task enterFarm();
    void askForNameAgain();
};

} // namespace grelo
