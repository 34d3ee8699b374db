#pragma once

#include <string>
#include <string_view>

#include "game/core/date_time.h"
#include "game/data/item_idx_list.h"
#include "game/data/kinds.h"

namespace grelo {

class AppUserData;

/// Whether the interval after the last present to a user still runs at `now`: the server's own test, so that the
/// screens neither charge for nor withhold a present that the server lets go free.
bool presentIntervalRuns(std::string_view lastPresentDttm, int intervalSeconds, DateTime now);
/// While the interval runs, the whole minutes left rounded up, at most 60; -1 once it is over.
int presentMinutesLeft(std::string_view lastPresentDttm, int intervalSeconds, DateTime now);

/// Whether the player holds a special crop that may be given, of a rank above seeds: then the crop list opens on
/// the special crops.
bool setKindCropSpecial(const AppUserData& user);

/// The present chooser's sort button: by time, then by rarity (on decorations by harvest), then by count.
IdxList::Sort nextPresentSort(IdxList::Sort sort, ItemKind kind);

/// Friendship shown for a present: the raw points scaled by a running present-friendship event, never below 1.
std::int64_t presentFriendshipGain(std::int64_t raw, std::int64_t eventPercent);

/// What one piece of a crop of that rank weighs in friendship, as a share of the crop's own.
float rankRate(CropRankEnum rank);
/// The rank's mark after a crop's name: the seed's word, or B, A or S.
std::string rankSuffix(CropRankEnum rank);

} // namespace grelo
