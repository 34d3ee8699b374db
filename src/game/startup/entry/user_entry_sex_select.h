#pragma once

#include "game/startup/entry/user_entry_screen.h"

namespace grelo {

/// The choice of sex, between a man and a woman in their initial outfits.
class UserEntrySexSelect final : public UserEntryScreen {
public:
    using UserEntryScreen::UserEntryScreen;

private:
    void InitView(const View& view) override;
    void OnBtn(SexEnum sex);
};

} // namespace grelo
