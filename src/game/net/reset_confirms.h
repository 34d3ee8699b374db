#pragma once

#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// A question of the settings list whose Yes deletes something and starts again from the title.
class ResetConfirm : public ConfirmPopup {
protected:
    /// `backToSettings` shows the host's settings list again after a No.
    ResetConfirm(Action backToSettings, std::string explanation, std::string note);

    void OnYes() override;
    /// Deletes, and tells the player how it went.
    virtual void reset() = 0;

private:
    void OnNo() override;
    Task resetSoon();

    Action backToSettings_;
};

/// Has the master data, or the pictures too, fetched afresh.
class DataReDownloadConfirm final : public ResetConfirm {
public:
    enum class Host { ShortMenu, Title };
    /// The ids of the two rows of the settings list.
    enum class Kind { Data, Images };

    DataReDownloadConfirm(Host host, Action backToSettings);

    void setInfo(Kind kind);

private:
    void OnYes() override;
    void reset() override;

    Host host_;
    Kind kind_ = Kind::Data;
};

/// Empties the temporary cache folder.
class CacheClearConfirm final : public ResetConfirm {
public:
    explicit CacheClearConfirm(Action backToSettings);

    void setInfo();

private:
    void OnYes() override;
    void reset() override;
};

} // namespace grelo
