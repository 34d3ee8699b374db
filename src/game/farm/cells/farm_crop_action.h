#pragma once

#include <string_view>

#include "game/data/kinds.h"

namespace grelo {

struct UserPutCrop;

/// Who is looking at the farm, which decides the status marks on its crops.
struct FarmViewer {
    FarmType kind = FarmType::Single;
    bool isOwner = true;
    bool isFriendOrSpouse = false;

    /// May see worms and thirst.
    bool cares() const { return isOwner || (isFriendOrSpouse && kind != FarmType::Couple); }
};

/// What has happened to the whole farm since it was fetched.
struct FarmTime {
    int elapsedUnixTime = 0;
    /// Seconds from the fetch for which the scarecrow keeps birds away.
    float scarecrowTime = 0;
    WeatherEnum weather = WeatherEnum::Sunny;
};

/// Carries one crop forward from the server's last report, so that it grows, dries and is pestered on screen.
/// It writes worms, birds, ripeness and rain into the record, and sends nothing.
class FarmCropAction {
public:
    /// Seconds of growth since the fetch: the farm's, cut short where worms came.
    int elapsedTime = 0;
    /// A guard item is still working.
    bool guardFlag = false;

    struct Look {
        int stage = 0;
        /// From 0 (dry) to 1.
        float moisture = 0;
        /// Empty for none.
        std::string_view icon;
    };

    Look calcCropUpdate(UserPutCrop& crop, const FarmTime& time, const FarmViewer& viewer);

    /// The look of a record just as it was fetched.
    static Look fetchedLook(const UserPutCrop& crop, const FarmViewer& viewer);

private:
    /// Gives the share of its growth that the crop has reached.
    float calcCropGrow(UserPutCrop& crop, const FarmTime& time);
    void calcCropGuard(UserPutCrop& crop, const FarmTime& time);
};

/// 0 (sown) to 3 (ripe), for a share of the whole growth.
int growthStage(float ratio);

} // namespace grelo
