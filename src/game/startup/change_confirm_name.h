#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class ChangeNamePopup;
class Json;
class KeyboardField;

/// Takes the new name for a paid name change. It stays open after the change, showing the result.
class ChangeConfirmName final : public Popup {
public:
    ChangeConfirmName();

private:
    void InitView(const View& view) override;
    void setInfo();
    void OnYes();
    void requestChangeName();
    void getRequestChangeName(const Json& reply);

    Handle<ChangeNamePopup> changeNamePopup_;
    Handle<GUI3DTextBase> nameTextNow_;
    Handle<KeyboardField> nameNew_;
};

} // namespace grelo
