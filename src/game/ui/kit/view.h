#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/ui/widgets/text_widget.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {

class NumberFontTexture;

/// Makes named widgets under a node, to be placed by fractions of a box. It owns nothing: copy it and keep it freely.
/// Give a widget the name of its field, since that is how journeys find it.
/// Pictures are named by path, or by their bare name where they lie under "Image/GUI/".
class View {
public:
    View() = default;
    /// `box` is in the node's own units.
    View(Node& parent, Rect box) : node_(parent), box_(box) {}
    /// The design rectangle, around the node.
    explicit View(Node& parent);

    Node& node() const { return *node_; }
    /// False before it is set and once its node is gone.
    explicit operator bool() const { return node_ && !node_->destroyed(); }

    const Rect& box() const { return box_; }
    Vec2 size() const { return box_.size(); }
    float width() const { return box_.width; }
    float height() const { return box_.height; }
    /// Fractions of the box as a point.
    Vec2 at(float x, float y) const { return box_.at({x, y}); }
    /// A part of the box, by its centre and size in fractions.
    Rect part(Vec2 centre, Vec2 size) const { return Rect::around(box_.at(centre), box_.size() * size); }

    GUI3DTextureBase& picture(std::string name, std::string_view path) const;
    GUI3DTextureBase& picture(std::string name, Picture picture) const;
    /// The picture of an item from the download cache, clear where there is none. Size it as you please.
    GUI3DTextureBase& item(std::string name, ItemKind kind, int id, TextureSizeKind detail = TextureSizeKind::S) const;
    /// One with several faces, for `ChangeTexture`.
    GUI3DTextureBase& faces(std::string name, std::initializer_list<std::string_view> paths) const;
    /// A picture stretched over the whole box, or over `area`; nine-sliced where it has borders.
    GUI3DTextureBase& frame(std::string name, std::string_view path) const {
        return frame(std::move(name), path, box_);
    }
    GUI3DTextureBase& frame(std::string name, std::string_view path, Rect area) const;
    /// `picture` is "button_022" for the pair button_022_0 and button_022_1, or any single picture.
    GUI3DTextureBase& button(std::string name, std::string_view picture, Action action = {}) const;
    /// An unseen rectangle that takes touches.
    GUI3DTextureBase& touchArea(std::string name, Rect area, Action action = {}) const;
    /// Dims the whole screen and keeps touches from what was made before it.
    GUI3DTextureBase& curtain(std::string name = "CurtainDefault3D") const;
    /// The same, of its own size, still centred on the screen.
    GUI3DTextureBase& curtain(std::string name, Vec2 size) const;
    GUI3DTextBase& text(std::string name, std::string text, int fontSize) const;
    /// See `NumberFontTexture` for the prefix.
    NumberFontTexture& number(std::string name, std::string_view prefix) const;

    /// "noBtn" at the left with the sound "back" and "yesBtn" at the right with "ok", at a fraction of the height.
    struct YesNo {
        Handle<GUI3DTextureBase> yesBtn, noBtn;
    };
    YesNo yesNo(float y, Action onYes, Action onNo) const;

    /// A child node for widgets that are shown, moved or thrown away together; with the same box, or a part of it.
    View group(std::string name) const { return group(std::move(name), box_); }
    View group(std::string name, Rect box) const { return View(node().addChild(std::move(name)), box); }
    /// The same node with another box.
    View within(Rect box) const { return View(node(), box); }
    /// Confines drawing and touch to the box.
    View clipped() const;
    void show(bool shown = true) const { node().setActive(shown); }
    /// Destroys everything made under it.
    void clear() const { node().destroyChildren(); }

    /// Hangs a node that was made elsewhere, such as an animation, at fractions of the box and on the view's layer.
    Node& adopt(Node& other, float x = 0.5f, float y = 0.5f) const;

    /// A piece of the kit (`Scroller`, `Pager`, ...), whose constructor takes a view of its own node first.
    template <class Piece, class... Args>
    Piece& add(std::string name, Args&&... args) const {
        const View own = group(std::move(name));
        return own.node().template add<Piece>(own, std::forward<Args>(args)...);
    }

private:
    GUI3DTextureBase& make(std::string name, std::vector<Picture> faces) const;

    Handle<Node> node_;
    Rect box_;
};

} // namespace grelo
