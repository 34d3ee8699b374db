/*
 * Turns short requests for pictures, buttons, texts and numbers into widgets spawned under the
 * view's node. The picture builders end in one function, make(), which hands over the box and the
 * list of faces; the rest is sizing, placing and touch behaviour added on top. Most return the new
 * widget, so a caller can go on chaining.
 */
#include "game/ui/kit/view.h"

#include "engine/gfx/mask.h"
#include "engine/gfx/pictures.h"
#include "game/core/screen_geometry.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {

View::View(Node& parent) : View(parent, screenGeometry().designRect()) {}

GUI3DTextureBase& View::make(std::string name, std::vector<Picture> faces) const {
    return node().spawn<GUI3DTextureBase>(std::move(name), box_, std::move(faces));
}

GUI3DTextureBase& View::picture(std::string name, std::string_view path) const {
    return picture(std::move(name), pictures().get(path));
}

GUI3DTextureBase& View::picture(std::string name, Picture picture) const {
    return make(std::move(name), {std::move(picture)});
}

GUI3DTextureBase& View::item(std::string name, ItemKind kind, int id, TextureSizeKind detail) const {
    // Stands in until the item's own picture is loaded, and stays if none is found.
    auto& item = picture(std::move(name), "Image/null");
    item.setItemImageTexture("", kind, id, detail);
    return item;
}

GUI3DTextureBase& View::faces(std::string name, std::initializer_list<std::string_view> paths) const {
    std::vector<Picture> all;
    // The order of the paths is the index that ChangeTexture takes.
    for (const std::string_view path : paths) all.push_back(pictures().get(path));
    return make(std::move(name), std::move(all));
}

GUI3DTextureBase& View::frame(std::string name, std::string_view path, Rect area) const {
    return picture(std::move(name), path).sized(area.size()).atPoint(area.centre());
}

GUI3DTextureBase& View::button(std::string name, std::string_view picture, Action action) const {
    return make(std::move(name), GUI3DTextureBase::facesOf(picture)).pressable().onTap(std::move(action));
}

GUI3DTextureBase& View::touchArea(std::string name, Rect area, Action action) const {
    // With no faces there is no picture to take a size from, so the area gives it.
    return make(std::move(name), {}).sized(area.size()).atPoint(area.centre()).onTap(std::move(action));
}

GUI3DTextureBase& View::curtain(std::string name) const {
    // Large enough for the farm's camera, which zooms out, and for a view that is off centre.
    return curtain(std::move(name), CommonFunc::getScreenCurtain(true));
}

GUI3DTextureBase& View::curtain(std::string name, Vec2 size) const {
    auto& dimmer = picture(std::move(name), "Image/black_alpha").sized(size);
    // The inverse transform finds where the world's origin lies in the node's own units. For an
    // unscaled node standing at (100, 0) that is (-100, 0), which puts the curtain back on the
    // origin.
    return dimmer.atPoint(node().worldTransform().inverse().apply(Vec2(0, 0))).blocking();
}

GUI3DTextBase& View::text(std::string name, std::string text, int fontSize) const {
    return node().spawn<GUI3DTextBase>(std::move(name), box_, std::move(text), fontSize);
}

NumberFontTexture& View::number(std::string name, std::string_view prefix) const {
    return node().spawn<NumberFontTexture>(std::move(name), box_, prefix);
}

View::YesNo View::yesNo(float y, Action onYes, Action onNo) const {
    return {button("yesBtn", "button_022", std::move(onYes)).at(0.75f, y).sound("ok"),
            button("noBtn", "button_023", std::move(onNo)).at(0.25f, y).sound("back")};
}

View View::clipped() const {
    // The clip goes on the node itself, so it also confines widgets made through other views of
    // the same node.
    node().add<Clip>(box_);
    return *this;
}

Node& View::adopt(Node& other, float x, float y) const {
    other.setParent(node(), Node::Keep::Local);
    // Replaces the position the node brought along, its depth included.
    other.position = Vec3(at(x, y), 0);
    other.SetLayerRecursively(node().layer);
    return other;
}

} // namespace grelo
