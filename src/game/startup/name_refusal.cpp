#include "game/startup/name_refusal.h"

#include "engine/io/strings.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

bool refuseHiddenName(const std::string& name, const std::string& message) {
    if (!hasHiddenCharacter(name)) return false;
    playSE("error");
    showError(message);
    return true;
}

Command::Handler explainNameError(std::array<std::string, 3> reasons, std::string otherwise, Action after) {
    return [=](const Json& reply) {
        const int reason = reply["name_error"].asInt(0);
        showError(reason >= 1 && reason <= std::ssize(reasons) ? reasons[reason - 1] : otherwise, after);
    };
}

} // namespace grelo
