#include "game/tutorial/lessons/lesson_controls.h"

#include "game/ui/widgets/text_widget.h"

#include "engine/scene/node.h"
#include "game/tutorial/driver/arming.h"
#include "game/ui/widgets/palette.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {

GUI3DTextureBase* controlOf(Node& screen, std::string_view name) {
    Node* found = screen.FindDeep(name);
    return found ? found->get<GUI3DTextureBase>() : nullptr;
}

void relabel(Node& screen, std::initializer_list<std::pair<std::string_view, std::string>> texts) {
    for (const auto& [name, text] : texts) {
        Node* found = screen.FindDeep(name);
        if (GUI3DTextBase* label = found ? found->get<GUI3DTextBase>() : nullptr) label->ChangeText(text);
    }
}

void inkText(Node& screen, std::string_view name) {
    Node* found = screen.FindDeep(name);
    if (GUI3DTextBase* label = found ? found->get<GUI3DTextBase>() : nullptr) label->colored(Palette::ink);
}

void darkenControls(Arming& arming, Node& screen, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) {
        if (GUI3DTextureBase* control = controlOf(screen, name)) arming.curtain(*control);
    }
}

} // namespace grelo
