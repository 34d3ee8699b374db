/*
 * Shows one picture out of a list of faces, where the index means normal, pressed or disabled.
 * Face changes go through `ChangeTexture`, which leaves the sprite's size alone, so callers that
 * want the picture's own size set it afterwards. Where a face for a state is missing, a colour
 * derived from `tint_` stands in for it.
 */
#include "game/ui/widgets/texture_widget.h"

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"

namespace grelo {
namespace {

enum Face { Normal, Pressed, Disabled, FaceCount = 4 };

constexpr Color pressedTint{0.85f, 0.82f, 0.78f, 1};
constexpr Color disabledTint{1, 1, 1, 0.45f};

} // namespace

GUI3DTextureBase::GUI3DTextureBase(Rect box, std::vector<Picture> faces)
    : WidgetOf(box), sprite_(node().add<Sprite>()) {
    ChangeTextureRects(std::move(faces));
    // The sprite has its picture only after the faces are set, so the size is read second.
    sprite_.size = sprite_.picture.size();
    at(0.5f, 0.5f);
}

std::vector<Picture> GUI3DTextureBase::facesOf(std::string_view name) {
    std::vector<Picture> faces;
    for (int face = Normal; face < FaceCount; ++face) {
        Picture picture = pictures().find(fmt::format("{}_{}", name, face));
        // Stopping at the first gap keeps each face's position equal to its number: with 0, 1 and
        // 3 present, only 0 and 1 are taken.
        if (!picture) break;
        faces.push_back(std::move(picture));
    }
    if (faces.empty()) faces.push_back(pictures().get(name));
    return faces;
}

bool GUI3DTextureBase::ChangeTexture(int texNo) {
    if (!hasIndex(faces_, texNo)) return false;
    face_ = texNo;
    sprite_.picture = faces_[static_cast<std::size_t>(texNo)];
    // Tiling, once chosen, survives a change of face; otherwise the new picture's borders decide
    // how it stretches.
    if (sprite_.drawMode != DrawMode::Tiled) {
        sprite_.drawMode = sprite_.picture.borders() == Borders() ? DrawMode::Simple : DrawMode::Sliced;
    }
    return true;
}

void GUI3DTextureBase::ChangeTextureRects(std::vector<Picture> faces) {
    faces_ = std::move(faces);
    ChangeTexture(Normal);
}

void GUI3DTextureBase::changeSprite(Picture picture) {
    if (picture) ChangeTextureRects({std::move(picture)});
}

void GUI3DTextureBase::changeFaces(std::string_view name) {
    ChangeTextureRects(facesOf(name));
    sprite_.size = sprite_.picture.size();
}

void GUI3DTextureBase::setEnabled(bool enabled) {
    setTouchable(enabled);
    // A button with two faces has no face 2, so the call fails, the present face stays and its
    // opacity drops to 0.45 of the tint's. Enabling finds face 0 and brings back the plain tint.
    const bool hasOwnLook = ChangeTexture(enabled ? Normal : Disabled);
    sprite_.color = hasOwnLook ? tint_ : tint_ * disabledTint;
}

GUI3DTextureBase& GUI3DTextureBase::sized(float width, float height) {
    sprite_.size = {width, height};
    return *this;
}

GUI3DTextureBase& GUI3DTextureBase::fitted(Vec2 room) {
    const Vec2 natural = sprite_.picture.size();
    if (natural.x <= 0 || natural.y <= 0) return sized(room);
    // The smaller ratio wins: 200 by 100 in a room of 100 by 100 becomes 100 by 50. A small
    // picture is enlarged in the same way. One without a size has returned above, before the
    // division.
    return sized(natural * std::min(room.x / natural.x, room.y / natural.y));
}

GUI3DTextureBase& GUI3DTextureBase::tiled() {
    sprite_.drawMode = DrawMode::Tiled;
    return *this;
}

GUI3DTextureBase& GUI3DTextureBase::tinted(Color color) {
    // Remembered apart from the sprite's colour, so that pressing and disabling start from it and
    // never darken twice.
    tint_ = color;
    sprite_.color = color;
    return *this;
}

GUI3DTextureBase& GUI3DTextureBase::pressable() {
    pressable_ = true;
    return blocking();
}

void GUI3DTextureBase::showPressed(bool pressed) {
    // A later face (disabled, selected) stays as it is under the finger.
    if (!pressable_ || face_ > Pressed) return;
    if (hasIndex(faces_, int{Pressed})) {
        ChangeTexture(pressed ? Pressed : Normal);
    } else {
        // Without a pressed face the tint is darkened, and release restores it exactly.
        sprite_.color = pressed ? tint_ * pressedTint : tint_;
    }
}

} // namespace grelo
