/*
 * Looks up each named control at any depth of the screen, hidden ones included, and hands it to
 * the arming's curtain, passing over names without a match.
 */
#include "game/tutorial/lessons/lesson_controls.h"

#include "engine/scene/node.h"
#include "game/tutorial/driver/arming.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {

void darkenControls(Arming& arming, Node& screen, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        Node* found = screen.FindDeep(name, Node::IncludeInactive);
        if (GUI3DTextureBase* control = found ? found->get<GUI3DTextureBase>() : nullptr) arming.curtain(*control);
    }
}

} // namespace grelo
