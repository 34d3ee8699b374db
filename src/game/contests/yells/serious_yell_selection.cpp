/*
 * Lists the serious yells on offer and takes a chosen one to the server. A press on a row stores
 * the offer in info, compares its price with the player's gold and opens the confirmation; a yes
 * there closes both windows and passes a contest.vote command to the opener's sender. spawn
 * supplies the confirmation that a row press needs, and setContestInfo must have supplied the
 * target and sender before a yell is confirmed.
 */
#include "game/contests/yells/serious_yell_selection.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/contests/yells/serious_yell_confirm.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Both tables are indexed by row and sized by mostRows, so raising that limit calls for new
// entries in each.
constexpr const char* kRowButtons[SeriousYellSelection::mostRows] = {"button_422", "button_423", "button_424",
                                                                     "button_425", "button_426", "button_428"};
constexpr const char* kRowHearts[SeriousYellSelection::mostRows] = {"yell_icon_001", "yell_icon_002", "yell_icon_003",
                                                                    "yell_icon_004", "yell_icon_006", "yell_icon_005"};
// The window stands a fortieth of the screen above its centre, but its rows, title and close button are placed from
// the screen's centre: this is that centre, in the window's height.
constexpr float kOrigin = 0.5f - 0.025f / 0.955f;
// kOrigin is about 0.474, which puts the first row at about 0.844 of the window's height.
constexpr float kFirstRow = kOrigin + 1 / 2.7f;
// Rows go downwards: the second lies at about 0.722 and the sixth at about 0.232.
constexpr float kRowPitch = 0.1225f;
constexpr float rowScale = 1 / 1.25f;

} // namespace

SeriousYellSelection::SeriousYellSelection()
    : Popup({.size = {0.375f, 0.955f}, .depth = -15, .hidesMenu = true, .centre = {0.5f, 0.525f}}) {}

Handle<SeriousYellSelection> SeriousYellSelection::spawn(Node& parent) {
    Handle<SeriousYellSelection> made = parent.spawn<SeriousYellSelection>("SeriousYellSelection");
    // Made under the same parent, not under the list, so it is a separate window beside it.
    made->seriousYellConfirm = parent.spawn<SeriousYellConfirm>("SeriousYellConfirm");
    return made;
}

void SeriousYellSelection::setContestInfo(int target, int contestId, Sender send, bool fromCard) {
    targetUser_id = target;
    targetContest_id = contestId;
    getRequestVoteUser = std::move(send);
    frendPopup = fromCard;
}

std::vector<CommandField> SeriousYellSelection::voteFields(int contestId, int target, const SeriousYellInfo& info) {
    std::vector<CommandField> fields{{"id", contestId}, {"tid", target}, {"cost_id", info.id}};
    // Both numbers must be at least 1 for the yell to count as serious. A score of 10 with a price
    // of 0 sends just id, tid and cost_id.
    if (info.score >= 1 && info.price >= 1) {
        fields.push_back({"serious", 1});
        fields.push_back({"num", info.score});
    }
    return fields;
}

void SeriousYellSelection::InitView(const View& view) {
    view.picture("title", "parts_190").at(0.5f, kOrigin + 0.4738f);
    const std::vector<RankingCost>& costs = AppFunc::getGameData().m_rankingCost;
    // A list of 4 costs gives 4 rows; one of 8 stops at 6, which keeps the index inside the
    // picture tables.
    for (std::size_t i = 0; i < std::min(costs.size(), mostRows); ++i) {
        const RankingCost& row = costs[i];
        const float y = kFirstRow - kRowPitch * static_cast<float>(i);
        // The row number is bound by value, and the price button and the heart share this action,
        // so either one selects the row.
        const Action choose = bind(&SeriousYellSelection::OnYes, static_cast<int>(i));
        auto& button =
            view.button(fmt::format("yesBtn{}", i), kRowButtons[i], choose).scaled(rowScale).at(0.675f, y).sound("ok");
        view.text(fmt::format("cost{}", i), fmt::format("{}", row.cost), 44)
            .on(button, 0.62f)
            .colored(Palette::white)
            .bold()
            .fitted(0.55f * button.width());
        view.button(fmt::format("heartIcon{}", i), kRowHearts[i], choose).scaled(rowScale).at(0.225f, y).sound("ok");
        // The points hang from the row's centre line.
        view.text(fmt::format("explain{}", i), fmt::format("{}", row.score), 60).at(0.3f, y, Anchor::UpperLeft);
    }
    view.button("noBtn", "button_193", bind([this] { Hide(); })).at(0.5f, kOrigin - 0.5f + kRowPitch).sound("back");
}

void SeriousYellSelection::OnYes(int row) {
    // Looks the row up in the game data again, so row must be an index into the same list InitView
    // walked.
    const RankingCost& chosen = at(AppFunc::getGameData().m_rankingCost, static_cast<std::size_t>(row));
    // The row's place in the list, not its own id, is what the server counts by.
    info = {.score = chosen.score, .price = chosen.cost, .id = row};
    // Having exactly the price is enough: at a price of 50, 50 gold gets the question and 49 the
    // shop notice. The result is kept for OnConfirmYes.
    enough_ = AppFunc::getUserData().m_user.gold >= info.price;
    SeriousYellConfirm& confirm = *seriousYellConfirm;
    confirm.setActive(true);
    // Both answers are set on each opening, before the window rises, so they belong to this list
    // and its latest choice.
    confirm.ChangeNoBtnFunc(bind(&SeriousYellSelection::OnConfirmNo));
    confirm.ChangeYesBtnFunc(bind(&SeriousYellSelection::OnConfirmYes));
    confirm.SetInfo(info, enough_);
    confirm.Rise();
}

void SeriousYellSelection::OnConfirmNo() {
    seriousYellConfirm->Hide();
    // Saying no closes the list as well, so the player does not return to the rows.
    Hide();
}

void SeriousYellSelection::OnConfirmYes() {
    // The yell is not sent when the price was not covered at the time the row was chosen.
    if (!enough_) return;
    seriousYellConfirm->Hide();
    Hide();
    getServerVoteUser();
}

void SeriousYellSelection::getServerVoteUser() {
    // Uses the info left by the last OnYes. The opener's callback does the sending and deals with
    // the reply.
    getRequestVoteUser(command("contest.vote", voteFields(targetContest_id, targetUser_id, info)));
}

} // namespace grelo
