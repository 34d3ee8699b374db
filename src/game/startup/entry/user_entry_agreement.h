#pragma once

#include "game/startup/entry/user_entry_screen.h"

namespace grelo {

/// The terms of use, which must be accepted before anything else.
class UserEntryAgreement final : public UserEntryScreen {
public:
    using UserEntryScreen::UserEntryScreen;

private:
    void InitView(const View& view) override;
    void OnConsent();
    void setnNextBtn();

    Handle<GUI3DTextureBase> nextBtn;
    Handle<GUI3DTextureBase> consentBtn;
};

} // namespace grelo
