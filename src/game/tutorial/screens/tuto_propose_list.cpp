/*
 * Draws the proposals that a lesson's sample users made to the player, and the empty list that
 * follows. `setTutoPropose060` keeps the address of the lesson's vector and gives its first entry
 * a deadline; `setTutoPropose110` empties the same vector. Both redraw through `setList`, which
 * refills `listBase`, where `row` and `armRow` look rows up, so a row is armed after the list is
 * drawn.
 */
#include "game/tutorial/screens/tuto_propose_list.h"

#include <fmt/format.h>

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/friends/list/list_ui.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/screens/sample_users.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

constexpr float rowHeight = 120;
constexpr Vec2 listCentre{0.5f, 0.433f};
constexpr Vec2 listSize{0.75182f, 0.66925f};
/// A proposal is answered within a day of its arrival.
constexpr int answerSeconds = 23 * 3600 + 59 * 60 + 59;

} // namespace

// An arrival on 1 March 2024 at 09:05:04 gives "2024-3-2 9:5:3". `buildRow` hands this text to
// `GetRequestTime` for the countdown.
std::string proposalExpiry(DateTime arrived) {
    const DateTime end = arrived.addSeconds(answerSeconds);
    return fmt::format("{}-{}-{} {}:{}:{}", end.year(), end.month(), end.day(), end.hour(), end.minute(), end.second());
}

TutoFriendProposeList::TutoFriendProposeList(TutorialBase& base) : parentBase(base) {
    style.hidesMenu = true;
}

void TutoFriendProposeList::InitView(const View& view) {
    // This changes the game-wide data and not just this screen, so it takes effect as soon as the
    // view is built.
    AppFunc::getGameData().m_naviKind = NaviKind::FriendPropose;
    const Rect area = view.part(listCentre, listSize);
    list_ = view.add<Scroller>("List", ScrollerStyle{.area = area,
                                                     .background = "parts_009_0",
                                                     .markSlack = 0.3f * rowHeight,
                                                     .tapReach = 0.1f * view.height(),
                                                     .barOnCorners = true});
    explainListText = view.text("explainListText", "", 52).atPoint(area.centre());
    view.frame("pinkFrame", "parts_136_2", Rect::around(view.at(0.5f, 0.438f), area.size() + Vec2(12, 12)));
    // The proposal list's controls, where it has them; only an armed one acts.
    backBtn = view.button("backBtn", "button_295").at(1, 1, Anchor::UpperRight);
    auto& requestTab = view.faces("requestTab", {"tab_067_0", "tab_067_1"}).at(0.3118f, 0.815f);
    requestTab.ChangeTexture(0);
    auto& applyTab = view.faces("applyTab", {"tab_068_0", "tab_068_1"}).rightOf(requestTab);
    applyTab.ChangeTexture(1);
    // The tabs need no handles, since nothing arms them after this point.
    for (GUI3DTextureBase* control : {&*backBtn, &requestTab, &applyTab}) parentBase.arming().curtain(*control);
    // On the end of the received tab, which keeps that end free of its label; in front of the tab's curtain, since
    // it is a figure and not a control that waits for its turn.
    totalResultText = view.text("totalResultText", "", 46).colored(Palette::white).at(0.3799f, 0.805f).depth(-0.001f);
    auto& frame = view.picture("pageNumFrame", "parts_127_0").at(0.9225f, 0.81f);
    pageNumText = view.text("pageNumText", "0 / 0", 44).on(frame, 0.5f, 0.48f).verbatim();
    // A newly built view has no rows yet, so no handle from an earlier one may remain.
    listBase.clear();
}

// Writes into the lesson's own record, so the lesson sees the new deadline and status too. An
// empty vector has no front to write to; it is shown as an empty list.
void TutoFriendProposeList::setTutoPropose060(std::vector<FriendUser>& users) {
    userList = &users;
    if (!users.empty()) {
        FriendUser& first = users.front();
        first.recv_proposal_expiry = proposalExpiry(CommonFunc::getServerRequestTime());
        first.recv_proposal_status = 1;
    }
    setList();
}

// Works before a lesson has given a list: a null `userList` counts as no proposals.
void TutoFriendProposeList::setList() {
    if (!list_) return;
    list_->clear();
    listBase.clear();
    const int count = userList ? static_cast<int>(userList->size()) : 0;
    // Three proposals read "1 / 3" and none "0 / 0".
    pageNumText->ChangeText(fmt::format("{} / {}", count == 0 ? 0 : 1, count));
    totalResultText->ChangeText(T::_("TutoFriendProposeList#618", count));
    for (int i = 0; i < count; ++i) buildRow(i);
    explainListText->ChangeText(count == 0 ? T::_("TutoFriendProposeList#938") : "");
    CommonFunc::loadScreenIndicator(false);
}

// Called in rising order from 0, so that the handle appended here has the record's index.
void TutoFriendProposeList::buildRow(int index) {
    const FriendUser& user = userList->at(static_cast<std::size_t>(index));
    const ListGrid grid{.rowHeight = rowHeight};
    // Rows take no tap of their own; a lesson arms one.
    const ListRow cell = grid.add(*list_, index, "parts_130", {});
    listBase.emplace_back(cell.base());
    if (user.user_id == AppFunc::player().id) {
        cell.face(user.user_id, user.avatar.hash, user.sex);
    } else {
        cell.portrait(samplePortrait(user.sex, user.name, "TutoFriendProposeList#785", "TutoFriendProposeList#791"),
                      user.sex);
    }
    cell.name(user.name);
    cell.farmLevel(user.level);
    cell.marriageLevel(user.klevel);
    cell.loginLamp(user.last_login_dttm);
    cell.friendship(user.friendship);
    // `setTutoPropose060` sets the deadline of the first record only; later ones need theirs from
    // the lesson.
    cell.divorceCountdown(TutorialBase::GetRequestTime(user.recv_proposal_expiry));
    // A `couple_idx` of -1 means no couple, so a row shows the married icon or its number of
    // proposals, never both.
    if (user.couple_idx != -1) cell.marriedIcon(false);
    if (user.proposal_cnt > 0 && user.couple_idx == -1) cell.proposals(user.proposal_cnt);
}

GUI3DTextureBase* TutoFriendProposeList::row(int index) const {
    return index >= 0 && index < std::ssize(listBase) ? listBase[static_cast<std::size_t>(index)].get() : nullptr;
}

// An index without a row arms nothing, so the list must be drawn first.
void TutoFriendProposeList::armRow(int index, Action onTap) {
    if (GUI3DTextureBase* base = row(index)) parentBase.arming().arm(*base, CursorPlace::Corner, std::move(onTap));
}

// The clearing goes through the pointer into the lesson's vector, so the lesson's records are gone
// as well, and references to them are no longer valid. The back button is armed last, over the
// list already shown empty.
void TutoFriendProposeList::setTutoPropose110(Action onTap) {
    if (userList) userList->clear();
    setList();
    parentBase.arming().arm(*backBtn, CursorPlace::MirroredCorner, std::move(onTap));
}

} // namespace grelo
