/*
 * Times reading the master data back from cache files in a temporary folder. The lists are made
 * and written once, untimed; each run then reads every category's files and looks up the last
 * avatar item.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/io/files.h"
#include "game/data/master/master_cache.h"
#include "game/data/master/master_lists.h"

namespace grelo {
namespace {

constexpr int avatarItems = 20'000;
constexpr std::size_t avatarsPerFile = 1'000;

MasterLists largeMasterData() {
    MasterLists data;
    // The ids run from 1 without a gap, so the last equals avatarItems, which the check after
    // loading relies on.
    for (int id = 1; id <= avatarItems; ++id) {
        data.m_appAvatar.push_back({.id = id,
                                    .name = fmt::format("向日葵草帽 {}", id),
                                    .category = static_cast<AvatarCategoryEnum>(id % 17),
                                    .explanation = "用今年的新麥稈編成的草帽，戴上它，再大的太陽也不怕。",
                                    .displayableDttm = "2025-01-01 00:00:00"});
    }
    // These rows keep their default values; only the avatar items differ from one another.
    data.m_appCrop.resize(500);
    data.m_appObject.resize(2'000);
    data.m_appInterior.resize(2'000);
    return data;
}

/// The reading that every start does, without the frames in between. The budget is 300 ms.
void loadMasterDataFromCache(benchmark::State& state) {
    const TemporaryFolder folder;
    const MasterCache cache(folder.path());
    const MasterLists fetched = largeMasterData();
    for (const MasterCategory& category : masterCategories()) cache.write(category, fetched, avatarsPerFile);

    for (auto _ : state) {
        // Made anew in each run, so that the files are read into empty lists; freeing them is
        // timed too.
        MasterLists loaded;
        for (const MasterCategory& category : masterCategories()) {
            for (const MasterCache::File& file : cache.filesOf(category)) file.readInto(loaded);
        }
        if (loaded.getAvatarData(avatarItems).id != avatarItems) state.SkipWithError("avatar items were lost");
    }
}
BENCHMARK(loadMasterDataFromCache)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo
