#pragma once

#include <array>

#include "game/core/settings_records.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The choice of how large the farm is shown. A new choice is stored and takes effect when the pop-up is closed.
class FarmShowModeConfirm final : public Popup {
public:
    FarmShowModeConfirm();

    /// The stored mode. Where there is none, Automatic is stored.
    static FarmShowMode getData();
    /// Sets the farm's zoom factors from the stored mode.
    static void showDefineSetting();

private:
    void InitView(const View& view) override;
    void setActiveBtn(FarmShowModeKind chosen);
    void OnClose();

    std::array<Handle<GUI3DTextureBase>, 3> onBtn, offBtn;
    FarmShowModeKind mode = FarmShowModeKind::Automatic;
    FarmShowModeKind changeMode = FarmShowModeKind::Automatic;
};

} // namespace grelo
