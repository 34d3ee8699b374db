/*
 * Draws a contact sheet of the pictures and animation clips that match a request. `drawSheet`
 * first collects cells, each with a size, a label and a function that draws it later; `arrange`
 * then places them in rows and calls those functions. The functions refer to the assets and the
 * cache, which must outlive the cells. `Still` works out how one animation frame looks, and
 * `addFilm` uses it twice, once to measure the frames and once to draw them.
 */
#include "bake/sheets.h"

#include <fnmatch.h>

#include "bake/lettering.h"

namespace grelo::bake {

namespace {

using anim::Channel;

constexpr double kSheetWidth = 1800;
constexpr double kMaxSheetHeight = 16000;
constexpr double kGap = 8;
constexpr double kLabelHeight = 14;
constexpr double kNarrowestCell = 84;
constexpr double kWidestCell = 588;
constexpr int kFramesShown = 6;
// At zoom 1 a film of six frames just fits a row: 8 + 6 * 290 + 5 * 8 = 1788 of 1800 pixels.
constexpr double kWidestFrame = 290;
constexpr Colour kBackground = Colour::rgb(0xBFDDB0);

/// One labelled thing on the sheet.
struct Cell {
    std::string label;
    // The size of the drawing itself; `arrange` may reserve a wider box around it.
    double width, height;
    std::function<void(Canvas&, Box)> draw;
    bool startsRow = false;
};

// Without flags `fnmatch` lets `*` match slashes too, so "Image*" covers whole folders. An empty
// list of patterns matches nothing.
bool matches(const Target& target, const std::vector<std::string>& patterns) {
    const std::string names[] = {target.path, fs::path(target.path).filename().string(), target.source};
    return std::ranges::any_of(patterns, [&](const std::string& pattern) {
        return std::ranges::any_of(
            names, [&](const std::string& name) { return fnmatch(pattern.c_str(), name.c_str(), 0) == 0; });
    });
}

Box pixelsOf(const Picture& picture) {
    return {0, 0, 1.0 * picture.pixelWidth(), 1.0 * picture.pixelHeight()};
}

/// An animation at one frame, drawn as the player would.
class Still {
public:
    // Evaluates the poses first, because `collect` reads them while it walks down from the parts
    // that have no parent. The starting matrix turns the animation's upward y into the canvas's
    // downward one.
    Still(const Animation& animation, const anim::Clip& clip, int frame) : animation_(animation) {
        animation.data.evaluate(clip, static_cast<float>(frame), poses_);
        cairo_matrix_t yUp;
        cairo_matrix_init_scale(&yUp, 1, -1);
        collect(anim::kNone, yUp);
    }

    void growToCover(Point& low, Point& high) const {
        for (const Quad& quad : quads_) {
            // All four corners count, since a rotated or mirrored quad can have its extremes at
            // any of them.
            for (Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}, Point{1, 1}}) {
                cairo_matrix_transform_point(&quad.matrix, &p.x, &p.y);
                low = {std::min(low.x, p.x), std::min(low.y, p.y)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            }
        }
    }

    void draw(Canvas& canvas, const Cache& cache) const {
        for (const Quad& quad : quads_) {
            const anim::Pose& pose = poses_[quad.part];
            const Picture& picture = animation_.pictures[pose.material()];
            canvas.placed({}, 0, [&] {
                // The matrix already holds the part's size and pivot, so the picture is painted
                // into the unit square.
                cairo_transform(canvas.cairo(), &quad.matrix);
                if (animation_.data.parts[quad.part].additive) cairo_set_operator(canvas.cairo(), CAIRO_OPERATOR_ADD);
                canvas.paint(Canvas(tinted(Bitmap::fromPng(cache.png(picture)), pose)), pixelsOf(picture),
                             {0, 0, 1, 1});
            });
        }
    }

private:
    /// `matrix` places the unit square, y down.
    struct Quad {
        int part;
        cairo_matrix_t matrix;
    };

    static Bitmap tinted(Bitmap bitmap, const anim::Pose& pose) {
        const auto scaled = [&](std::uint8_t value, Channel channel) {
            // Factors outside 0 to 1 are clamped, which keeps the product within a byte. The
            // fraction is dropped: 255 at 0.5 gives 127.
            return static_cast<std::uint8_t>(static_cast<float>(value) * std::clamp(pose[channel], 0.0f, 1.0f));
        };
        for (Pixel& p : bitmap.pixels) {
            p = {scaled(p.r, Channel::Red), scaled(p.g, Channel::Green), scaled(p.b, Channel::Blue),
                 scaled(p.a, Channel::Alpha)};
        }
        return bitmap;
    }

    // Adds the visible children of `parent`, each followed by its own descendants, so a parent is
    // drawn below its children and siblings are drawn in index order. Skipping a part skips
    // everything under it.
    void collect(int parent, const cairo_matrix_t& parentMatrix) {
        for (int i = 0; i < std::ssize(poses_); ++i) {
            const anim::Part& part = animation_.data.parts[i];
            const anim::Pose& pose = poses_[i];
            // A scale of zero makes a matrix that cannot be inverted, and cairo would put the
            // whole canvas into an error state over it.
            const bool collapsed = std::abs(pose[Channel::ScaleX] * pose[Channel::ScaleY]) < 1e-9f;
            if (part.parent != parent || part.hidden || collapsed || pose[Channel::Alpha] <= 0) continue;
            cairo_matrix_t matrix = parentMatrix;
            // Each cairo call takes effect before those already in the matrix: a point is scaled,
            // then rotated, then moved, and only then goes through the parent's matrix.
            cairo_matrix_translate(&matrix, pose[Channel::X], pose[Channel::Y]);
            cairo_matrix_rotate(&matrix, pose[Channel::Rotation] * kRadiansPerDegree);
            cairo_matrix_scale(&matrix, pose[Channel::ScaleX], pose[Channel::ScaleY]);
            if (pose.material() != anim::kNone) addQuad(i, matrix);
            // The children get the matrix without the part's size or pivot, which `addQuad`
            // applies to its own copy.
            collect(i, matrix);
        }
    }

    void addQuad(int index, cairo_matrix_t matrix) {
        const anim::Part& part = animation_.data.parts[index];
        const Picture& picture = animation_.pictures[poses_[index].material()];
        // A part without a size of its own takes the picture's. The negative height turns y
        // downward again, as the pixels of a picture run.
        cairo_matrix_scale(&matrix, part.width > 0 ? part.width : picture.width,
                           -(part.height > 0 ? part.height : picture.height));
        // Puts the pivot at the part's origin, with `pivotY` counted from the bottom edge. For a
        // pivot of 0.5, 0 the shift is -0.5, -1, so the middle of the bottom edge, at 0.5, 1 in
        // the unit square, lands on the origin.
        cairo_matrix_translate(&matrix, -part.pivotX, part.pivotY - 1);
        quads_.push_back({index, matrix});
    }

    const Animation& animation_;
    std::vector<anim::Pose> poses_;
    std::vector<Quad> quads_;
};

void addFilm(std::vector<Cell>& cells, const Animation& animation, const anim::Clip& clip, const Cache& cache,
             double zoom) {
    const int count = std::min(kFramesShown, clip.frameCount);
    // Takes the middle of `count` equal stretches of the clip: 60 frames shown as 6 give 5, 15,
    // 25, 35, 45 and 55.
    const auto frameAt = [&](int i) { return clip.frameCount * (2 * i + 1) / (2 * count); };
    Point low, high;
    // One box around all the shown frames gives them the same scale and origin, so that movement
    // from cell to cell can be seen.
    for (int i = 0; i < count; ++i) Still(animation, clip, frameAt(i)).growToCover(low, high);
    // Nothing with any width was found; going on could divide by zero below.
    if (high.x <= low.x) return;
    // The longer side fills the frame whether that shrinks or enlarges it: at zoom 1 a box of 580
    // by 200 in a film gets the scale 0.5 and becomes 290 by 100.
    const double scale = zoom * (count == 1 ? kWidestCell : kWidestFrame) / std::max(high.x - low.x, high.y - low.y);
    for (int i = 0; i < count; ++i) {
        // The still is captured by value because the cell is drawn after this function has
        // returned.
        const auto draw = [&cache, still = Still(animation, clip, frameAt(i)), low, scale](Canvas& canvas, Box box) {
            canvas.roundBox(box, 0)
                .fill(kBackground.darker(0.3))
                .placed({box.x - low.x * scale, box.y - low.y * scale}, 0, [&] {
                    cairo_scale(canvas.cairo(), scale, scale);
                    still.draw(canvas, cache);
                });
        };
        cells.push_back({fmt::format("{} {} {}", animation.data.name, clip.name, frameAt(i)), (high.x - low.x) * scale,
                         (high.y - low.y) * scale, draw, i == 0 && count > 1});
    }
}

Cell pictureCell(const Picture& picture, const Cache& cache, double zoom) {
    // Wide pictures shrink and small ones keep their size: 1176 units get the scale 0.5. The zoom
    // comes after that limit, so a zoomed cell can be wider than `kWidestCell`.
    const double scale = zoom * std::min(1.0, kWidestCell / picture.width);
    return {fs::path(picture.target.path).filename().string(), picture.width * scale, picture.height * scale,
            [&](Canvas& canvas, Box box) {
                canvas.paint(Canvas(Bitmap::fromPng(cache.png(picture))), pixelsOf(picture), box);
            }};
}

// Places all the cells before drawing any, because the canvas needs its final height when it is
// created.
Bitmap arrange(const std::vector<Cell>& cells) {
    std::vector<Box> boxes;
    Point next{kGap, kGap};
    double bottom = kGap;
    for (const Cell& cell : cells) {
        const double width = std::ceil(std::max(cell.width, kNarrowestCell));
        // `bottom` already includes the label and gap of the tallest cell so far, so a new row
        // clears everything above it.
        if (cell.startsRow || next.x + width > kSheetWidth) next = {kGap, bottom};
        boxes.push_back({next.x, next.y, width, std::ceil(cell.height)});
        next.x += width + kGap;
        bottom = std::max(bottom, boxes.back().bottom() + kLabelHeight + kGap);
    }
    if (bottom > kMaxSheetHeight) throw Error("too much for one sheet");
    Canvas canvas(static_cast<int>(kSheetWidth), static_cast<int>(bottom));
    canvas.roundBox({0, 0, kSheetWidth, bottom}, 0).fill(kBackground);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Box& box = boxes[i];
        // Centres narrow drawings in their box by whole pixels, which keeps them sharp: a width of
        // 50 in a box of 84 is moved by 17.
        cells[i].draw(canvas,
                      {box.x + std::floor((box.w - cells[i].width) / 2), box.y, cells[i].width, cells[i].height});
        Lettering{.text = cells[i].label, .em = 11}.draw(canvas, {box.x, box.bottom(), box.w, kLabelHeight});
    }
    return canvas.toBitmap();
}

} // namespace

Bitmap drawSheet(const Assets& assets, const Cache& cache, const SheetRequest& request) {
    std::vector<Cell> cells;
    for (const Picture& picture : assets.pictures) {
        if (matches(picture.target, request.pictures)) cells.push_back(pictureCell(picture, cache, request.zoom));
    }
    for (const Animation& animation : assets.animations) {
        if (!matches(animation.target, request.animations)) continue;
        for (const anim::Clip& clip : animation.data.clips) addFilm(cells, animation, clip, cache, request.zoom);
    }
    if (cells.empty()) throw Error("nothing matches");
    return arrange(cells);
}

} // namespace grelo::bake
