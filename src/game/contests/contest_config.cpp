/*
 * Keeps the last seen score of each contest in a saved file and tells how far a new score differs
 * from it, loading and saving the whole container on each call.
 */
#include "game/contests/contest_config.h"

#include <algorithm>
#include <utility>

#include "game/core/file_controler.h"

namespace grelo {
namespace {

constexpr const char* fileName = "ranking";

} // namespace

void ContestListConfig::describe(Fields& f) {
    f("ContestID", ContestID)("score", score);
}

void ContestConfigContainer::describe(Fields& f) {
    f("dataSchemeVar", dataSchemeVar)("configs", configs);
}

ContestListConfig* ContestConfigContainer::getConfig(int contestId) {
    const auto found = std::ranges::find(configs, contestId, &ContestListConfig::ContestID);
    return found == configs.end() ? nullptr : &*found;
}

int takeNewYells(int contestId, int score) {
    FileControler<ContestConfigContainer> file;
    file.load(fileName);
    ContestListConfig* seen = file.container.getConfig(contestId);
    if (!seen) seen = &file.container.configs.emplace_back(ContestListConfig{.ContestID = contestId});
    // The new score is stored while the old one is handed back, so 12 after 9 gives 3. A contest
    // without an entry starts from 0, and its first call returns the whole score.
    const int newYells = score - std::exchange(seen->score, score);
    file.save(fileName);
    return newYells;
}

} // namespace grelo
