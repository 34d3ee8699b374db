#pragma once

#include <string>
#include <vector>

#include "game/data/records/holdings.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class InteriorManager;
class KeyboardInput;
class Pager;
class TabStrip;

/// The editor's item list: one category at a time, first what stands in the room, then what the player holds, twelve
/// a page. A tap hands an item to the editor; the bar below takes whole categories back into the stock at once. It
/// works on the room view's edit copies only.
class InteriorItemSelect final : public Popup {
public:
    /// The widget ids of the bulk-removal buttons: every category, or one row.
    enum class AllRemoveTargetKind { All = 0, Ceiling = 3, FloorObj = 4, WallObj = 5 };

    explicit InteriorItemSelect(InteriorManager& room);

    /// Gathers the tab's entries, fetches the first page's pictures and then slides in.
    void open();

    /// The entries on view: placed ones (with their start slot) before held ones (slot -1).
    const std::vector<UserHaveInteriorEx>& entries() const { return interiorList; }
    /// Gathers the entries of a category in the room on view, in the order of the sort.
    static std::vector<UserHaveInteriorEx> gather(InteriorManager& room, InteriorCategory tab, int sort,
                                                  const std::string& keyword);

private:
    void InitView(const View& view) override;
    void onClosed() override;
    Task opening();
    Task checkPage();
    void setList();
    void OnTab(int index);
    void OnCell(int index);
    void OnSort();
    void OnKeyword();
    void OnCellHeld(int index, int heldFrames);
    void openDetail(int index);
    void OnDetailTap();
    void OnNameCopy(int heldFrames);
    void OnClose();
    void OnGacha();
    void OnRemove(AllRemoveTargetKind target);
    Task categoryRemove(AllRemoveTargetKind target);
    void changeRemoveButtonActives();
    void refill();
    void loadSettings();
    void saveSettings() const;

    InteriorManager& room_;
    std::vector<UserHaveInteriorEx> interiorList;
    std::string keyword;
    int sort_ = 1;
    Handle<TabStrip> tabs_;
    Handle<Pager> pager_;
    View cells_;
    Handle<GUI3DTextBase> emptyText_;
    Handle<GUI3DTextureBase> scrollBG_;
    Handle<KeyboardInput> keyboard_;
    View detail_;
    /// Holds the picture of the item on view; it goes with each closing.
    View detailBase_;
    Handle<GUI3DTextureBase> detailItemFrame;
    Handle<GUI3DTextBase> detailItemName;
    std::string clipText;
    bool isLongHold = false;
    bool isLongHoldNameCopy = false;
    Handle<GUI3DTextureBase> sortBtn_, searchBtn_;
    Handle<GUI3DTextureBase> removeBtns_[4];
    TaskHandle check_, removal_;
    bool settingsRead_ = false;
};

} // namespace grelo
