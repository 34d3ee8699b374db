/*
 * Fills two list pages with sample users and lets the lesson unlock one control at a time. The
 * pages keep a pointer to the lesson's vector, which must outlive them, and a change to it shows
 * only after the next setList. InitView puts the header buttons under curtains, and each later
 * step arms one of them or the first row, for which the rows must have been set. A tap on an armed
 * row opens the user's card and then runs the lesson's action; OnListTapUser stays empty, so other
 * rows do nothing.
 */
#include "game/tutorial/screens/tuto_user_lists.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/user_card.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/screens/sample_users.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"

namespace grelo {
namespace {

// Turns the users into rows in the same order, so row 0 is users->front(), on which openCard
// relies. A null list, as before the lesson's first step, gives no rows.
std::vector<UserRow> rowsOf(const std::vector<SimpleUserData>* users, const char* firstManKey,
                            const char* firstWomanKey) {
    std::vector<UserRow> rows;
    if (!users) return rows;
    const int own = AppFunc::player().id;
    for (const SimpleUserData& user : *users) {
        UserRow row = UserRow::of(user);
        // The player may be among the sample users and keeps the portrait that UserRow::of gave;
        // everyone else gets a sample portrait picked by sex and name.
        if (user.userId != own) row.portrait = samplePortrait(user.sex, user.name, firstManKey, firstWomanKey);
        rows.push_back(std::move(row));
    }
    return rows;
}

/// The card of the first row, opened by that row's tap.
void openCard(TutorialBase& base, const std::vector<SimpleUserData>* users, const char* commentKey, int friendState,
              UserCard::State state) {
    // The list is read at the tap and not when the row was armed, so it may be empty by then. No
    // card opens in that case, but the caller still runs the lesson's action.
    if (!users || users->empty()) return;
    base.tutoFriendListPopup->openAsIs(sampleCardUser(users->front(), commentKey, friendState), state);
}

} // namespace

// The search results

TutoFriendSearch::TutoFriendSearch(TutorialBase& base) : parentBase(base) {
    style.hidesMenu = true;
}

void TutoFriendSearch::InitView(const View& view) {
    // Each header button is handed the one made before it, so these three calls have to keep their
    // order. They get no action of their own; what a tap does comes with the arming.
    backBtn = headerButton(view, "backBtn", "button_295", {}, nullptr);
    applyReplyBtn = headerButton(view, "applyReplyBtn", "button_263", {}, backBtn.get());
    entryBtn = headerButton(view, "entryBtn", "button_305", {}, applyReplyBtn.get());
    buildList(view, "TutoFriendSearch#803", 52, 46);
    // The rim lies over the rows and under the belt, which hangs over its top edge.
    view.frame("listFrame", "parts_136_1", Rect::around(view.at(0.5f, 0.44f), list_->content().size() + Vec2(12, 12)));
    auto& belt = view.picture("listBelt", "parts_128_1").at(0.5f, 0.8145f);
    view.picture("listTitle", "parts_129_1").on(belt);
    setPageText(0, 1);
    for (GUI3DTextureBase* button : {&*backBtn, &*entryBtn, &*applyReplyBtn}) parentBase.arming().curtain(*button);
}

// Builds all rows anew, so a row fetched with rowBase before this call should not be used after
// it.
void TutoFriendSearch::setList() {
    setRows(rowsOf(userList, "TutoFriendSearch#740", "TutoFriendSearch#746"), false);
    CommonFunc::loadScreenIndicator(false);
}

void TutoFriendSearch::setTutoFriendEntry010(std::vector<SimpleUserData>& found) {
    userList = &found;
    setList();
}

void TutoFriendSearch::setTutoFriendEntry020(Action onTap) {
    parentBase.arming().arm(*entryBtn, CursorPlace::Standard, std::move(onTap));
}

// Needed even when the lesson narrowed the same vector in place: the rows are copies, and only
// setList brings them up to date.
void TutoFriendSearch::setTutoFriendEntry060(std::vector<SimpleUserData>& found) {
    userList = &found;
    setList();
}

void TutoFriendSearch::setTutoFriendEntry070(Action onTap) {
    GUI3DTextureBase* first = rowBase(0);
    // Without rows there is nothing to arm, and `onTap` is dropped; the results have to be set
    // first.
    if (!first) return;
    parentBase.arming().arm(*first, CursorPlace::Standard, bindTo(*this, [this, onTap = std::move(onTap)] {
        openCard(parentBase, userList, "TutoFriendSearch#959", 0, UserCard::State::Search);
        onTap();
    }));
}

void TutoFriendSearch::setTutoFriendEntry105(Action onTap) {
    parentBase.arming().arm(*backBtn, CursorPlace::Mirrored, std::move(onTap));
    // Has to follow the arming, which provides the cursor to be hidden. onStep shows it again.
    if (Node* cursor = parentBase.arming().cursor()) cursor->setActive(false);
    temp = 2;
}

void TutoFriendSearch::onStep() {
    // The flipped arrow on the back button waits two frames before it shows.
    Node* cursor = parentBase.arming().cursor();
    // A count of 0 means that nothing is pending, so a cursor hidden by others stays hidden. From
    // 2, the first step leaves 1 and the arrow hidden; the second reaches 0 and shows it.
    if (!cursor || temp < 1) return;
    if (--temp == 0) cursor->setActive(true);
}

// The received requests

TutoFriendApplyReply::TutoFriendApplyReply(TutorialBase& base) : parentBase(base) {
    style.hidesMenu = true;
}

void TutoFriendApplyReply::InitView(const View& view) {
    // Shown as the received side, whatever the friend scene last showed.
    AppFunc::getGameData().m_friendApplyKind = FriendApplyKind::Reply;
    backBtn = headerButton(view, "backBtn", "button_295", {}, nullptr);
    auto& search = headerButton(view, "searchBtn", "button_262", {}, backBtn.get());
    auto& received = view.faces("requestBtn", {"tab_065_0", "tab_065_1"}).at(0.3118f, 0.815f);
    auto& sent = view.faces("applyBtn", {"tab_066_0", "tab_066_1"}).rightOf(received);
    // The second face marks the sent tab as the one not chosen, while the received tab keeps its
    // first.
    sent.ChangeTexture(1);
    for (GUI3DTextureBase* button : {&*backBtn, &search, &received, &sent}) parentBase.arming().curtain(*button);
    // On the end of the received tab, which keeps that end free of its label; in front of the tab's curtain, since
    // it is a figure and not a control that waits for its turn.
    totalResultText = view.text("totalResultText", "", 46).colored(Palette::white).at(0.3809f, 0.805f).depth(-0.001f);
    buildList(view, "TutoFriendApplyReply#831");
    setPageText(0, 1);
}

void TutoFriendApplyReply::setList() {
    const std::size_t count = userList ? userList->size() : 0;
    // The total is written without a test for the text, so the view must be built before the first
    // step hands in its list. No list counts as 0.
    totalResultText->ChangeText(T::_("TutoFriendApplyReply#600", count));
    setRows(rowsOf(userList, "TutoFriendApplyReply#766", "TutoFriendApplyReply#772"), false);
    CommonFunc::loadScreenIndicator(false);
}

void TutoFriendApplyReply::setTutoFriendEntry130(std::vector<SimpleUserData>& requests) {
    userList = &requests;
    setList();
}

void TutoFriendApplyReply::setTutoFriendEntry140(Action onTap) {
    // As with the search results, an empty list leaves nothing armed.
    GUI3DTextureBase* first = rowBase(0);
    if (!first) return;
    parentBase.arming().arm(*first, CursorPlace::Popup, bindTo(*this, [this, onTap = std::move(onTap)] {
        openCard(parentBase, userList, "TutoFriendApplyReply#1255", 3, UserCard::State::FriendRequest);
        onTap();
    }));
}

void TutoFriendApplyReply::setTutoFriendEntry170() {
    // This empties the lesson's own vector, not a copy, so the lesson sees it empty as well. The
    // page then shows a total of 0 and no rows.
    if (userList) userList->clear();
    setList();
}

void TutoFriendApplyReply::setTutoFriendEntry180(Action onTap) {
    parentBase.arming().arm(*backBtn, CursorPlace::MirroredPopup, std::move(onTap));
}

} // namespace grelo
