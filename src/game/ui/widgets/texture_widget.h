#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/sprite.h"
#include "game/ui/picture_loader.h"
#include "game/ui/widgets/widget.h"

namespace grelo {

/// A picture on a screen: background, icon, frame or button. It shows one of its faces, at the first face's size.
class GUI3DTextureBase final : public WidgetOf<GUI3DTextureBase>, public PictureLoader {
public:
    GUI3DTextureBase(Rect box, std::vector<Picture> faces);

    /// A button's faces: `name_0` and `name_1`, and `name_2` and `name_3` where they exist; or else the picture `name`.
    static std::vector<Picture> facesOf(std::string_view name);

    /// Its material, colour and `visible` switch.
    Sprite& sprite() const override { return sprite_; }

    /// Shows another face. False, with nothing changed, when there is no such face.
    bool ChangeTexture(int texNo);
    /// Replaces the faces and shows the first, at the present size.
    void ChangeTextureRects(std::vector<Picture> faces);
    /// Shows this picture alone, at the present size. An empty one changes nothing.
    void changeSprite(Picture picture) override;
    /// Takes the faces and the size of another button or picture.
    void changeFaces(std::string_view name);

    /// Shows a button's disabled face, or pales it, and lets taps through; or the opposite.
    void setEnabled(bool enabled);

    /// Stretches it. A picture with borders keeps them unstretched.
    GUI3DTextureBase& sized(float width, float height);
    GUI3DTextureBase& sized(Vec2 size) { return sized(size.x, size.y); }
    /// The largest size of the picture's proportions that fits.
    GUI3DTextureBase& fitted(Vec2 room);
    /// Repeats the picture instead of stretching it.
    GUI3DTextureBase& tiled();
    GUI3DTextureBase& tinted(Color color);
    /// Shows a press by the second face, or without one by darkening.
    GUI3DTextureBase& pressable();

private:
    Rect localBounds() const override { return sprite_.localBounds(); }
    void setAnchor(Anchor anchor) override { sprite_.pivot = fractionOf(anchor); }
    void showPressed(bool pressed) override;

    Sprite& sprite_;
    std::vector<Picture> faces_;
    int face_ = 0;
    Color tint_;
    bool pressable_ = false;
};

// One class serves all three, since every picture can be stretched, tiled and touched.
using GUI2DSpriteBase = GUI3DTextureBase;
using SimpleTextureBase = GUI3DTextureBase;

} // namespace grelo
