/*
 * Shows the farms a player can visit, as pages of cards under tabs, and starts the visit. Choosing
 * a tab sends a request, and the reply becomes farms_, from which tabs, pager and cards are
 * rebuilt in that order. m_selectTab steers the whole window: it decides between single and couple
 * cards, the sort order and the favorite marks. Taps on those marks are gathered in removals_,
 * whose request is made when the window closes or a visit begins. A visit leaves its target in
 * AppGameData and changes the scene.
 */
#include "game/farm/actions/action_menu_friend_list.h"

#include <algorithm>
#include <array>

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/favorite_removals.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/pager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sex_colors.h"

namespace grelo {
namespace {

using enum ZazazoFarmKind;

// Used both as the page size and as the divisor for a column's width, so a full page just fills
// the list area.
constexpr int listSingleMax = 6;
constexpr int listCoupleMax = 4;
// Counted in UTF-16 units, not bytes, so a Japanese name is not cut early.
constexpr int nameViewNum = 5;
/// The page text's height in the window, and the corner buttons' above it, in fractions of the screen.
constexpr float headerY = 0.9425f;
constexpr float aboveY = 0.9218f;
/// A face frame's lower edge and a name's middle, in fractions of the card's height.
constexpr float faceBottom = 0.2678f;
constexpr float nameY = 0.1428f;

// The card picture is shared between tabs, and emptyKey is the text key shown when the tab has no
// entries.
struct TabInfo {
    ZazazoFarmKind kind;
    const char* name;
    const char* picture;
    const char* card;
    const char* emptyKey;
};

// Must stand in the order of ZazazoFarmKind, because setList uses m_selectTab as an index into it.
constexpr std::array<TabInfo, 6> allTabs{{
    {Friend, "Friend", "tab_farm_001", "parts_farm_001", "ActionMenuFriendList#639"},
    {FriendCouple, "FriendCouple", "tab_farm_002", "parts_farm_002", "ActionMenuFriendList#642"},
    {UpperSingle, "UpperSingle", "tab_farm_003", "parts_farm_003", "ActionMenuFriendList#645"},
    {UpperCouple, "UpperCouple", "tab_farm_004", "parts_farm_004", "ActionMenuFriendList#648"},
    {FavoriteFriend, "FavoriteFriend", "tab_farm_005", "parts_farm_001", "ActionMenuFriendList#716"},
    {FavoriteFriendCouple, "FavoriteFriendCouple", "tab_farm_006", "parts_farm_002", "ActionMenuFriendList#719"},
}};

Rect listArea(const View& window) {
    // 0.98591 x 0.47075 of the screen, in a window of 0.8 of its height.
    return window.part({0.5f, 0.3849f}, {0.98591f, 0.47075f / 0.8f});
}

// A name of five units stays whole; one of six keeps its first five and gains the ellipsis.
std::string shortened(const std::string& name, const std::string& ellipsis) {
    return utf16Length(name) > nameViewNum ? utf16Left(name, nameViewNum) + ellipsis : name;
}

void addName(const View& card, std::string name) {
    card.text("listName", std::move(name), 48).verbatim().at(0.5f, nameY).fitted(0.9f * card.width());
}

} // namespace

ActionMenuFriendList::ActionMenuFriendList(MainFarmBase& farm)
    : Popup({.size = {1, 0.8f},
             .frame = "window_000",
             .layer = LayerName::GUI,
             .depth = -4,
             .curtain = Curtain::Clear,
             .centre = {0.5f, 0.4f}}),
      parentBase(farm),
      removals_(node().add<FavoriteRemovals>(farm)) {}

// The window must be open before setInfo, which uses the sort button made in InitView. OnEnd
// undoes the cover.
void ActionMenuFriendList::openOverFarm() {
    parentBase.cover();
    open();
    setInfo(parentBase.kind() == FarmType::Couple ? FriendCouple : Friend);
}

void ActionMenuFriendList::InitView(const View& view) {
    const Rect area = listArea(view);
    list_ = view.add<Scroller>(
        "list", ScrollerStyle{.area = area, .axis = Axis::Horizontal, .background = "parts_000_1", .marks = false});
    explainListText = view.text("explainListText", "", 52).atPoint(area.centre());
    view.button("endBtn", "button_011", bind(&ActionMenuFriendList::OnEnd)).at(0.9559f, 0.9018f).sound("back");

    const View screen = screenView();
    listSortBtn = screen.button("listSortBtn", "button_s_sort_login", bind(&ActionMenuFriendList::OnSort));
    listSortBtn->at(0.07f, aboveY).sound("tap");
    screen
        .button("randomSingleBtn", "button_outing_single", bind(&ActionMenuFriendList::OnRandomFarm, FarmType::Friend))
        .at(0.78f, aboveY)
        .sound("tap");
    screen
        .button("randomCoupleBtn", "button_outing_couple", bind(&ActionMenuFriendList::OnRandomFarm, FarmType::Couple))
        .at(0.93f, aboveY)
        .sound("tap");
}

void ActionMenuFriendList::onClosed() {
    removals_.setRequestFavoriteFarmUnRegister();
}

// Decides the page size, which of the two lists in farms_ is read, and the kind of card, so these
// always change together.
bool ActionMenuFriendList::showsCouples() const {
    return m_selectTab == FriendCouple || m_selectTab == UpperCouple || m_selectTab == FavoriteFriendCouple;
}

// Points into AppGameData, so a change through it outlives this window. Null means that the tab
// has no order of its own: its entries are left unsorted and the sort button is hidden.
SortKind* ActionMenuFriendList::storedOrder() const {
    AppGameData& game = AppFunc::getGameData();
    if (m_selectTab == Friend) return &game.m_sortSingleFarmFriendList;
    return m_selectTab == FriendCouple ? &game.m_sortCoupleFarmFriendList : nullptr;
}

// Also serves to reload the current tab, as OnSort does. If the server refuses, an empty list is
// shown so that no cards of the former tab remain.
void ActionMenuFriendList::setInfo(ZazazoFarmKind kind) {
    m_selectTab = kind;
    const SortKind* order = storedOrder();
    listSortBtn->show(order != nullptr);
    if (order) listSortBtn->changeFaces(*order == SortKind::Login ? "button_s_sort_login" : "button_s_sort_likability");

    command("farm.friend_list", {{"disp", kind}})
        .refusal(1, T::_("ActionMenuFriendList#1573"))
        .otherwise(T::_("ActionMenuFriendList#1576"))
        .whenRefused(bind(&ActionMenuFriendList::showList, VisitList()))
        .afterRefusal(bind(&ActionMenuFriendList::afterListError))
        .send(bind(&ActionMenuFriendList::getRequestZazazoFriendList));
}

void ActionMenuFriendList::getRequestZazazoFriendList(const Json& reply) {
    showList(VisitList::read(reply));
}

void ActionMenuFriendList::showList(VisitList list) {
    // The reply may come after the player has closed the window.
    if (!isOpen()) return;
    farms_ = std::move(list);
    if (const SortKind* order = storedOrder()) farms_.sortBy(*order);
    // Needs the new farms_, whose contest flags decide which tabs exist.
    setTab();

    // The page size differs between single and couple tabs, so the pager is made anew. It must
    // have its count before setList asks it for a range.
    destroy(pager_);
    const PagerStyle paging{.perPage = showsCouples() ? listCoupleMax : listSingleMax,
                            .place = {0.1292f, headerY},
                            .spread = 0.07f,
                            .fontSize = 58};
    pager_ = view().add<Pager>("pager", paging, bind(&ActionMenuFriendList::setList));
    pager_->setCount(showsCouples() ? farms_.zazazoCouples.size() : farms_.zazazoUsers.size());
    setList();
}

// Falls back to Friend, whose tab is never filtered out and therefore is first in the strip.
void ActionMenuFriendList::afterListError() {
    if (!isOpen()) return;
    m_selectTab = Friend;
    // The first tab looks selected, but has no list yet: a tap on it must still ask for one.
    tabs_->select(-1);
    tabs_->tab(0).ChangeTexture(0);
}

// Leaves out a contest tab when its flag is off, so a position in the strip is not a
// ZazazoFarmKind. The list kinds translates: with both contests off, position 2 is FavoriteFriend,
// whereas in allTabs it is UpperSingle.
void ActionMenuFriendList::setTab() {
    std::vector<Tab> tabs;
    std::vector<ZazazoFarmKind> kinds;
    for (const TabInfo& each : allTabs) {
        if (each.kind == UpperSingle && !farms_.singleContestFlag) continue;
        if (each.kind == UpperCouple && !farms_.coupleContestFlag) continue;
        tabs.push_back({each.name, each.picture});
        kinds.push_back(each.kind);
    }
    destroy(tabs_);
    // The callback holds its own copy of kinds, since the local one is gone by the time a tab is
    // tapped.
    tabs_ = view().add<TabStrip>("tabParent", tabs, listArea(view()).at({0, 1}),
                                 bind([this, kinds](int index) { setInfo(at(kinds, index)); }));
    // Goes the other way, from the kind to its position among the tabs that are shown.
    tabs_->select(static_cast<int>(std::ranges::find(kinds, m_selectTab) - kinds.begin()));
}

// Redraws the current page; the pager calls it on a page change and showList after new data.
void ActionMenuFriendList::setList() {
    const TabInfo& tab = at(allTabs, static_cast<int>(m_selectTab));
    const float width = listArea(view()).width / (showsCouples() ? listCoupleMax : listSingleMax);
    list_->clear();
    // Indexes run over the whole list, not the page: with six to a page, the second page starts at
    // 6.
    for (std::size_t index = pager_->first(); index < pager_->last(); ++index) {
        const View column = list_->append("row", width);
        const View card = column.picture("card", tab.card).fitted(column.size()).inside();
        if (showsCouples()) {
            addCoupleCard(card, farms_.zazazoCouples[index].coupleIdx);
        } else {
            addSingleCard(card, farms_.zazazoUsers[index]);
        }
    }
    // No pages means no entries, so the tab's own text appears; otherwise an earlier one is wiped.
    explainListText->ChangeText(pager_->pageMax() == 0 ? T::_(tab.emptyKey) : "");
}

void ActionMenuFriendList::addSingleCard(const View& card, const ZazazoEntryUserInfo& user) {
    const float side = 0.6333f * card.width();
    // The face is centred, but addFace wants its lower left corner, so half a side is taken off:
    // on a card 300 wide the side is about 190 and the corner lies 95 left of the middle.
    const auto& face = addFace(card, user, {card.at(0.5f, faceBottom).x - side / 2, card.at(0, faceBottom).y}, side);
    addName(card, shortened(user.name, T::_("ActionMenuFriendList#786")));
    if (m_selectTab == FavoriteFriend) addFavoriteMark(card, user.userId, face, 1.8f);
}

// The wife's face goes on the left and the husband's directly to its right, with sides measured
// from the card's height. A member who is not found leaves that place empty.
void ActionMenuFriendList::addCoupleCard(const View& card, int coupleIdx) {
    const float side = 0.4504f * card.height();
    const Vec2 left = card.box().min() + Vec2(0.106f * card.width(), faceBottom * card.height());
    const Vec2 right = left + Vec2(side, 0);
    std::string names;
    // The left square is the mark's reference even when no wife is found.
    Rect markedFace = Rect::between(left, left + Vec2(side));
    if (const ZazazoEntryUserInfo* wife = farms_.member(coupleIdx, PartEnum::Wife)) {
        addFace(card, *wife, left, side);
        names = shortened(wife->name, T::_("ActionMenuFriendList#923")) + "&\n";
    }
    if (const ZazazoEntryUserInfo* husband = farms_.member(coupleIdx, PartEnum::Husband)) {
        addFace(card, *husband, right, side);
        names += shortened(husband->name, T::_("ActionMenuFriendList#979"));
    }
    addName(card, std::move(names));
    if (m_selectTab == FavoriteFriendCouple) addFavoriteMark(card, coupleIdx, markedFace, 0.657f);
}

// Draws the sex-coloured frame with the face on top and returns the square they fill, so that a
// mark can be placed against it. The picture starts as a blank and is then given the user's
// avatar.
Rect ActionMenuFriendList::addFace(const View& card, const ZazazoEntryUserInfo& user, Vec2 lowerLeft, float side) {
    const Rect place = Rect::between(lowerLeft, lowerLeft + Vec2(side));
    auto& frame = card.picture("faceBG", "parts_034").sized(side, side).atPoint(place.centre());
    frame.tinted(CommonFunc::getSexBGColor(user.sex));
    auto& face = card.picture(fmt::format("face{}", user.userId), "Image/null").sized(side, side).on(frame);
    face.onTap(bind(&ActionMenuFriendList::OnListTap, user.userId, user.coupleIdx)).sound("tap");
    face.setUserAvatarTexture(user.userId, user.wearAvatar.hash, TextureSizeKind::S, user.sex);
    return place;
}

void ActionMenuFriendList::addFavoriteMark(const View& card, int id, const Rect& face, float across) {
    auto& mark =
        card.faces(fmt::format("favorite{}", id), {"button_favorite_farm_down_0", "button_favorite_farm_up_0"});
    // Our mark is drawn at the size it shows, a third of the larger picture it stands for.
    mark.atPoint(face.centre() + Vec2(face.width / across, face.height / 1.37f)).sound("tap");
    const bool couple = showsCouples();
    // Holds mark by reference, which is sound because the closure kept for taps belongs to that
    // same mark.
    const auto repaint = [this, &mark, couple, id] { mark.ChangeTexture(removals_.contains(couple, id) ? 1 : 0); };
    repaint();
    mark.onTap([this, repaint, couple, id] {
        // The page is not redrawn, so the card stays and a second tap can take the removal back.
        removals_.toggle(couple, id);
        repaint();
    });
}

void ActionMenuFriendList::OnSort() {
    // Writes through the pointer, so the new order is the one setInfo reads for the button's face
    // and showList for sorting.
    if (SortKind* order = storedOrder()) *order = *order == SortKind::Login ? SortKind::Friendship : SortKind::Login;
    setInfo(m_selectTab);
}

void ActionMenuFriendList::OnEnd() {
    parentBase.uncover();
    Hide();
}

// On a couple tab both partners' faces lead to one farm. For the player's own couple the player's
// id is passed whichever face was tapped: if player 7 and partner 9 share a coupleIdx, tapping 9
// still visits with 7.
void ActionMenuFriendList::OnListTap(int userId, int coupleIdx) {
    if (!showsCouples()) return visit(FarmType::Friend, userId);
    const UserStatus& player = AppFunc::getUserData().m_user;
    visit(FarmType::Couple, coupleIdx == player.coupleIdx ? player.id : userId);
}

// Passes on the owner of the farm now shown, or -1 for a couple outing that starts from the
// player's own farm. The flag randomFarmCheck is raised before the scene changes.
void ActionMenuFriendList::OnRandomFarm(FarmType kind) {
    appManager().randomFarmCheck = true;
    const int owner = parentBase.userData.id;
    visit(kind, kind == FarmType::Couple && owner == AppFunc::getUserData().m_user.id ? -1 : owner);
}

void ActionMenuFriendList::visit(FarmType kind, int userId) {
    // A visit leaves without calling Hide, so the removals are requested here as well as in
    // onClosed.
    removals_.setRequestFavoriteFarmUnRegister();
    AppGameData& game = AppFunc::getGameData();
    // The target travels in these two fields, so both must be set before the scene change.
    game.m_selectFarmType = kind;
    game.m_selectUserId = userId;
    CommonFunc::changeScene("MainFarm");
}

} // namespace grelo
