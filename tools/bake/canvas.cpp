/*
 * Draws shapes with Cairo and moves pixels between its premultiplied surfaces and straight-alpha
 * bitmaps. Shape calls build a path in the context, fills and strokes leave it there, and
 * `clipped` consumes it. Paths are not part of Cairo's saved state, so a path built inside
 * `placed` is still current afterwards, while transforms, colours and clips are undone.
 */
#include "bake/canvas.h"

#include <cmath>

namespace grelo::bake {

namespace {

constexpr Colour kShadow = Colour::rgb(0x4A2A10);

cairo_t* newContext(int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    // The context holds its own reference, so the surface now lives exactly as long as the context
    // needs it.
    cairo_surface_destroy(surface);
    return cairo;
}

// Flushing finishes pending drawing before the memory is touched. ARGB32 rows have no padding,
// since a pixel is four bytes, so callers walk the whole image with one pointer.
std::uint32_t* premultipliedPixels(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
}

} // namespace

void setColour(cairo_t* cairo, Colour colour) {
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
}

// A 40 by 10 shape in a 100 by 50 box at the origin scales by min(2.5, 5) to 100 by 25; its y is
// 12.5 when centred and 25 on the bottom.
Box Box::fitted(double width, double height, bool onBottom) const {
    const double scale = std::min(w / width, h / height);
    Box fit = around(centre(), width * scale, height * scale);
    if (onBottom) fit.y = bottom() - fit.h;
    return fit;
}

Canvas::Canvas(int pixelWidth, int pixelHeight, double density)
    : cairo_(newContext(pixelWidth, pixelHeight), cairo_destroy), density_(density) {
    cairo_scale(cairo(), density, density);
    cairo_set_line_join(cairo(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cairo(), CAIRO_LINE_CAP_ROUND);
}

Canvas::Canvas(const Bitmap& bitmap) : Canvas(bitmap.width, bitmap.height) {
    std::uint32_t* out = premultipliedPixels(surface());
    // Cairo wants colours multiplied by alpha: red 200 at alpha 128 is stored as 100.
    for (const Pixel& p : bitmap.pixels) {
        const std::uint32_t alpha = p.a;
        *out++ = alpha << 24 | p.r * alpha / 255 << 16 | p.g * alpha / 255 << 8 | p.b * alpha / 255;
    }
    cairo_surface_mark_dirty(surface());
}

Bitmap Canvas::toBitmap() const {
    Bitmap bitmap(cairo_image_surface_get_width(surface()), cairo_image_surface_get_height(surface()));
    const std::uint32_t* in = premultipliedPixels(surface());
    for (Pixel& pixel : bitmap.pixels) {
        const std::uint32_t value = *in++;
        const std::uint32_t alpha = value >> 24;
        // Fully transparent pixels keep their default zeros, which also avoids a division by zero.
        if (alpha == 0) continue;
        const auto straight = [&](int shift) {
            return static_cast<std::uint8_t>(std::min(255u, ((value >> shift & 0xFF) * 255 + alpha / 2) / alpha));
        };
        pixel = {straight(16), straight(8), straight(0), static_cast<std::uint8_t>(alpha)};
    }
    return bitmap;
}

Box Canvas::inkedPixels() const {
    const int width = cairo_image_surface_get_width(surface());
    const int height = cairo_image_surface_get_height(surface());
    const std::uint32_t* pixel = premultipliedPixels(surface());
    // Right and bottom are exclusive. With no ink the starting values survive and give a size of
    // minus width by minus height.
    int left = width, top = height, right = 0, bottom = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (*pixel++ == 0) continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = y + 1;
        }
    }
    return {1.0 * left, 1.0 * top, 1.0 * (right - left), 1.0 * (bottom - top)};
}

Canvas& Canvas::begin() {
    cairo_new_path(cairo());
    return *this;
}

Canvas& Canvas::roundBox(Box box, double radius) {
    begin();
    if (box.shortSide() <= 0) return *this;
    // Capped at half the short side so the corner centres cannot cross: radius 30 on a 100 by 40
    // box becomes 20. `cairo_arc` draws a line from the previous corner to its start, which makes
    // the sides.
    radius = std::clamp(radius, 0.0, box.shortSide() / 2);
    const Box centres = box.inset(radius);
    return corner({centres.x, centres.y}, radius, 180)
        .corner({centres.right(), centres.y}, radius, 270)
        .corner({centres.right(), centres.bottom()}, radius, 0)
        .corner({centres.x, centres.bottom()}, radius, 90)
        .close();
}

Canvas& Canvas::ellipse(Box box) {
    begin();
    if (box.shortSide() <= 0) return *this;
    // A zero scale would put the context into an error state, hence the check above. Restoring
    // before any stroke keeps the pen round instead of stretched.
    cairo_save(cairo());
    cairo_translate(cairo(), box.centre().x, box.centre().y);
    cairo_scale(cairo(), box.w / 2, box.h / 2);
    cairo_arc(cairo(), 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cairo());
    return close();
}

Canvas& Canvas::polygon(std::initializer_list<Point> corners) {
    begin();
    for (Point point : corners) to(point);
    return close();
}

Canvas& Canvas::to(Point point) {
    cairo_line_to(cairo(), point.x, point.y);
    return *this;
}

Canvas& Canvas::curve(Point first, Point second, Point end) {
    cairo_curve_to(cairo(), first.x, first.y, second.x, second.y, end.x, end.y);
    return *this;
}

Canvas& Canvas::corner(Point centre, double radius, double startDegrees) {
    const double start = startDegrees * kRadiansPerDegree;
    cairo_arc(cairo(), centre.x, centre.y, radius, start, start + kPi / 2);
    return *this;
}

Canvas& Canvas::close() {
    cairo_close_path(cairo());
    return *this;
}

Canvas& Canvas::fill(Colour colour) {
    setColour(cairo(), colour);
    cairo_fill_preserve(cairo());
    return *this;
}

Canvas& Canvas::fill(Box span, Gradient gradient) {
    fillWith(cairo_pattern_create_linear(0, span.y, 0, span.bottom()), gradient);
    return *this;
}

Canvas& Canvas::fillRadial(Point centre, double radius, Gradient gradient) {
    fillWith(cairo_pattern_create_radial(centre.x, centre.y, 0, centre.x, centre.y, radius), gradient);
    return *this;
}

// Takes over `pattern`; the context keeps its own reference once it is the source.
void Canvas::fillWith(cairo_pattern_t* pattern, Gradient gradient) {
    for (const auto& [offset, c] : gradient) cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
    cairo_set_source(cairo(), pattern);
    cairo_pattern_destroy(pattern);
    cairo_fill_preserve(cairo());
}

Canvas& Canvas::stroke(Colour colour, double width) {
    setColour(cairo(), colour);
    cairo_set_line_width(cairo(), width);
    cairo_stroke_preserve(cairo());
    return *this;
}

Canvas& Canvas::stitch(Colour colour, double width, double length) {
    // One length serves for both dash and gap. Round caps add half the width at each end, so
    // length 6 and width 2 give stitches of 8 and gaps of 4.
    cairo_set_dash(cairo(), &length, 1, 0);
    stroke(colour, width);
    cairo_set_dash(cairo(), nullptr, 0, 0);
    return *this;
}

// Four faint strokes of growing width overlap, darkest near the edge. For a drop of 8 they are
// shifted down by 4.4 and the widest is 10.4, so they reach 9.6 below the shape. The path is
// copied first because drawing the shifted one replaces it.
Canvas& Canvas::shadow(double drop) {
    constexpr int kSteps = 4;
    const std::unique_ptr<cairo_path_t, decltype(&cairo_path_destroy)> path(cairo_copy_path(cairo()),
                                                                            cairo_path_destroy);
    placed({0, drop * 0.55}, 0, [&] {
        cairo_append_path(begin().cairo(), path.get());
        for (int step = 1; step <= kSteps; ++step) stroke(kShadow.withAlpha(0.07), drop * 1.3 * step / kSteps);
    });
    cairo_append_path(begin().cairo(), path.get());
    return *this;
}

void Canvas::clipped(const std::function<void()>& draw) {
    cairo_save(cairo());
    cairo_clip(cairo());
    draw();
    cairo_restore(cairo());
}

void Canvas::placed(Point origin, double degrees, const std::function<void()>& draw) {
    cairo_save(cairo());
    cairo_translate(cairo(), origin.x, origin.y);
    cairo_rotate(cairo(), degrees * kRadiansPerDegree);
    draw();
    cairo_restore(cairo());
}

void Canvas::outlined(Colour colour, double width, const std::function<void()>& draw) {
    if (width <= 0) return draw();
    cairo_push_group(cairo());
    draw();
    const std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> art(cairo_pop_group(cairo()),
                                                                                 cairo_pattern_destroy);
    // About one stamp every two pixels round the circle: width 2 at density 2 gives 12.
    const int stamps = std::clamp(static_cast<int>(width * density_ * 3), 10, 32);
    for (int i = 0; i < stamps; ++i) {
        const double angle = 2 * kPi * i / stamps;
        // The mask uses only the alpha of the art, so each stamp is a one-colour silhouette; the
        // art itself must be painted last to lie on top.
        placed({width * std::cos(angle), width * std::sin(angle)}, 0, [&] {
            setColour(cairo(), colour);
            cairo_mask(cairo(), art.get());
        });
    }
    cairo_set_source(cairo(), art.get());
    cairo_paint(cairo());
}

void Canvas::paint(const Canvas& source, Box from, Box box) {
    if (box.shortSide() <= 0) return;
    placed({box.x, box.y}, 0, [&] {
        // `from` is in source pixels and must not be empty, as its size divides. The scale comes
        // before the source because Cairo ties a source to the transform in force when it is set.
        cairo_scale(cairo(), box.w / from.w, box.h / from.h);
        cairo_set_source_surface(cairo(), source.surface(), -from.x, -from.y);
        cairo_pattern_set_filter(cairo_get_source(cairo()), CAIRO_FILTER_GOOD);
        // Repeats the border pixels so that smoothing does not blend in transparency at the edges
        // of the source.
        cairo_pattern_set_extend(cairo_get_source(cairo()), CAIRO_EXTEND_PAD);
        cairo_rectangle(begin().cairo(), 0, 0, from.w, from.h);
        cairo_fill(cairo());
    });
}

} // namespace grelo::bake
