#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// A marriage level-up that is still to be shown while `klevel` is above 0.
struct KLevelUpInfo {
    int klevel = 0;
    int addFriendPow = 0;

    void describe(Fields& f);
    void clear() { *this = {}; }
};

/// Also sets the player's marriage level and the level before it.
void setKLevelUpInfo(KLevelUpInfo& info, const Json& block);

/// The state of the player's latest proposal.
struct ProposeInfo {
    int proposalStatus = 0;
    std::string proposalExpiry = epochDttm;

    void describe(Fields& f);
};

void setProposeInfo(ProposeInfo& info, const Json& block);

/// A divorce that has taken effect.
struct DivorceInfo {
    int coupleIdx = 0; ///< -1 when there is nothing to report.
    int compensation = 0;
    std::string exSpouceName;

    void describe(Fields& f);
    void clear() { *this = {.coupleIdx = -1, .compensation = -1}; }
};

void setDivorceInfo(DivorceInfo& info, const Json& block);

enum class AnniversaryKind { Both, Year, Days };

struct WeddingAnniversary {
    AnniversaryKind type = AnniversaryKind::Both;
    int days = 0; ///< Until the next anniversary.
    int anniversary_year = 0;
    int memorial_days = 0;
    bool animation_flag = false; ///< The days have changed since the reply before.
    bool present_flag = false;

    void describe(Fields& f);
};

void setWeddingAnniversary(WeddingAnniversary& info, const Json& block);

} // namespace grelo
