#pragma once

#include <string>

#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// A question that the title asks before resources are downloaded.
class DownloadConfirmBase : public ConfirmPopup {
public:
    enum class ConfAnswer { None, Yes, No };

    DownloadConfirmBase();

    /// Opens it and waits: true for Yes.
    TaskOf<bool> answer(std::string title, std::string explanation, std::string note);

    /// Set at the moment of the tap, and kept until the next opening.
    ConfAnswer confAns = ConfAnswer::None;

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void OnNo() override;
};

/// Whether to download every package in advance, and whether to download them now.
using DownloadModeConfirm = DownloadConfirmBase;
using DownloadStartConfirm = DownloadConfirmBase;

} // namespace grelo
