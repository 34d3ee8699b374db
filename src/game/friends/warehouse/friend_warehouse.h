#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/data/app_user_data.h"
#include "game/data/screen_kinds.h"
#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/item_grid/grid_tools.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FlagFilter;
class FriendWarehouseConfirm;
class ItemGrid;
class KeyboardInput;
class Scroller;
class TabStrip;

/// Another user's warehouse, as far as they show it to the player: their crops, decorations, clothes, support items
/// and furniture by kind and category, with the avatar picture book and the way to a present for them. Each scene
/// that offers it makes one, with its host, and reuses it for every user:
///
///     warehouse->SetInfo(user, outfit);
///     warehouse->open();
class FriendWarehouse final : public Popup {
public:
    struct Host {
        /// The picture of the way back, which tells where it leads: asked at each `SetInfo`.
        std::function<std::string()> backPicture = [] { return std::string("button_295"); };
        /// The notice scene's button is drawn smaller.
        float backScale = 1;
        /// Once the warehouse has closed by its way back.
        Action back = {};
        /// After a failed load, once the error pop-up has closed: the scene's way out.
        Action failed = {};
        /// The present chooser for the shown user, once the warehouse has closed.
        Callback<const UserStatus&> openPresent = {};
    };

    explicit FriendWarehouse(Host host);

    /// The user to show. Whatever was held of an earlier user is forgotten until this one's holdings come.
    void SetInfo(const UserStatus& user, const UserWearAvatar& outfit);

    /// The shown user's store.
    const AppUserData& userData() const { return userData_; }
    WarehouseKind tab() const;
    bool pictureBookCheck() const { return tools_.pictureBookCheck; }
    /// The cells shown, in order.
    std::vector<GridCell> shownCells() const;
    int pageNum() const;

private:
    void onStart() override;
    void onDestroy() override;
    void InitView(const View& view) override;

    Task load();
    Task fetchItems();
    Task fetchDictionary(int position);
    void fail();

    Rect pane(bool full) const;
    ItemKind itemKind() const { return static_cast<ItemKind>(tab()); }
    void setListSetting();

    void buildTools(const View& view);
    void buildRightSide(const View& view);
    void setTabLeft();
    void SetList(bool isListRecreate);
    void setToolButtons();
    void setFilter();
    void fillCell(GUI3DTextureBase& cell, int position);
    std::string emptyText(int category) const;

    void OnTab(int index);
    void OnTabLeftTap(int row);
    void OnSort();
    void OnFilter(int button);
    void OnAvatarFilter();
    void OnKeyword();
    void keywordTyped(const std::string& text);
    void OnPictureBook();
    void OnPresent();
    void OnListTap(int position);
    void OnBack();

    Host host_;
    /// The shown user's status, outfit and holdings; the player's own store stays as it is.
    AppUserData userData_;
    std::vector<std::vector<int>> possessedItem_;
    /// The first holdings of this opening have come; the first request also asks for the crops.
    bool isInit_ = false;
    GridTools tools_;
    int cursorId_ = -1;
    WarehouseKind cursorTab_ = WarehouseKind::Crop;
    int pendingPage_ = 0;

    GridCells cells_;
    std::vector<int> shown_;
    TaskHandle loading_;
    TaskHandle asking_;
    Handle<ItemGrid> grid_;
    Handle<TabStrip> tabs_;
    Handle<FlagFilter> avatarFilter_;
    Handle<FriendWarehouseConfirm> confirm_;
    Handle<GUI3DTextureBase> listWindow_, presentBtn_, ticketNumTextFrame_, explainPictureBook_;
    Handle<GUI3DTextBase> friendName_, explainListText_, posesionPresentTicketNum_, pictureBookExplanation_;
};

} // namespace grelo
