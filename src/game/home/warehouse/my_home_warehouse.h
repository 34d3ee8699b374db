#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/records/friends.h"
#include "game/data/screen_kinds.h"
#include "game/ui/item_grid/grid_cells.h"
#include "game/ui/item_grid/grid_tools.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class AddWarehouseWnd;
class HomeScreen;
class FlagFilter;
class ItemGrid;
class KeyboardInput;
class Scroller;
class TabStrip;

/// What the warehouse hands to the pop-ups that act on what it lists. `WarehouseWiring` sets every callback when the
/// scene makes its pop-ups, before the first frame.
struct WarehouseHost {
    /// A cell of a held-item tab, or of the picture book with where the item can be had (-1, -1 for none).
    struct ItemTap {
        GridCell cell;
        WarehouseKind tab = WarehouseKind::Crop;
        int obtainableId = -1;
        int gachaId = -1;
        bool pictureBook = false;
    };
    /// A multi-selection for sale: the tab, the pieces, the money they bring, and what is sold.
    struct Sale {
        WarehouseKind tab = WarehouseKind::Crop;
        int pieces = 0;
        std::int64_t money = 0;
        std::vector<int> ids;
        std::vector<int> nums;
        std::vector<int> ranks;
    };

    Callback<const ItemTap&> openItem;
    /// The position in the gift box (`AppUserData::m_gift`) and the sender.
    Callback<int, int> openPresent;
    /// The position among the saved valuables.
    Callback<int> openSavedItem;
    /// The page shown.
    Callback<int> receivePage;
    Callback<int> receiveSavedPage;
    Callback<const std::vector<std::int64_t>&> receiveChosen;
    Callback<const Sale&> sell;
};

/// The warehouse of the home scene: everything the player holds, by tab, with the gift box and the saved valuables.
/// Other screens make it reload with `setScene` and `open`.
///
/// By topic: my_home_warehouse.cpp makes, loads and builds it, warehouse_list.cpp lays a tab out,
/// warehouse_taps.cpp takes the tabs, the tools and the cells, and warehouse_actions.cpp the sale, the receipt of a
/// chosen set, the extension and the clothes.
class myHomeWarehouse final : public Popup {
public:
    /// The first step of a reload.
    enum class Scene { SetItem = 0, SetPresent = 6, SetSavedItem = 8, Update = 13 };
    enum class ViewScene { None, SelectSale, SelectReceive };

    explicit myHomeWarehouse(HomeScreen& home);

    /// Opens at that tab, fetching everything, as the room and the other scenes ask.
    void showTab(WarehouseKind tab);
    /// Reloads from `scene`, asking for `kind`, and shows `page` if it still exists. Open the screen with `open`;
    /// an open screen starts at once.
    void setScene(Scene scene, WarehouseKind kind, int page);
    /// Lays the shown tab out again; with `isListRecreate` from the store's lists, else only filtered, sorted and
    /// paged.
    void SetList(bool isListRecreate);

    int pageNum() const;
    int pageMax() const;
    bool moreFlag() const { return m_moreFlag; }
    ViewScene viewScene() const { return viewScene_; }
    /// The gift box entries that pass the filter, as positions in `AppUserData::m_gift`.
    const std::vector<int>& itemGiftInfos() const { return itemGiftInfos_; }
    const std::vector<FriendUser>& presentFriendUsers() const { return presentFriendUsers_; }
    const std::vector<std::int64_t>& chooseGiftIdxs() const { return chooseGiftIdxs_; }
    bool pictureBookCheck() const { return tools_.pictureBookCheck; }

    WarehouseHost host;

private:
    struct TabRow;

    void onStart() override;
    void InitView(const View& view) override;
    void onOpened() override;
    void onDestroy() override;

    Task reload(Scene scene, WarehouseKind kind);
    Task fetchItems(WarehouseKind kind);
    Task fetchPresents();
    Task fetchSavedItems();
    Task lock(int position);
    Task fetchDictionary(int position);

    /// From fractions of the screen, measured from its lower left corner.
    Rect screenPart(float left, float width) const;
    /// The list's pane, as wide as the tab needs.
    Rect pane(float width) const;
    WarehouseKind tab() const;
    bool isItemTab() const;
    ItemKind itemKind() const;
    void setListSetting();

    void buildTools(const View& view);
    void buildRightColumn(const View& view);
    void setTabLeft();
    void setItemList(bool isListRecreate);
    void setPresentList();
    void setSavedItemList();
    void setRightButtonAndText();
    void setToolButtons();
    void setCapacityLine();
    void showExplanation(const std::string& text);
    void fillCell(GUI3DTextureBase& cell, int position);
    void fillPresentRow(GUI3DTextureBase& row, int position);
    void fillSavedRow(GUI3DTextureBase& row, int position);
    /// The gift box and the valuables place their lines a little apart.
    void rowTexts(const View& row, ItemKind kind, int itemId, int num, const std::string& message, bool isGift);
    void refreshSaleMarks();

    void OnTab(int index);
    void OnTabLeftTap(int row);
    void OnSort();
    void OnGiftSort();
    void OnFilter(int button);
    void OnAvatarFilter();
    void OnGift();
    void OnKeyword();
    void keywordTyped(const std::string& text);
    void OnPictureBook();
    void OnListTap(int position);
    void OnListHold(int position);
    void OnSale();
    void OnBack();
    void OnDepend();
    void OnChoose();
    void OnChooseBack();
    void OnChooseDecide();
    void OnBundle();
    void OnLongBundle();
    void OnWarehouseAddBtn();
    void afterExtension();
    void reloadShownTab();
    void OnClothes();
    void pageTurned();

    HomeScreen& home_;
    Rect screen_{};
    GridTools tools_;

    ViewScene viewScene_ = ViewScene::None;
    /// The pane's width as a fraction of the screen's, as the tab last laid out left it. The top tabs share it when
    /// the screen opens again.
    float paneWidth_;
    int pendingPage_ = 0;
    bool giftSortCheck_ = false;
    bool m_moreFlag = false;
    int cursorId_ = -1;
    WarehouseKind cursorTab_ = WarehouseKind::Crop;

    GridCells cells_;
    std::vector<int> shown_;
    /// The pieces chosen for sale, by shown position.
    std::vector<int> saleCounts_;
    std::vector<int> itemGiftInfos_;
    std::vector<std::int64_t> chooseGiftIdxs_;
    std::vector<FriendUser> presentFriendUsers_;
    std::vector<std::vector<int>> possessedItem_;

    TaskHandle loading_;
    /// A lock or a look-up of where an item is had.
    TaskHandle asking_;
    Handle<ItemGrid> grid_;
    Handle<TabStrip> tabs_;
    Handle<AddWarehouseWnd> addWarehouseWnd_;
    Handle<FlagFilter> avatarFilter_;
    Handle<FlagFilter> giftFilter_;

    Handle<GUI3DTextureBase> listWindow_, giftSortBtn_, filGiftBtn_, capacityBg_, presentIcon_;
    Handle<GUI3DTextBase> capacity_, explainListText_, explainSale_, explainChoose_;
    Handle<GUI3DTextureBase> chargeShopBtn_, noChargeShopBtn_, warehouseAddBtn_, clothesBtn_, saleBtn_, backBtn_,
        dependBtn_, bundleBtn_, chooseBtn_, chooseBackBtn_, chooseDecideBtn_, longBundleBtn_, explainPresent_,
        explainSaleBG_, explainChooseBG_;
    /// Only in the gacha lesson's last step.
    Handle<Node> tutoCursor_, tutoCursorBackhome_;
    /// The gift filter hid the lesson arrow that pointed at the receive-all button.
    bool lessonArrowHidden_ = false;
};

} // namespace grelo
