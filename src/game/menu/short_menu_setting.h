#pragma once

#include <optional>

#include "game/net/reset_confirms.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class SettingRows;

/// The settings list of the title and of the global menu. It makes the pop-ups behind its rows itself.
class ShortMenuSetting final : public Popup {
public:
    /// Decides which rows there are.
    enum class Owner {
        ShortMenu,
        Title,
        /// The title of a device that has no registered account.
        NewcomerTitle,
    };

    ShortMenuSetting();

    /// Opens the list. `backToOwner` runs when the player has left it, or the help behind it, without a scene change.
    /// The close button restarts at the title when the farm animation was switched, and on the title always.
    void openFor(Owner owner, Action backToOwner);

private:
    void InitView(const View& view) override;
    void addPreferenceRows(SettingRows& rows);
    void addAccountRows(SettingRows& rows);
    void addStorageRows(SettingRows& rows);
    void addFarmRows(SettingRows& rows);
    void addSideButtons(const View& screen);
    bool inGame() const { return owner_ == Owner::ShortMenu; }

    /// Hides the list as it stands, and makes the pop-up that takes its place.
    template <class SubPopup, class... Args>
    SubPopup& stepAsideFor(const char* name, Args&&... args);
    void comeBack() { node().setActive(true); }
    Action wayBack() { return bind(&ShortMenuSetting::comeBack); }

    void OnChangeName();
    void OnPushConfirm();
    void getRequestGetNotification(const Json& reply);
    void OnIssue();
    void OnConfirm();
    void getRequestTransferCode(const Json& reply);
    void OnInput();
    void OnReDownload(DataReDownloadConfirm::Kind kind);
    void OnCache();
    void OnFarmShowMode();
    void OnAnime(bool on);
    void OnAgreement();
    void OnHelp();
    void OnEnd();

    void leave();
    void onClosed() override { saveAnimation(); }
    void onDestroy() override;
    void saveAnimation() const;

    Owner owner_ = Owner::ShortMenu;
    Action backToOwner_;
    Handle<Node> subPopup_;
    /// The farm animation flag as switched; empty while untouched. The farm that is showing cannot change its way of
    /// drawing, so the flag comes into force only with the end of the scene.
    std::optional<int> animaFlag_;
};

} // namespace grelo
