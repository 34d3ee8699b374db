#pragma once

#include "game/farm/actions/visit_list.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FavoriteRemovals;
class MainFarmBase;
class Pager;
class Scroller;
class TabStrip;

/// The farms that the player can visit: friends', a contest's leaders' and favourites.
class ActionMenuFriendList final : public Popup {
public:
    explicit ActionMenuFriendList(MainFarmBase& farm);

    /// Covers the farm and opens on the tab that suits it. The close button uncovers it again.
    void openOverFarm();

private:
    void InitView(const View& view) override;
    void onClosed() override;

    /// Selects a tab and asks for its list.
    void setInfo(ZazazoFarmKind kind);
    void getRequestZazazoFriendList(const Json& reply);
    void showList(VisitList list);
    void afterListError();
    void setTab();
    void setList();
    void addSingleCard(const View& card, const ZazazoEntryUserInfo& user);
    void addCoupleCard(const View& card, int coupleIdx);
    /// Returns where the face stands.
    Rect addFace(const View& card, const ZazazoEntryUserInfo& user, Vec2 lowerLeft, float side);
    /// Beside `face`, by a fraction of its width that differs on single and couple cards.
    void addFavoriteMark(const View& card, int id, const Rect& face, float across);

    void OnSort();
    void OnEnd();
    void OnListTap(int userId, int coupleIdx);
    void OnRandomFarm(FarmType kind);
    void visit(FarmType kind, int userId);

    bool showsCouples() const;
    /// Null on a tab that keeps the server's order.
    SortKind* storedOrder() const;

    MainFarmBase& parentBase;
    FavoriteRemovals& removals_;
    ZazazoFarmKind m_selectTab = ZazazoFarmKind::Friend;
    VisitList farms_;
    Handle<Scroller> list_;
    Handle<Pager> pager_;
    Handle<TabStrip> tabs_;
    Handle<GUI3DTextureBase> listSortBtn;
    Handle<GUI3DTextBase> explainListText;
};

} // namespace grelo
