#pragma once

#include <optional>
#include <string>
#include <vector>

#include "localserver/core/registry.h"

namespace grelo::server {

/// A row of assets/server/quests.json, and how far one player has come with it.
struct Quest {
    enum class State { Locked, New, Running, Cleared, Finished };

    const Json& row;
    UserId user = 0;
    State state = State::Locked;
    /// One count for each task.
    std::vector<int> progress = {};
    /// 0 for never.
    Time expiry = 0;
    Time finished = 0;

    int id() const { return row.at("id"); }
    bool isForCouples() const { return row.value("couple", false); }
    /// The farm shows it unasked, and its arrows follow this step.
    bool isGuided() const { return row.contains("tutorial"); }
    bool isOpen() const { return state != State::Locked && state != State::Finished; }
};

/// Every quest, in the order of the file.
std::vector<Quest> questsOf(Call& call, UserId user);
std::optional<Quest> findQuest(Call& call, UserId user, int id);

void markStarted(Call& call, UserId user, int id);
void markFinished(Call& call, UserId user, int id);
void setProgress(Call& call, const Quest& quest, std::size_t task, int count);
/// Counts a deed towards a running quest. True when that has cleared it.
bool countDeed(Call& call, const Quest& quest, const Deed& deed);

/// While a guided quest is unfinished the player is still in the registration tutorial.
bool inFirstLessons(Call& call, UserId user);

/// One line for each reward.
std::vector<std::string> rewardLines(Call& call, const Quest& quest);

} // namespace grelo::server
