/*
 * Runs the CPU side of a frame: gathers the scene once, then paints it for each camera in the
 * order given. For each item a camera sees, it works out the pixel boxes left by view, clip and
 * masks, aims the painter at them and lets the drawable paint itself. The returned list belongs to
 * the builder and is overwritten by the next `build`.
 */
#include "engine/gfx/frame_builder.h"

#include "engine/gfx/camera.h"
#include "engine/gfx/drawable.h"
#include "engine/gfx/painter.h"
#include "engine/gfx/picture.h"

namespace grelo {
namespace {

Rect toRect(const PixelBox& box) {
    return Rect::between(Vec2(box.left, box.bottom), Vec2(box.right, box.top));
}

/// Cuts `hole` out of boxes that do not overlap; what is cut goes to `removed`.
void cutOut(std::vector<PixelBox>& boxes, const PixelBox& hole, std::vector<PixelBox>& removed) {
    std::vector<PixelBox> rest;
    for (const PixelBox& box : boxes) {
        const PixelBox cut = box.intersection(hole);
        if (cut.empty()) {
            rest.push_back(box);
            continue;
        }
        removed.push_back(cut);
        // The pieces below and above take the full width, those left and right only the height of
        // the cut. A 10 by 10 box with a hole from (4, 4) to (6, 6) leaves areas of 40, 40, 8 and
        // 8.
        rest.insert(rest.end(), {{box.left, box.bottom, box.right, cut.bottom},
                                 {box.left, cut.top, box.right, box.top},
                                 {box.left, cut.bottom, cut.left, cut.top},
                                 {cut.right, cut.bottom, box.right, cut.top}});
    }
    // Where the hole reaches an edge of the box, the piece on that side is empty.
    std::erase_if(rest, [](const PixelBox& box) { return box.empty(); });
    boxes = std::move(rest);
}

void fillBox(Painter& painter, const PixelBox& box, const Color& color) {
    const Picture white = Picture::white();
    // The identity transform lets the box's pixels serve directly as coordinates.
    painter.aim({}, {&box, 1});
    painter.fill(painter.brush(*white.texture(), color, {.filter = Filter::Point}), toRect(box), white.texels());
}

} // namespace

const DrawList& FrameBuilder::build(std::span<const Camera* const> cameras, int width, int height,
                                    const PixelBox& screenArea, bool live) {
    glyphs_.trim();
    glyphs_.live = live;
    order_.gather();
    list_.reset(width, height);
    Painter painter(list_, glyphs_);
    const Rect screen = toRect(screenArea);
    // Keeps every view within the surface, as `DrawList::add` requires.
    const PixelBox drawable = screenArea.intersection({0, 0, width, height});
    for (const Camera* camera : cameras) {
        const Rect area = Rect::between(screen.at(camera->viewport.min()), screen.at(camera->viewport.max()));
        const View view{*camera, camera->projection(area), PixelBox::within(area).intersection(drawable)};
        if (camera->clearColor) {
            // The background lies under everything, so it can stand in for a fill only while no
            // quad exists and the view takes up the whole drawable area.
            if (list_.batches().empty() && view.box == drawable) {
                list_.background = {view.box, *camera->clearColor};
            } else {
                fillBox(painter, view.box, camera->clearColor->withAlpha(1));
            }
        }
        paint(view, painter);
    }
    return list_;
}

void FrameBuilder::paint(const View& view, Painter& painter) {
    for (const DrawOrder::Item* item : order_.items()) {
        if (!view.camera.sees(item->layer)) continue;
        // Must come before `aim`, since `region_` is reused for every item.
        findRegion(*item, view);
        painter.aim(view.toPixels * item->placement.toWorld, region_);
        item->drawable->paint(painter);
    }
}

void FrameBuilder::findRegion(const DrawOrder::Item& item, const View& view) {
    const auto toBox = [&](const Rect& area) { return PixelBox::within(view.toPixels.apply(area)); };
    region_.clear();
    region_.push_back(item.placement.clip ? view.box.intersection(toBox(*item.placement.clip)) : view.box);
    if (item.drawable->maskMode == MaskMode::None) return;

    std::vector<PixelBox> inside;
    for (const DrawOrder::PlacedMask& mask : order_.masks()) {
        // Each mask cuts only what earlier masks left, so overlapping masks add a shared pixel to
        // `inside` once and the boxes stay apart.
        if (view.camera.sees(mask.layer) && order_.reaches(mask, item)) cutOut(region_, toBox(mask.area), inside);
    }
    // Without a mask in reach `inside` is empty and nothing of the item shows; for `Outside`, the
    // uncut rest stays in `region_`.
    if (item.drawable->maskMode == MaskMode::Inside) region_ = std::move(inside);
}

} // namespace grelo
