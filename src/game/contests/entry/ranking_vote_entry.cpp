/*
 * Fills a confirmation with what a contest asks of an entrant, sends the entry on yes and routes
 * the answer. An accepted entry hides the pop-up and tells the host; a refusal goes to the host's
 * own action or to the rankings. setInfo() must run before the yes, since it stores the id that is
 * sent and the title named in the closing message.
 */
#include "game/contests/entry/ranking_vote_entry.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

// Positions in the list of lines that the constructor hands to its base, "explain1" to "explain4".
// The two orders must stay the same, or texts land in the wrong line.
enum EntryLine { kTitle, kCondition, kOwnSense, kSet };

} // namespace

RankingVoteEntry::RankingVoteEntry(Host host)
    : ConfirmPopup({.size = {0.55535f, 0.50291f}, .hidesMenu = true},
                   {{"explain1", T::_("RankingVoteEntry#202"), 52, 0.85f, Anchor::UpperCenter},
                    {"explain2", T::_("RankingVoteEntry#218", AppDefine::SENSE_NAME()), 48, 0.6f, Anchor::UpperCenter,
                     Palette::red},
                    {"explain3", T::_("RankingVoteEntry#233", AppDefine::SENSE_NAME()), 52, 0.45f, Anchor::UpperCenter},
                    {"explain4", T::_("RankingVoteEntry#247", AppDefine::SENSE_NAME()), 52, 0.35f, Anchor::UpperCenter,
                     Palette::red}},
                   // Lower than designed: at its height the item's condition line runs under the buttons.
                   0.17f),
      host_(std::move(host)) {}

Handle<RankingVoteEntry> RankingVoteEntry::spawn(Node& root, Host host) {
    return root.spawn<RankingVoteEntry>("RankingVoteEntry", std::move(host));
}

void RankingVoteEntry::InitView(const View& view) {
    // The base goes first, because the lines hidden below come from the list it was given.
    ConfirmPopup::InitView(view);
    titleText.clear();
    for (const EntryLine hidden : {kCondition, kOwnSense, kSet}) line(hidden).hide();
}

void RankingVoteEntry::setInfo(const Info& info) {
    // Id and title outlive this call: OnYes() sends the one, getRequestEntry() puts the other in
    // its message.
    zazazoId = info.contestId;
    titleText = info.title;
    line(kTitle).ChangeText(T::_("RankingVoteEntry#301", info.title));

    std::string condition;
    if (info.neededSense >= 1) {
        condition = T::_("RankingVoteEntry#306", AppDefine::SENSE_NAME(), info.neededSense) + "\n\n";
    }
    // Hidden again on each call, so that a contest without an item does not keep the line an
    // earlier one had shown.
    line(kCondition).hide();
    if (!info.itemName.empty()) {
        condition += T::_("RankingVoteEntry#310", info.itemName);
        line(kCondition).show();
    }
    line(kCondition).ChangeText(condition);
    line(kOwnSense).ChangeText(T::_("RankingVoteEntry#315", AppDefine::SENSE_NAME(), info.ownSense));
    line(kSet).ChangeText(info.setName.empty() ? "" : T::_("RankingVoteEntry#322", info.setName));
}

void RankingVoteEntry::OnYes() {
    command("contest.entry", {{"id", zazazoId}})
        .refusal(1, T::_("RankingVoteEntry#509"))
        .refusal(2, T::_("RankingVoteEntry#512"))
        .refusal(3, T::_("RankingVoteEntry#515"))
        .refusal(4, T::_("RankingVoteEntry#518", AppDefine::SENSE_NAME()))
        .refusal(5, T::_("RankingVoteEntry#521"))
        .refusal(6, T::_("RankingVoteEntry#524"))
        .otherwise(T::_("RankingVoteEntry#527"))
        .afterRefusal(bind(&RankingVoteEntry::refused))
        .send(bind(&RankingVoteEntry::getRequestEntry));
}

void RankingVoteEntry::refused() {
    if (host_.afterRefusal) return host_.afterRefusal();
    goToRankings();
}

void RankingVoteEntry::getRequestEntry(const Json& /*reply*/) {
    Hide();
    host_.entered();
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // Starts the waiting stagings only when none is playing, so a running one is not started over.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
    showMessage(T::_("RankingVoteEntry#494", titleText));
}

} // namespace grelo
