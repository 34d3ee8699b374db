#pragma once

#include <set>
#include <string>

#include "engine/scene/task.h"

namespace grelo {

class Command;
class EntryHost;
class Popup;

/// One thing that may wait for the player on entering a farm.
struct EntryItem {
    bool (*isPending)(const EntryHost& farm);
    /// Ends when the player has dealt with it. It must leave the item no longer pending, or else reload the farm,
    /// start the shows or stop the task.
    Task (*present)(EntryHost& farm);
};

namespace EntryItems {

// bonus_items.cpp
extern const EntryItem loginBonus;
extern const EntryItem dailyPack;

// report_items.cpp
extern const EntryItem sweepstakesResult;
extern const EntryItem typhoon;
extern const EntryItem spouseHarvest;
extern const EntryItem newPresent;
extern const EntryItem matchmakingAchievement;

// notice_items.cpp
extern const EntryItem comebackBonus;
extern const EntryItem reviewGuide;
extern const EntryItem privateNotice;
extern const EntryItem newNotices;
extern const EntryItem keptNotices;
extern const EntryItem readReport;

// quest_item.cpp
extern const EntryItem quest;

// level_items.cpp
extern const EntryItem stagings;
extern const EntryItem farmPoint;
extern const EntryItem levelUpShows;
extern const EntryItem levelUpElsewhere;

// divorce_items.cpp
extern const EntryItem pendingDivorce;
extern const EntryItem divorceApproval;

/// Hides the bars and waits until the open pop-up, which brings its own curtain, has closed.
Task presentPopup(EntryHost& farm, Popup& popup);

/// A refusal of the command adds the item to `refusedItems`.
Command skippedIfRefused(const EntryItem& item, Command request);
/// The same for a new command, whose error pop-up restarts the farm scene.
Command itemCommand(const EntryItem& item, std::string api);

/// These are skipped until a farm has become playable: the server would report them, and refuse them, for ever.
std::set<const EntryItem*>& refusedItems();

} // namespace EntryItems
} // namespace grelo
