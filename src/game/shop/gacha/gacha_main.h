#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine/scene/task.h"
#include "game/avatar/avatar_dl_finish.h"
#include "game/data/records/gacha.h"
#include "game/data/records/users.h"
#include "game/shop/gacha/gacha_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;
namespace AvatarPreview {
class PopupOutfit;
class PopupOutfitMaching;
} // namespace AvatarPreview

/// The gacha list: the running gachas as tabs, filtered by sex and kind, the detail panel of the selected one with its
/// prices and recent winners, its draw buttons and the data counter. It loads the list, fetches the pictures that the
/// selection needs, then builds the panel.
class GachaMain final : public Popup {
public:
    /// The five numbers of the data counter, for the whole list.
    struct CountData {
        int ssr_num = 0;
        int dia_50_num = 0;
        int dia_100_num = 0;
        int dia_500_num = 0;
        int return_sp_num = 0;
    };

    explicit GachaMain(GachaScreen& base);

    /// Shows the screen and loads the whole list anew.
    void reload();
    /// Rebuilds the panel for a changed selection, fetching its pictures first.
    void refreshDetail();

    /// The lesson's arrow at the ticket button again, once the confirmation has closed without a draw.
    void showTutorialArrow();

    const std::vector<GachaInfo>& gachas() const { return gachaInfoList; }
    const GachaInfo& selected() const { return slctGachaInfo; }

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }

    Task load();
    void getRequestGachaList(const Json& reply);
    Task resourceCheck();
    void entryResource();

    // Tabs and filters
    void setSelectTab();
    void setGachaFilter(bool selectFlag);
    void setTab();
    void OnSelectSex(AvatarSexEnum sex);
    void OnSelectSpecial(GachaSpecialKind special);
    static void trackSexTap(AvatarSexEnum sex);
    static void trackSpecialTap(GachaSpecialKind special);
    void OnTabTap(int gachaId);
    void select(int gachaId);
    void SearchPartnerGacha();
    void paintSelectTabs();

    // The panel
    void setDetail();
    void addTop(const View& area);
    float addWinners(const View& content, float top);
    void setBtn();
    void OnGacha(GachaBtnKind kind);
    void OnDetailPrizeTap();
    void getRequestGachaPrizeList(const Json& reply);
    void OnAvatarTap();
    void OnShareBtnTap();
    void OnDetailImage(int row);
    void AvatarPopupCloseAction(bool isActive);
    void OnDetailBtn(int gachaId);
    void setDataCounter();

    GachaScreen& parentBase;
    std::vector<GachaInfo> gachaInfoList;
    std::vector<GachaInfo> gachaViewList;
    std::vector<GachaInteriorSampleInfo> gachaInteriorSampleList;
    std::vector<GachaLogInfo> gachaLogInfoList;
    std::map<int, OtherUserData> userList;
    GachaInfo slctGachaInfo;
    GachaInfo selectGachainfo;
    GachaInfo partnerGachaInfo;
    CountData countData;

    Handle<Scroller> tabList_;
    Handle<Scroller> detail_;
    View sexTabs_, kindTabs_, buttons_, counter_;
    std::vector<Handle<GUI3DTextureBase>> listTabOn;
    Handle<Node> topListAvatar;
    /// Waits for the sample's back and front animations; a new panel replaces it, so a late one shows nothing.
    std::optional<AvatarDLFinish> avatarDLFinish;
    Handle<Node> tutoCursor;
    Handle<AvatarPreview::PopupOutfit> AvaPrevPopupOutfit;
    Handle<AvatarPreview::PopupOutfitMaching> AvaPrevPopupOutfitMaching;
    TaskHandle loading_;
};

} // namespace grelo
