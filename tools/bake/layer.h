#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bake/canvas.h"
#include "bake/drawing.h"
#include "bake/line.h"

namespace grelo::bake {

enum class Look { Normal, Pressed, Disabled, Selected };

struct Layer;

/// One way of drawing a layer.
struct Style {
    std::string_view name;
    void (*draw)(Canvas&, const Layer&);
    /// The options that it takes besides those of every layer.
    std::string_view options = {};
    /// The states that a picture gets when its line names none.
    std::string_view states = "none";

    static const Style& named(std::string_view name);
};

/// One line of a picture: a style with its settings.
struct Layer {
    const Style* style = nullptr;
    Box box;
    std::string caption;
    Options options;
    /// The drawing of an `svg` layer, or of an icon that is not an emoji.
    std::optional<Drawing> drawing;
    Look look = Look::Normal;

    Colour colour(std::string_view option, Colour fallback) const {
        return options.has(option) ? Colour::parse(options.text(option)) : fallback;
    }
    bool hasIcon() const { return options.has("icon"); }
};

} // namespace grelo::bake
