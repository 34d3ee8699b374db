#pragma once

#include <string>

#include "game/contests/ranking/ranking_screen.h"

namespace grelo {

/// The rules of the selected ranking: its name, its period and its text, in one column.
class RankingRule final : public RankingScreen {
public:
    explicit RankingRule(RankingScene& root);

private:
    Task loadOwn() override;
    void OnList() override;
    void setList();

    std::string rankingName;
    std::string rankingExplain;
};

} // namespace grelo
