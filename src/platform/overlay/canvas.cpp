/*
 * Draws shapes with Cairo on a surface in pixels while callers think in units, then turns the
 * surface into a Picture. The constructor sets the scale between the two, so it holds for whatever
 * is drawn later. Boxes are added to Cairo's current path and filled with the colour set last, and
 * toPicture copies the pixels out, leaving the canvas usable.
 */
#include "platform/overlay/canvas.h"

#include <numbers>

#include <cairo.h>

#include "engine/io/image.h"
#include "engine/scene/screen.h"

namespace grelo::platform {
namespace {

cairo_t* makeContext(Vec2 size) {
    const Vec2 pixels = glm::clamp(glm::round(size * screen().density), 1.0f, float{Image::maxSide});
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
    cairo_t* context = cairo_create(surface);
    // The context keeps its own reference, so the surface lives as long as the context.
    cairo_surface_destroy(surface);
    // Uses the rounded size and not the density, so the units fill the surface exactly: 10.3 units
    // at density 1.5 become 15 pixels.
    cairo_scale(context, pixels.x / size.x, pixels.y / size.y);
    return context;
}

/// From Cairo's premultiplied word to straight bytes.
void storePixel(std::uint32_t argb, std::uint8_t* rgba) {
    const std::uint32_t alpha = argb >> 24;
    // Nothing to divide by here; the target keeps its initial bytes.
    if (alpha == 0) return;
    // Undoes the multiplication: 64 at alpha 128 gives 64 * 255 / 128 = 127.
    rgba[0] = static_cast<std::uint8_t>((argb >> 16 & 0xFF) * 0xFF / alpha);
    rgba[1] = static_cast<std::uint8_t>((argb >> 8 & 0xFF) * 0xFF / alpha);
    rgba[2] = static_cast<std::uint8_t>((argb & 0xFF) * 0xFF / alpha);
    rgba[3] = static_cast<std::uint8_t>(alpha);
}

} // namespace

Canvas::Canvas(Vec2 size) : size_(glm::max(size, 1.0f)), cairo_(makeContext(size_), cairo_destroy) {}

void Canvas::setColor(Color color) {
    cairo_set_source_rgba(cairo(), color.r, color.g, color.b, color.a);
}

void Canvas::addBox(Rect box, Corners corners) {
    constexpr double quarter = std::numbers::pi / 2;
    const float largest = std::max(0.0f, std::min(box.width, box.height) / 2);
    const auto addCorner = [&](Vec2 fraction, float radius, int quarters) {
        radius = std::clamp(radius, 0.0f, largest);
        // Moves inward from the corner: by +radius at fraction 0, by -radius at 1.
        const Vec2 centre = box.at(fraction) + (1.0f - 2.0f * fraction) * radius;
        cairo_arc(cairo(), centre.x, centre.y, radius, quarters * quarter, (quarters + 1) * quarter);
    };
    // Without this, a line would join an earlier point to the first arc.
    cairo_new_sub_path(cairo());
    addCorner({0, 0}, corners.topLeft, 2);
    addCorner({1, 0}, corners.topRight, 3);
    addCorner({1, 1}, corners.bottomRight, 0);
    addCorner({0, 1}, corners.bottomLeft, 1);
    cairo_close_path(cairo());
}

void Canvas::fillBox(Rect box, Corners corners, Color color) {
    addBox(box, corners);
    setColor(color);
    cairo_fill(cairo());
}

Picture Canvas::toPicture() const {
    cairo_surface_t* surface = cairo_get_target(cairo());
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    // Rows of four-byte pixels have no padding.
    const auto* source = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::uint8_t* target = image.pixels.data();
    const int count = image.width * image.height;
    for (int i = 0; i < count; ++i) storePixel(source[i], target + i * Image::bytesPerPixel);
    return Picture::fromImage(std::move(image)).withSize(size_);
}

} // namespace grelo::platform
