#include "game/ui/object_effect_icon.h"

#include "game/data/object_effects.h"
#include "game/ui/kit/view.h"

namespace grelo::CommonFunc {

GUI3DTextureBase& setObjectEffectImageIcon(int id, EventKind effect, ItemKind kind, Widget& anchor,
                                           std::string_view picture) {
    constexpr float shareOfWidth = 0.4f;
    const View item = anchor.inside();
    auto& icon = item.picture("effectIcon", picture);
    return icon.sized(icon.size() * (item.width() * shareOfWidth / icon.width()))
        .at(1, 1, Anchor::UpperRight)
        .shown(kind == ItemKind::Object && checkObjectEffect(id, effect));
}

} // namespace grelo::CommonFunc
