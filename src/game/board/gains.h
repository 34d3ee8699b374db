#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/io/json.h"

namespace grelo {

class MarriageLevelUpPop;

/// The message keys that tell of the gains of a rewarding board command.
struct GainKeys {
    const char* exp;        ///< {0} the name of marriage experience, {1} the gain
    const char* both;       ///< between the two
    const char* friendship; ///< {0} the name of friendship, {1} the gain
    const char* end;
};

/// Fills the pending level-up from the reply's "klevelup" (cleared first), and returns the gains in words, empty when
/// "kexp" and "friendship" are both below 1.
std::string readGains(const Json& reply, const GainKeys& keys);

/// Once the queued shows have played: the level-up pop-up when one is pending, or else `message` as a short message
/// (none when it is empty). `then` runs after either; a pop-up that is gone is passed over.
void announceGains(MarriageLevelUpPop* levelUp, std::string message, Action then = {});

} // namespace grelo
