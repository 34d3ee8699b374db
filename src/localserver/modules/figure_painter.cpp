/*
 * Paints a dressed figure as a PNG and remembers recent pictures. `paint` returns a remembered
 * picture, waits for one that another thread is painting, or composes it: the worn parts are drawn
 * in the order of the avatar animation, then the pixels are converted and encoded. `mutex_` guards
 * the animation, the remembered pictures and the list of those under way. `Remembered` takes no
 * lock itself, so its callers must hold that one, while `compose` must run without it because
 * `figure` takes it.
 */
#include "localserver/modules/figure_painter.h"

#include <cairo.h>

#include <memory>

#include "engine/io/files.h"
#include "engine/io/image.h"

namespace grelo::server {
namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

constexpr const char* kFigureFile = "Animation/avatar/PrefabAnimation/avatar.vordex";
constexpr const char* kPartFolder = "download/AVATAR/M";

/// A picture's size, and where in it the figure's feet stand; all in pixels.
struct Shot {
    int width, height;
    double feetX, feetY;
    double pixelsPerUnit;
};

/// The parts' own resolution, and exactly half of it, which plain bilinear sampling reduces cleanly.
constexpr double kPartPixelsPerUnit = 2 / 2.08;
constexpr Shot kWholeFigure{800, 900, 400, 900, kPartPixelsPerUnit};
// The feet stand at 434, below the bottom edge at 256, so the frame cuts the figure off: at about
// 0.48 pixels a unit it shows what lies roughly 370 to 903 units above the feet.
constexpr Shot kPortrait{256, 256, 128, 434, kPartPixelsPerUnit / 2};

void drawPart(cairo_t* cairo, const Shot& shot, const anim::Part& part, const std::filesystem::path& file) {
    // The figure's y axis points up and the picture's down, hence the subtraction from `feetY`. In
    // the whole figure, a part 208 units square, with both pivots at 0.5 and resting at (0, 104),
    // gets its left edge at 400 - 100 = 300 and its top at 900 - 200 = 700.
    const double left = shot.feetX + (part.rest[anim::Channel::X] - part.pivotX * part.width) * shot.pixelsPerUnit;
    const double top =
        shot.feetY - (part.rest[anim::Channel::Y] + (1 - part.pivotY) * part.height) * shot.pixelsPerUnit;
    // A part that starts below the frame is dropped before its file is read.
    if (top >= shot.height) return;
    const Surface picture(cairo_image_surface_create_from_png(file.c_str()), cairo_surface_destroy);
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return;

    // The width is rounded to whole pixels and the height follows by the same factor, so a file
    // already as wide as the rounded width is drawn unscaled.
    const double scale = std::round(part.width * shot.pixelsPerUnit) / cairo_image_surface_get_width(picture.get());
    // All parts share one context, so without this reset each would be moved and scaled on top of
    // the one before.
    cairo_identity_matrix(cairo);
    cairo_translate(cairo, std::round(left), std::round(top));
    cairo_scale(cairo, scale, scale);
    cairo_set_source_surface(cairo, picture.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_BILINEAR);
    cairo_paint(cairo);
}

/// Cairo keeps each pixel as one word, with its colours multiplied by its alpha.
Image straightened(cairo_surface_t* surface) {
    // Cairo may still hold back drawing; the flush must come before the pixels are read directly.
    cairo_surface_flush(surface);
    Image image(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    // Rows in this format have no padding, so a single pointer can run through the whole picture.
    const auto* word = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    std::uint8_t* out = image.pixels.data();
    for (const std::uint8_t* end = out + image.pixels.size(); out != end; out += Image::bytesPerPixel, ++word) {
        const std::uint32_t alpha = *word >> 24;
        // Avoids dividing by zero; a fully clear pixel has no colour to recover.
        if (alpha == 0) continue;
        // Undoes the multiplication, rounding down: a stored red of 64 at alpha 128 becomes 64 *
        // 255 / 128 = 127.
        out[0] = (*word >> 16 & 0xff) * 0xff / alpha;
        out[1] = (*word >> 8 & 0xff) * 0xff / alpha;
        out[2] = (*word & 0xff) * 0xff / alpha;
        out[3] = alpha;
    }
    return image;
}

// Holds the framing and the pictures in the look's order, but not who is shown: players dressed
// alike share one picture, kept under whoever it was first painted for.
std::string keyOf(const wear::Look& look, Framing framing) {
    std::string key = framing == Framing::Portrait ? "portrait" : "whole";
    for (const wear::PartPicture& part : look.parts) key += ' ' + part.picture;
    return key;
}

} // namespace

// A hit counts as asking: it renews the stamp and moves the key to the front of its list. Splicing
// leaves `place` valid. The returned pointer lasts only until that picture is forgotten, so
// callers copy the text while they hold the lock.
const std::string* FigurePainter::Remembered::find(const std::string& key) {
    const auto found = pictures_.find(key);
    if (found == pictures_.end()) return nullptr;
    Picture& picture = found->second;
    picture.asked = ++clock_;
    std::list<std::string>& keys = byShown_.at(picture.shown);
    keys.splice(keys.begin(), keys, picture.place);
    return &picture.png;
}

void FigurePainter::Remembered::add(const std::string& key, const std::string& shown, std::string picture) {
    if (find(key) != nullptr) return;
    if (pictures_.size() >= room_) forgetOne(shown);
    // Looked up after `forgetOne`, which may have erased this very list when its last key went.
    std::list<std::string>& keys = byShown_[shown];
    keys.push_front(key);
    pictures_.emplace(key, Picture{shown, std::move(picture), ++clock_, keys.begin()});
}

void FigurePainter::Remembered::forgetOne(const std::string& newcomer) {
    using Shown = decltype(byShown_)::value_type;
    // With three pictures of A and one of B, A loses one even if the newcomer is B's. At two each,
    // B loses its own. If the newcomer is neither's, the one whose oldest picture has waited
    // longer loses it.
    const auto forgetsBefore = [&](const Shown& one, const Shown& other) {
        if (one.second.size() != other.second.size()) return one.second.size() > other.second.size();
        if (one.first == newcomer || other.first == newcomer) return one.first == newcomer;
        return pictures_.at(one.second.back()).asked < pictures_.at(other.second.back()).asked;
    };
    auto most = byShown_.begin();
    for (auto one = byShown_.begin(); one != byShown_.end(); ++one) {
        if (forgetsBefore(*one, *most)) most = one;
    }
    if (most == byShown_.end()) return;
    // The key's text lives in the list, so the picture goes first and the key after it.
    pictures_.erase(most->second.back());
    most->second.pop_back();
    if (most->second.empty()) byShown_.erase(most);
}

std::optional<std::string> FigurePainter::painted(const wear::Look& look, Framing framing) {
    const std::scoped_lock lock(mutex_);
    if (const std::string* known = painted_.find(keyOf(look, framing))) return *known;
    return std::nullopt;
}

std::string FigurePainter::paint(const std::filesystem::path& content, const wear::Look& look, Framing framing,
                                 const std::string& shown) {
    const std::string key = keyOf(look, framing);
    std::promise<std::string> promise;
    std::shared_future<std::string> underWay;
    {
        // Looking up and signing up happen under one lock, so two threads cannot both start on the
        // same look.
        const std::scoped_lock lock(mutex_);
        if (const std::string* known = painted_.find(key)) return *known;
        if (const auto under = painting_.find(key); under != painting_.end()) {
            underWay = under->second;
        } else {
            painting_.emplace(key, promise.get_future().share());
        }
    }
    // Whoever asks for a look that is being painted waits for that one, on its own time.
    if (underWay.valid()) return underWay.get();
    try {
        std::string picture = compose(content, look, framing);
        // Remembering the picture and striking it from `painting_` share one lock, so nobody finds
        // the look in neither place and paints it again.
        const std::scoped_lock lock(mutex_);
        painted_.add(key, shown, picture);
        painting_.erase(key);
        promise.set_value(picture);
        return picture;
    } catch (...) {
        const std::scoped_lock lock(mutex_);
        // The failure reaches those already waiting, but is not kept: the next request tries
        // afresh.
        painting_.erase(key);
        promise.set_exception(std::current_exception());
        throw;
    }
}

std::shared_ptr<const anim::AnimationData> FigurePainter::figure(const std::filesystem::path& content) {
    {
        const std::scoped_lock lock(mutex_);
        if (figure_) return figure_;
    }
    // Read outside the lock: two painters that come first may both read it, and the first one kept is used.
    auto decoded = anim::decode(readFile(content / kFigureFile));
    if (!decoded) throw std::runtime_error("The avatar animation is damaged.");
    const std::scoped_lock lock(mutex_);
    if (!figure_) figure_ = std::make_shared<const anim::AnimationData>(std::move(*decoded));
    return figure_;
}

std::string FigurePainter::compose(const std::filesystem::path& content, const wear::Look& look, Framing framing) {
    const auto figure = this->figure(content);
    const Shot& shot = framing == Framing::Portrait ? kPortrait : kWholeFigure;
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, shot.width, shot.height),
                          cairo_surface_destroy);
    const Context cairo(cairo_create(surface.get()), cairo_destroy);
    // The animation's order is the painting order, so later parts cover earlier ones, whatever
    // order the look lists them in.
    for (const anim::Part& part : figure->parts) {
        const auto worn = std::ranges::find(look.parts, part.name, &wear::PartPicture::part);
        if (worn == look.parts.end() || worn->picture.empty()) continue;
        drawPart(cairo.get(), shot, part, content / kPartFolder / (worn->picture + ".png"));
    }
    return encodePng(straightened(surface.get()));
}

} // namespace grelo::server
