#pragma once

#include <cairo.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "bake/bitmap.h"
#include "bake/colour.h"

namespace grelo::bake {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kRadiansPerDegree = kPi / 180;

struct Point {
    double x = 0, y = 0;
};

/// A rectangle from its top left; y runs down.
struct Box {
    double x = 0, y = 0, w = 0, h = 0;

    double right() const { return x + w; }
    double bottom() const { return y + h; }
    double shortSide() const { return std::min(w, h); }
    Point centre() const { return {x + w / 2, y + h / 2}; }
    Box inset(double all) const { return inset(all, all, all, all); }
    Box inset(double left, double top, double fromRight, double fromBottom) const {
        return {x + left, y + top, w - left - fromRight, h - top - fromBottom};
    }
    Box moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
    /// The largest box of this aspect inside, centred or standing on the lower edge.
    Box fitted(double width, double height, bool onBottom = false) const;
    static Box around(Point centre, double width, double height) {
        return {centre.x - width / 2, centre.y - height / 2, width, height};
    }
};

struct GradientStop {
    double offset;
    Colour colour;
};
using Gradient = std::initializer_list<GradientStop>;

/// A Cairo surface measured in design units. Shapes add to the current path; painting keeps the path until the next
/// `begin`, so one shape can be filled, stroked and clipped in turn.
class Canvas {
public:
    Canvas(int pixelWidth, int pixelHeight, double density = 1);
    explicit Canvas(const Bitmap& bitmap);
    Bitmap toBitmap() const;
    /// The pixels that hold anything; of negative size when none does.
    Box inkedPixels() const;

    cairo_t* cairo() const { return cairo_.get(); }
    cairo_surface_t* surface() const { return cairo_get_target(cairo()); }
    double density() const { return density_; }

    Canvas& begin();
    /// These start a new path.
    Canvas& roundBox(Box box, double radius);
    Canvas& ellipse(Box box);
    Canvas& circle(Point centre, double radius) { return ellipse(Box::around(centre, 2 * radius, 2 * radius)); }
    Canvas& polygon(std::initializer_list<Point> corners);
    /// These continue it.
    Canvas& to(Point point);
    Canvas& curve(Point first, Point second, Point end);
    /// A quarter circle clockwise from `startDegrees` (0 is to the right).
    Canvas& corner(Point centre, double radius, double startDegrees);
    Canvas& close();

    Canvas& fill(Colour colour);
    /// From the top of `span` to its bottom.
    Canvas& fill(Box span, Gradient gradient);
    Canvas& fillRadial(Point centre, double radius, Gradient gradient);
    Canvas& stroke(Colour colour, double width);
    Canvas& stitch(Colour colour, double width, double length);
    /// A soft shadow under the current path, reaching about `drop` below it.
    Canvas& shadow(double drop);

    /// Runs `draw` confined to the current path, which is used up.
    void clipped(const std::function<void()>& draw);
    /// Runs `draw` with the origin at `origin`, turned clockwise.
    void placed(Point origin, double degrees, const std::function<void()>& draw);
    /// Draws what `draw` paints with a line of `width` round its silhouette.
    void outlined(Colour colour, double width, const std::function<void()>& draw);
    /// Stretches the pixels `from` of `source` over `box`.
    void paint(const Canvas& source, Box from, Box box);

private:
    void fillWith(cairo_pattern_t* pattern, Gradient gradient);

    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo_;
    double density_;
};

void setColour(cairo_t* cairo, Colour colour);

} // namespace grelo::bake
