#include "game/startup/name_refusal.h"

#include "game/ui/messages.h"

namespace grelo {

Command::Handler explainNameError(std::array<std::string, 3> reasons, std::string otherwise, Action after) {
    return [=](const Json& reply) {
        const int reason = reply["name_error"].asInt(0);
        showError(reason >= 1 && reason <= std::ssize(reasons) ? reasons[reason - 1] : otherwise, after);
    };
}

} // namespace grelo
