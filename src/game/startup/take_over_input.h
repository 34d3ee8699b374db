#pragma once

#include "game/startup/take_over_popup.h"

namespace grelo {

class KeyboardField;

/// Says that the account has been taken over. Its only way out is a fresh start of the title.
class TakeOverSuccess final : public TakeOverPopup {
public:
    TakeOverSuccess();

private:
    void InitView(const View& view) override;
};

/// Moves an account to this device, which has none yet, by its user id and take-over code.
class TakeOverInput final : public TakeOverPopup {
public:
    explicit TakeOverInput(Action backToSettings);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestTransfer();

    TakeOverSuccess& takeOverSuccess;
    Handle<KeyboardField> idBtn;
    Handle<KeyboardField> codeBtn;
};

} // namespace grelo
