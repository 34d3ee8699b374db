#pragma once

#include "game/data/records/notices.h"
#include "game/ui/kit/view.h"

namespace grelo {

class BannerListWindow;
class MenuBar;
class MenuGrid;
class NoticeDetail;
class ReturnTimeManager;
class ShortMenuApRecItemDetail;
class ShortMenuApRecItemList;
class ShortMenuApRecover;
class ShortMenuSetting;
class StatusPanel;

/// The global menu of an in-game scene: the status panel at the lower left, the bar at the lower right, the grid that
/// the bar opens, and the pop-ups behind them. The scene's root makes one and keeps it for the scene's life:
///
///     shortMenu = ShortMenuMain::Instantiate();
///     shortMenu->host.setTouch = bind(&Farm::setTouch);
///     shortMenu->setActive(true);
class ShortMenuMain final : public Component {
public:
    /// What the menu asks of the scene underneath. Each may stay empty.
    struct Host {
        /// False while the menu covers the scene. The farm also hides and raises its bars.
        Callback<bool> setTouch;
        /// A recovery item has been used. Without it the menu plays the queued shows itself.
        Action afterItemUse;
    };

    static ShortMenuMain& Instantiate();
    ShortMenuMain();

    /// The view is built at the first call. False hides everything and stops the AP clock.
    void setActive(bool isActive);

    /// Shows or hides the bar and the panel's two buttons. On the farm it acts only with `farmGUIRiseFlg`.
    void shortMenuActive(bool isActive, bool farmGUIRiseFlg = false);
    /// Shows or hides the whole view: panel, bar and grid.
    void shortMenuViewActive(bool isActive);
    bool isViewActive() const;

    /// Opens the banner list, at that banner's page if there is one. Without `showMenu` it closes to the grid.
    void setBanner(int bannerId, bool showMenu);
    /// Shows the notice behind a time button.
    void setNoticeDetail(const NoticeInfo& info);
    /// The notice page that the scene's screens share.
    NoticeDetail* noticeDetail();

    void setApRecoverWindow();
    /// Steps aside for the recovery pop-ups, or comes back.
    void apRecoverBtnActive(bool isActive);

    /// Tells the scene that a recovery item has been used.
    void itemUsed() const;

    void showStartFarmHarvestMoneyEffect();
    void setReturnTimeActive(bool active);

    Host host;

    /// From `setActive` on.
    Handle<GUI3DTextureBase> menuBtn;

    Handle<ShortMenuApRecover> shortMenuApRecover;
    Handle<ShortMenuApRecItemList> shortMenuApRecItemList;
    Handle<ShortMenuApRecItemDetail> shortMenuApRecItemDetail;

private:
    /// In every mode but `Bar` the buttons are hidden and the scene takes no touches.
    enum class Mode { Bar, Grid, Popup };

    void InitView();
    void connectTimeButtons();
    void onStep() override;
    void tickAp();

    void setMode(Mode mode);
    void showButtons(bool shown);
    void OnOpen();
    void openSettings();
    void OnMoneyShop();
    void OnTimeButton(void (ReturnTimeManager::*requestNotice)());

    View gGUI_;
    Handle<StatusPanel> status_;
    Handle<MenuBar> bar_;
    Handle<MenuGrid> grid_;
    Handle<ShortMenuSetting> shortMenuSetting_;
    Handle<BannerListWindow> bannerListWindow_;
    Handle<NoticeDetail> noticeDetail_;
    /// Dims the screen while the settings list, or a pop-up that steps in for it, is open.
    Handle<GUI3DTextureBase> curtain_;
    Mode mode_ = Mode::Bar;
    /// Seconds counted towards the next action point.
    double apTempTime_ = 0;
};

} // namespace grelo
