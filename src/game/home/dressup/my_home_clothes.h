#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/avatar/avatar_dl_finish.h"
#include "game/data/records/couple.h"
#include "game/data/user_status.h"
#include "game/home/dressup/clothes_list.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/popup.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"

namespace grelo {

class AvatarScalingDisp;
class HomeScreen;
class ItemGrid;
class myHomeClothesConfirm;
class myHomePatternPopup;
class TouchChecker;

namespace AvatarPreview {
class FrameSet;
class PopupCloth;
class PopupProfile;
} // namespace AvatarPreview

/// The dress-up screen of the home: the avatar in the outfit being edited, the held avatar items by category in pages
/// of twelve, and the ways to save the outfit or leave. It makes its save confirmation and pattern pop-up beside
/// itself.
///
///     windows.clothes = gui.spawn<myHomeClothes>("myHomeClothes", home);
///     clothes->openClothes();   // from the server's outfit, on the tab of all items
class myHomeClothes final : public Popup {
public:
    /// Where a successful save leads.
    enum class SelectScene { None = -1, Friend, Gacha, MyFarm, Photo };

    explicit myHomeClothes(HomeScreen& home);

    /// Fetches the outfit and the wardrobe, and shows them on the tab of all items.
    void openClothes();

    /// A save has succeeded: stay with the saved outfit as the new undo base, or leave for `scene`.
    void setSaveClothesAfter(SelectScene scene);
    /// The saved outfit is written back into the store; the items that it newly wears take the reply's time.
    void stampNewlyWorn(const std::vector<int>& previouslyWorn);

    /// The outfit being edited, and the one at entry or at the last save.
    UserWearAvatar wearAvatar;
    UserWearAvatar wearAvatarInit;
    int senseInitVal = 0;
    /// The save confirmation has been reached during the beginner quest's dress-up step.
    bool tutorialStep() const;
    bool tutoCloth = false;

    ClothesList list;

private:
    struct Cell {
        Handle<GUI3DTextureBase> base;
        Handle<GUI3DTextureBase> equip;
        Handle<GUI3DTextureBase> cursor;
        Handle<GUI3DTextureBase> lock;
        int avatarId = 0;
    };

    void InitView(const View& view) override;
    void onClosed() override;
    void onStart() override;
    void prepare();
    void onStep() override;
    void onDestroy() override;

    void buildButtons(const View& view);
    void buildAvatarArea(const View& view, Rect area);
    void buildList(const View& view, Rect area, Rect header);
    void buildTabs(const View& view);

    Task load();
    void getRequestAvatarStatus(const Json& reply);
    /// Fetches the pictures of the page and of both outfits, then draws the page.
    Task showWhenReady();
    void redrawList();
    void setAvatarView();
    void setAvatarPreviewInfo();

    void setList();
    void fillCell(GUI3DTextureBase& cell, int position);
    void onPageTurned();
    void refreshMarks();
    void changeItemName(int index);
    void calcSense();
    void changeUndo(bool compare, bool force);
    void setSeriesList(bool shown);
    void setSortPicture();
    void setKeywordPicture();

    // Touches
    void OnListTap(int position);
    void OnListHeld(int position);
    void avatarClothChange(int avatarId, int pattern);
    void OnTabTap(int index);
    void OnSort();
    void OnKeyword();
    void onKeyword(const std::string& text);
    void OnUndo();
    void OnTakeOffAll();
    void OnSave();
    void OnSeriesBtn();
    void OnMatchingBtn();
    void OnAvatarTap();
    void AvatarPopupCloseAction(bool shown);
    void OnFarm();
    void OnFriend();
    void OnGacha();
    void OnPhoto();
    void leave(SelectScene scene, bool unchanged);
    void discardChanges();
    void leaveTo(SelectScene scene);

    // Lock
    Task lockItem(int position);
    bool locking() const { return m_lock_target >= 0; }

    bool taps() const;

    HomeScreen& parentBase;
    Handle<myHomeClothesConfirm> myClothesConfirm;
    Handle<myHomePatternPopup> myPatternPopup;
    Handle<AvatarPreview::PopupCloth> AvaPrevPopupCloth;
    Handle<AvatarPreview::PopupProfile> AvaPrevPopupProfMatching;
    Handle<TouchChecker> touchChecker_;
    Handle<AvatarScalingDisp> scaling_;

    // The view, while it is built
    View itemParent;
    Handle<ItemGrid> grid_;
    Handle<Scroller> tabScroller_;
    Handle<TabStrip> tabs_;
    Handle<KeyboardInput> keyBoard;
    Handle<AvatarPreview::FrameSet> avatar;
    Handle<GUI3DTextureBase> avatarBase;
    Handle<GUI3DTextureBase> undoBtn, seriesBtn, matchingBtn, sortBtn, keywordBtn;
    Handle<GUI3DTextBase> senseVal, avatarName, explainListText;
    View seriesRows_;
    Handle<Node> tutoCursor;
    std::vector<Cell> cells_;
    std::unique_ptr<AvatarDLFinish> avatarDLFinish;

    // From the status reply
    UserStatus partnerStatus;
    std::optional<UserWearAvatar> partnerWearAvatar;
    std::vector<CoupleChatUserData> coupleUserData;
    PartEnum part = PartEnum::None;
    bool selfAvaUpdFlg = false;
    bool partAvaUpdFlg = false;
    bool initView = false;
    bool isActiveSeriesFlag = false;

    /// The position being locked, until the next press on a cell.
    int m_lock_target = -1;
    /// From 0; twelve cells a page.
    int pageNow = 0;
    TaskHandle loading_;
};

} // namespace grelo
