#include "game/home/items/name_copy.h"

#include "game/ui/device_messages.h"

namespace grelo {
namespace {

/// Frames of the press on the 15th of which the name is copied.
constexpr int copyFrame = 14;

} // namespace

void addNameCopy(const View& view, const GUI3DTextBase& name, std::string clipName) {
    const Rect drawn = name.bounds();
    const Rect area = Rect::around(drawn.at({0.5f, 0.5f}), {drawn.width, drawn.height * 1.5f});
    view.touchArea("nameCopyObj", area).whileHeld([clipName = std::move(clipName)](int frames) {
        if (frames == copyFrame) CommonFunc::setClipBoard(clipName, true);
    });
}

} // namespace grelo
