#include "game/startup/name_refusal.h"

#include "engine/io/parse.h"
#include "engine/io/strings.h"
#include "engine/text/fonts.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

bool refuseHiddenName(const std::string& name, const std::string& message) {
    const auto drawn = [](char32_t character) { return Fonts::installed().draws(character); };
    if (!hasHiddenCharacter(name) && !hasUncoveredCharacter(name, drawn)) return false;
    playSE("error");
    showError(message);
    return true;
}

Command::Handler explainNameError(std::array<std::string, 3> reasons, std::string otherwise, Action after) {
    return [=](const Json& reply) {
        // A reason this client does not know of has no words; only a reply without one gets `otherwise`.
        const std::optional<int> reason = parseInt(reply["name_error"].asText(""));
        if (!reason) return showError(otherwise, after);
        showError(*reason >= 1 && *reason <= std::ssize(reasons) ? reasons[*reason - 1] : std::string(), after);
    };
}

} // namespace grelo
