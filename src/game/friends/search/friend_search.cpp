/*
 * Sends the stored conditions as "friend.search", keeps the whole result in `userList` and shows
 * it 20 rows at a time. `openPage` builds the view and sends the command, `getRequestFriendSearch`
 * fills the list and counts the pages, and `setList` cuts out the current page. Turning a page
 * works on the kept list and sends nothing. The row handlers receive an index within the page, so
 * they add the page's offset before reading `userList`.
 */
#include "game/friends/search/friend_search.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/friend_apply.h"
#include "game/friends/friend_base.h"
#include "game/friends/search/fountain_icon_popup.h"
#include "game/friends/search/friend_search_entry.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int kPerPage = 20;

// The limit is a sum of two parts: with `friend_pow` 30 and `friend_cap` 5, the list is full at 35
// friends and not at 34.
bool friendListIsFull() {
    const FriendStatus& own = AppFunc::getUserData().m_friendStatus;
    return own.friend_num >= own.friend_pow + own.friend_cap;
}

void backToFriendList() {
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    goTo("Friend")();
}

/// After a failed search the conditions start afresh; a search that found nobody keeps them.
void searchFailed(const Json& /*reply*/) {
    AppFunc::getGameData().forgetFriendSearch();
    showError(T::_("FriendSearch#1597"), [] { backToFriendList(); });
}

} // namespace

// Builds one of two searches. With `m_friendSearchIDFlag` set, only the id or the name is sent,
// the id first, and all other conditions are ignored. Otherwise each filled condition adds a
// field, and an empty one adds none.
std::vector<CommandField> FriendSearch::searchFields() {
    const SelectionState& game = AppFunc::getGameData();
    std::vector<CommandField> fields;
    if (game.m_friendSearchIDFlag) {
        if (!game.m_friendSearchCateCKindID.empty())
            fields.push_back({"code", game.m_friendSearchCateCKindID});
        else if (!game.m_friendSearchCateCKindName.empty())
            fields.push_back({"name", game.m_friendSearchCateCKindName});
        return fields;
    }
    // Slots 0 and 1 stand for "sex" 0 and 1, slots 2 and 3 for "married" 0 and 1; slot 3 thus
    // gives "married" 1. The size test allows for a store that has not been filled yet.
    for (std::size_t i = 0; i < game.m_friendSearchCateAKind.size() && i < 4; ++i) {
        if (game.m_friendSearchCateAKind[i]) fields.push_back({i < 2 ? "sex" : "married", int(i % 2)});
    }
    // The order is that of the store's slots, which `slotOf` in the entry window also follows;
    // changing one means changing both.
    static const char* const keys[] = {"level", "total_assets", "klevel", "divorce", "name", "comment", "kstate"};
    for (std::size_t i = 0; i < game.m_friendSearchCateBKind.size() && i < std::size(keys); ++i) {
        const std::string& text = game.m_friendSearchCateBKind[i];
        // "0" is left out only for "kstate", where it sets no condition. A "0" in another slot is
        // sent.
        if (text.empty() || (i == 6 && text == "0")) continue;
        fields.push_back({keys[i], text});
    }
    return fields;
}

void FriendSearch::openPage() {
    // The view has to exist before the reply comes, because the handler writes to the list and to
    // `confirmIcon_`. Refusal 1 shares the handler of a normal reply, while other refusals go to
    // `searchFailed`.
    open();
    command("friend.search", searchFields())
        .onRefusal(1, bind(&FriendSearch::getRequestFriendSearch))
        .onRefusal(bind(&searchFailed))
        .send(bind(&FriendSearch::getRequestFriendSearch));
}

void FriendSearch::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::FriendSearch;
    // Built from right to left, since each button is placed beside the one before it.
    auto& back = headerButton(view, "backBtn", "button_295", bind(&FriendSearch::OnBack), nullptr);
    auto& reply = headerButton(view, "applyReplyBtn", "button_263", bind(&FriendSearch::OnApplyReply), &back);
    headerButton(view, "entryBtn", "button_305", bind(&FriendSearch::OnEntry), &reply);
    const auto& banners = appManager().bannerInfoList;
    const bool hasSns =
        std::ranges::any_of(banners, [](const BannerInfo& banner) { return banner.link == LinkKind::WebViewSns; });
    view.button("snsBtn", "button_b003", bind([] { ShortMenuFunc::setBanner(-1, true); }))
        .at(0, 1, Anchor::UpperLeft)
        .sound("tap")
        .shown(hasSns);
    confirmIcon_ = view.picture("confirmIcon", "icon_015").on(reply, 0.05f, 0.9f).hidden();
    auto& belt = view.picture("listBelt", "parts_128_1").at(0.5f, 0.8145f);
    view.picture("listTitle", "parts_129_1").on(belt);
    // Has to come before the bulk buttons, which are placed from the `rightBtn_` made here.
    buildList(view, "FriendSearch#887");
    bulkSelectBtn_ = view.button("bulkSelectBtn", "btn_bulkselect", bind(&FriendSearch::OnBulkSelect))
                         .on(*rightBtn_, 0.5f, 0)
                         .scaled(0.75f);
    // Raised by 1.15 of its own height, which leaves a gap of 0.15. The cancel button is placed on
    // it after this move, so the two share a spot and `followChecks` shows one at a time.
    bulkSelectBtn_->moved(0, -1.15f * bulkSelectBtn_->height());
    bulkCancelBtn_ = view.button("bulkCancelBtn", "btn_bulkcancel", bind(&FriendSearch::OnBulkCancel))
                         .on(*bulkSelectBtn_)
                         .scaled(0.75f)

                         .hidden();
    multipleBtn_ = view.button("multipleRequestBtn", "btn_request").on(*bulkSelectBtn_).scaled(0.75f);
    multipleBtn_->moved(0, -1.15f * multipleBtn_->height());
    // Only stored here; `followChecks` attaches it to the button and enables the button while a
    // row is checked.
    onMultiple_ = bind(&FriendSearch::OnMultiRequest);
    m_pageNow = 0;
    setPageText(0, 0);
}

void FriendSearch::getRequestFriendSearch(const Json& reply) {
    // Cleared first, so a reply with a non-zero "res_code" leaves an empty list of 0 pages and not
    // the previous result.
    userList.clear();
    m_pageNow = 0;
    m_total_pages = 0;
    if (reply["res_code"].asInt(0) == 0) {
        if (reply["result"].isArray()) setSimpleUserData(userList, reply["result"]);
        if (reply["status"].isObject()) {
            setFriendStatus(friendStatus, reply["status"]);
            // The status goes to the player's data too, because `friendListIsFull` reads it there
            // and the entry window reads `divorceNum` from `m_user`.
            AppFunc::getUserData().m_friendStatus = friendStatus;
            UserStatus& own = AppFunc::getUserData().m_user;
            own.divorceDttm = friendStatus.divorce_dttm;
            own.divorceUserId = friendStatus.divorce_user_id;
            own.divorceNum = friendStatus.divorce_num;
        }
        if (reply["total_assets"]) AppFunc::getUserData().m_user.totalAsset = reply["total_assets"].asInt64(0);
        // Rounds up: 41 users give 60 / 20 = 3 pages, 40 give 59 / 20 = 2, and none give 0.
        m_total_pages = static_cast<int>((userList.size() + kPerPage - 1) / kPerPage);
    }
    if (friendStatus.recv_friend_request > 0) confirmIcon_->show();
    setList();
}

void FriendSearch::setList() {
    showPageButtons(m_total_pages >= 2);
    setPageText(m_pageNow, m_total_pages, true);
    std::vector<UserRow> rows;
    // With 45 users, page 2 starts at index 40 and ends after five rows.
    for (std::size_t i = std::size_t(m_pageNow) * kPerPage; i < userList.size() && rows.size() < kPerPage; ++i) {
        rows.push_back(UserRow::of(userList[i]));
    }
    // Replacing the rows drops their checks, so a selection never spans two pages.
    setRows(std::move(rows), true);
}

void FriendSearch::OnPageBtn(int direction) {
    // Without pages the modulo below would divide by zero.
    if (m_total_pages < 1) return;
    // Wraps at both ends. The added total keeps the sum from going negative: of 3 pages, left from
    // page 0 gives (0 - 1 + 3) % 3 = 2, and right from page 2 gives 0.
    m_pageNow = (m_pageNow + direction + m_total_pages) % m_total_pages;
    setList();
}

void FriendSearch::OnListTapUser(int row) {
    // Row 3 of page 1 is entry 23. `at` throws if the index lies outside the list.
    const SimpleUserData& user = userList.at(std::size_t(m_pageNow) * kPerPage + std::size_t(row));
    FriendUser card;
    card.simpleUserCopy(user);
    parentBase.openContact(card, FriendBase::CardMode::Search, "FriendSearch#1769", "FriendSearch#1772");
}

void FriendSearch::OnListTapCheckBox(int row) {
    const bool checking = !isChecked(row);
    if (friendListIsFull()) {
        refuse(T::_("FriendCheckBox#47"));
    } else {
        setChecked(row, checking);
    }
    // `setChecked` changes only the box, so the bulk buttons are brought in line here.
    followChecks();
}

void FriendSearch::OnListFountainIcon(int row) {
    const SimpleUserData& user = userList.at(std::size_t(m_pageNow) * kPerPage + std::size_t(row));
    parentBase.fountainIconPopup().openFor(
        user.userId, user.fountainObjectID,
        user.frinedRequest ? FountainIconPopup::Action::ReplyRequest : FountainIconPopup::Action::Request);
}

void FriendSearch::OnBulkSelect() {
    // With no rows the tap does nothing, not even a sound.
    if (rows_.empty()) return;
    playSE("tap");
    if (friendListIsFull()) return refuse(T::_("FriendCheckBox#179"));
    checkAll(true);
    followChecks();
}

void FriendSearch::OnBulkCancel() {
    playSE("tap");
    checkAll(false);
    followChecks();
}

void FriendSearch::OnMultiRequest() {
    playSE("tap");
    FriendApply& apply = parentBase.friendApply();
    // The ids are handed over before the window opens; they come from the current page alone.
    apply.SetInfo(checkedIds());
    apply.open();
}

void FriendSearch::OnBack() {
    parentBase.showPage(FriendKind::FriendList);
}

void FriendSearch::OnEntry() {
    parentBase.friendSearchEntry().open();
}

void FriendSearch::OnApplyReply() {
    parentBase.showPage(FriendKind::ApplyConfirm);
}

} // namespace grelo
