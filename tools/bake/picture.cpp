/*
 * Turns the layers of a picture into pixels, and into a hash that stands for those pixels, and
 * works out where a target may go. `Picture::draw` paints the layers in order on one canvas
 * through `drawLayer`, then recolours the finished bitmap for the pressed and disabled looks.
 * Anything new that `draw` comes to depend on has to enter `Picture::hash` as well.
 */
#include "bake/picture.h"

#include <algorithm>

#include "bake/report.h"

namespace grelo::bake {

namespace {

// The layer is painted into a group and the group is then painted once with the layer's alpha, so
// that overlapping shapes inside a half-transparent layer do not show through each other.
void drawLayer(Canvas& canvas, const Layer& layer) {
    const Point centre = layer.box.centre();
    cairo_push_group(canvas.cairo());
    canvas.placed(centre, -layer.options.number("rotate", 0), [&] {
        // The origin is the box's centre here, so the mirror image stays in place: with the centre
        // at x = 50, a point at 60 becomes 10, then -10, and lands at 40.
        if (layer.options.has("flip")) cairo_scale(canvas.cairo(), -1, 1);
        cairo_translate(canvas.cairo(), -centre.x, -centre.y);
        layer.style->draw(canvas, layer);
    });
    cairo_pop_group_to_source(canvas.cairo());
    cairo_paint_with_alpha(canvas.cairo(), layer.options.number("alpha", 1));
}

void recolour(Bitmap& bitmap, Colour (*change)(Colour)) {
    // Rounds to the nearest step, so 0.5 gives 128. The cast does not clamp, so a `change`
    // function has to keep its channels within 0 to 1.
    const auto byte = [](double value) { return static_cast<std::uint8_t>(std::lround(value * 255)); };
    for (Pixel& p : bitmap.pixels) {
        const Colour changed = change({p.r / 255.0, p.g / 255.0, p.b / 255.0, 1});
        p = {byte(changed.r), byte(changed.g), byte(changed.b), p.a};
    }
}

Colour pressed(Colour colour) {
    return {colour.r * 0.9, colour.g * 0.83, colour.b * 0.74, 1};
}

Colour pale(Colour colour) {
    // Brightness alone picks a tone between the two fixed colours; mixing in the original by 0.12
    // keeps a trace of its hue.
    return Colour::rgb(0x8E7D68).mix(Colour::rgb(0xFAF3E3), colour.brightness()).mix(colour, 0.12);
}

} // namespace

Target Target::of(std::string path, const Line& line, const fs::path& file, const Options& options) {
    // The test for dots is a plain search, so a name like "a..b" is refused too.
    if (path.starts_with('/') || path.find("..") != std::string::npos)
        throw Error("'{}' leaves the content folder", path);
    Target target{std::move(path),          line.place,
                  file.filename().string(), options.text("package", file.stem().string()),
                  options.has("tutorial"),  options.text("page", "")};
    if (target.tutorialCopy && !target.isDownload()) throw Error("only a CACHE/ path can have a tutorial copy");
    const auto nameChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    // Holds for an empty group, so a line without `page` passes.
    if (!std::ranges::all_of(target.pageGroup, nameChar)) throw Error("page={} is not a name", target.pageGroup);
    return target;
}

// With a tutorial copy "CACHE/a/b.png" gives "Image/Tutorial/a/b.png"; without one it gives an
// empty string.
std::string Target::builtInPath() const {
    if (tutorialCopy) return "Image/Tutorial/" + loosePath();
    return isDownload() || isServed() ? "" : path;
}

// The borders are left out because `draw` does not read them.
Hash Picture::hash() const {
    std::string all = fmt::format("{} {} {} {}", width, height, density, static_cast<int>(look));
    if (shift != 0) all += fmt::format(" shift {}", shift);
    for (const Layer& layer : layers) {
        all += fmt::format("\n{} \"{}\" {} {}", layer.style->name, layer.caption, layer.options.fingerprint(),
                           layer.drawing ? layer.drawing->fingerprint() : "");
    }
    return hashOf(all);
}

Bitmap Picture::draw() const {
    constexpr double kPressDepth = 2;
    constexpr double kSelectionRing = 2;
    Canvas canvas(pixelWidth(), pixelHeight(), density);
    cairo_translate(canvas.cairo(), -shift, 0);
    if (look == Look::Pressed) cairo_translate(canvas.cairo(), 0, kPressDepth);
    // A selected picture whose first layer is a tab gets no ring. `layers` must not be empty for
    // this look.
    const bool ringed = look == Look::Selected && layers.front().style->name != "tab";
    canvas.outlined(Colour::rgb(0xFFE04A), ringed ? kSelectionRing : 0, [&] {
        // Each layer is copied, so that setting its look leaves the picture unchanged.
        for (Layer layer : layers) {
            layer.look = look;
            drawLayer(canvas, layer);
        }
    });
    // A cairo context keeps its first error, so one check after the drawing covers the earlier
    // calls on it.
    if (const cairo_status_t status = cairo_status(canvas.cairo())) throw Error("{}", cairo_status_to_string(status));
    Bitmap bitmap = canvas.toBitmap();
    if (look == Look::Pressed) recolour(bitmap, pressed);
    if (look == Look::Disabled) recolour(bitmap, pale);
    return bitmap;
}

} // namespace grelo::bake
