#pragma once

#include <vector>

namespace grelo {

class Fields;

/// The player's own score in one contest, as last seen.
struct ContestListConfig {
    static constexpr const char* xmlName = "ContestListConfig";
    int ContestID = 0;
    int score = 0;

    void describe(Fields& f);
};

/// The content of the file "ranking".
struct ContestConfigContainer {
    static constexpr const char* xmlName = "ContestConfigContainer";
    static constexpr int schemeVar = 1;
    int dataSchemeVar = 0;
    std::vector<ContestListConfig> configs;

    /// The first entry of a contest, or null.
    ContestListConfig* getConfig(int contestId);

    void describe(Fields& f);
};

/// How many yells have come since the last call for this contest, which may have been in an earlier run of the game.
/// `score` is the player's present one. The result is negative when it has fallen.
int takeNewYells(int contestId, int score);

} // namespace grelo
