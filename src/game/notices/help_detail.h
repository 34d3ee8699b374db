#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// One page of the help. It hides the global menu's buttons, and leaves it to the opener to bring them back.
class HelpDetail final : public Popup {
public:
    HelpDetail();

    /// Opens it. An unknown id gives an empty page.
    void show(int helpId);

private:
    void InitView(const View& view) override;

    int helpId_ = -1;
};

} // namespace grelo
