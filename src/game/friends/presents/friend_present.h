#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/base/fault.h"

#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/data/app_user_data.h"
#include "game/data/records/holdings.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"
#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FlagFilter;
class FriendPresentConfirm;
class KeyboardInput;
class Json;
class Scroller;
class TouchChecker;
class ItemGrid;
class MarriageLevelUpPop;
class TabStrip;

/// What may be given away: nothing the master forbids, nothing locked, and never the last piece of what is worn.
bool isGivable(const GridCell& cell);
/// How many pieces of a cell may be chosen at once: all but the one being worn.
int givablePieces(const GridCell& cell);

/// The state of the interval towards a user, by the minutes left; empty while presents take no tickets.
std::string GetPresentStatusString(int remainTime);

/// The chooser of a present for one user: the player's own holdings that may be given away, by kind. A cell opens
/// the confirmation, whose yes sends it. Each scene makes one, with its host, and reuses it for every user:
///
///     present->SetInfo(user);
///     present->open();
class FriendPresent final : public Popup {
public:
    /// The host's way back in the top right corner: its node's name, its picture and the picture's scale.
    struct WayBack {
        const char* name = "friendBtn";
        const char* picture = "button_295";
        float scale = 1;
    };
    /// A host whose way back is always the same.
    static std::function<WayBack()> always(WayBack back) {
        return [back] { return back; };
    }

    /// What the scene that hosts the chooser does.
    struct Host {
        /// Asked at each opening, since the home scene's way back depends on the screen the chooser came from.
        std::function<WayBack()> wayBack = [] { return WayBack{}; };
        /// Back to the screen that opened the chooser, once it has closed: after back, or after a present went.
        Action back = {};
        /// After a failed load, once the error pop-up has closed: the scene's way out.
        Action failed = {};
        /// Raises the scene's marriage level-up pop-up; the action runs once that has closed. Empty: the chooser's own.
        Callback<Action> levelUp = {};
        /// After the server refused a present, once its error pop-up has closed. Empty: as `back`.
        Action refused = {};
        /// A refused present leaves the player in the chooser instead.
        bool staysAfterRefusal = false;
        /// Crops to show in place of the player's holdings, for a lesson: nothing is fetched, the cells stand with no
        /// filter and newest first, the list settings stored on the device are neither read nor written, and the way
        /// back is shown but takes no tap.
        std::optional<std::vector<UserHaveCrop>> sample = {};
        /// The title above the present controls, with the user's name as {0}.
        const char* subjectKey = "FriendPresent#161";
        /// The global menu's buttons stand over the chooser, for a scene that otherwise keeps them hidden.
        bool showsMenu = false;
    };

    explicit FriendPresent(Host host);

    /// The user to give to. It forgets whatever it knew of the previous user.
    void SetInfo(const UserStatus& target);

    const UserStatus& target() const { return target_; }
    /// Minutes until a free present; -1 once the interval is over. Only measured while tickets are on.
    int presentIntervalTime() const { return presentIntervalTime_; }
    int warehouseView() const { return warehouseView_; }
    WarehouseKind tab() const { return tab_; }
    /// The cells shown, in order.
    std::vector<GridCell> shownCells() const;
    /// The widget of a shown position on the page on show, if any.
    GUI3DTextureBase* cellWidget(int position) const;

    /// Single presents, or several chosen piece by piece.
    enum class GridMode { None, SelectPresents };
    GridMode viewScene() const { return viewScene_; }
    /// Pieces chosen of a shown cell in the multi-present mode.
    int picked(int position) const { return viewScene_ == GridMode::SelectPresents ? grelo::at(picked_, position) : 0; }
    /// All the pieces chosen.
    int checkPresentsItemNum() const;
    /// How many pieces may be chosen in all: by tickets, or by AP with the first piece free after the interval.
    int presentsLimit() const;

    /// Closes the chooser and goes back to the host's screen.
    void returnToHost();
    /// Raises the host's level-up pop-up, then goes back.
    void levelUpThenReturn();
    /// After a refused present, as the host wishes.
    void afterRefusal();

private:
    void onStart() override;
    void onDestroy() override;
    void onLateStep() override;
    void InitView(const View& view) override;

    Task load();
    Task fetchItems();
    void SetList(bool isListRecreate);
    void fillCell(GUI3DTextureBase& cell, int position);
    void setSideTexts();
    std::string emptyText(int category) const;
    ItemKind itemKind() const { return static_cast<ItemKind>(tab_); }
    ListConfig& listConf();
    void fail();

    void OnTab(int index);
    void OnSort();
    void OnPossessed();
    void OnListTap(int position);
    void OnReturn();
    int& categoryOfTab();
    void setTabLeft();
    void setToolButtons();
    void OnTabLeftTap(int row);
    void OnFilter(int button);
    void OnAvatarFilter();
    void avatarFiltered();
    void OnKeyword();
    void keywordTyped(const std::string& text);
    void clearKeyword(bool showMessage);
    void checkQuestPriority();
    void OnQuestPriority();
    void getRequestQuestList(const Json& reply);
    void questPriorityExplanation(int textNo);
    void closeExplanation();
    void afterQuestDetail();
    void Tapped();
    void OnPresents();
    void OnPresentsBack();
    void OnListTapPresents(int position);
    void OnDepend();
    void OnPage();
    void leaveMultiMode();
    void setPresentsButton();
    void setDependBtnIsActive();
    void changeMultiplePresentStatusString();
    /// What of a cell may go: a worn avatar item keeps the piece being worn.
    int givableNum(const GridCell& cell) const;

    Host host_;
    UserStatus target_;
    /// The target's avatar items, which a released warehouse lists in place of the player's.
    AppUserData otherData_;
    int warehouseView_ = 0;
    bool possessedCheck_ = false;
    int presentIntervalTime_ = -1;
    WarehouseKind tab_ = WarehouseKind::Crop;
    /// The kinds whose holdings have been fetched since the chooser opened.
    std::vector<WarehouseKind> fetched_;
    /// The player's held avatar items per option filter and category, as the holdings reply counts them.
    std::vector<std::vector<int>> possessedItem_;
    FileControler<ListConfigContainer> fileCtrl_;
    bool isLoadFile_ = false;
    /// The holdings and the list setting of a sample chooser.
    AppUserData sampleData_;
    ListConfig sampleConf_;

    /// The grid's pane, on the Item tab the wider one.
    GridCells cells_;
    std::vector<int> shown_;
    int cropKind_ = -1, objectKind_ = -1, avatarKind_ = -1, interiorKind_ = 0, noCategory_ = -1;
    std::string keyword_;
    bool priorityExplanation_ = false;
    /// The frames of the last tap anywhere and of the last toggle of the bubble, which a tap elsewhere closes.
    std::int64_t tappedFrame_ = -1, toggledFrame_ = -1;
    bool specialChecked_ = false;
    GridMode viewScene_ = GridMode::None;
    /// Aligned with `shown_`.
    std::vector<int> picked_;
    TaskHandle loading_;
    Handle<ItemGrid> grid_;
    Handle<TabStrip> tabs_, categories_;
    Handle<Scroller> tabLeft_;
    Handle<KeyboardInput> keyboard_;
    Handle<FlagFilter> avatarFilter_;
    Handle<TouchChecker> touchChecker_;
    Handle<FriendPresentConfirm> confirm_;
    /// Without a level-up pop-up of the host's, its own.
    Handle<MarriageLevelUpPop> levelUpPop_;
    Handle<GUI3DTextureBase> sortBtn_, possessedBtn_, explainPresent_, explainPresentWide_, ticketNumTextFrame_,
        multiplePresentsBtn_, dependBtn_, backBtn_, questPriorityBtn_, questPriorityInvalidBtn_, clipExplainObj_,
        filSeedBtn_, filProduceBtn_, filAvatarBtn_, keywordBtn_;
    Handle<GUI3DTextBase> subjectName_, explainListText_, remainPresentLimitTime_, posesionPresentTicketNum_,
        ticketConsumeExplainText_, explainPresents_, clipExplainText_;
};

} // namespace grelo
