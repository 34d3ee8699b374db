#pragma once

#include <string>
#include <string_view>

namespace grelo {

struct SerialCampaign;
class HomeScreen;

/// The scene's record of that campaign, or null once a new list has replaced it.
SerialCampaign* findCampaign(HomeScreen& home, int id);

// Campaign times against the last reply's time; an empty time sets no limit.
bool hasNotBegun(const SerialCampaign& campaign);
bool hasEnded(const SerialCampaign& campaign);
bool isLockedOut(const SerialCampaign& campaign);

/// A time as the numbers that texts show of it; the texts pad them.
struct TimeWords {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};
TimeWords timeWords(std::string_view time);

} // namespace grelo
