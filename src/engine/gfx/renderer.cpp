#include "engine/gfx/renderer.h"

#include "engine/gfx/frame_builder.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/picture.h"
#include "engine/gfx/texture.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

/// Pages read ahead that one frame uploads besides what it draws for the first time; each costs a few milliseconds.
constexpr int uploadsPerFrame = 2;

} // namespace

Renderer::Renderer() : builder_(std::make_unique<FrameBuilder>()) {}

Renderer::~Renderer() = default;

void Renderer::open() {
    if (device_) return;
    if (!GlContext::anyCurrent()) ownContext_ = GlContext::offscreen();
    device_ = std::make_unique<GlDevice>();
}

void Renderer::draw(int width, int height, const PixelBox& screenArea) {
    open();
    uploadAhead();
    const DrawList& list = builder_->build(activeCameras(), width, height, screenArea);
    submit(list, width, height, defersPages ? notReady(list) : std::set<const Texture*>{}, defersPages);
}

std::set<const Texture*> Renderer::notReady(const DrawList& list) {
    std::set<const Texture*> waiting, seen;
    int uploads = 0;
    for (const Batch& batch : list.batches()) {
        const Texture* texture = batch.state.texture;
        if (!texture || !seen.insert(texture).second || device_->holds(*texture)) continue;
        if (texture->hasDecoded()) {
            if (++uploads > uploadsPerFrame) waiting.insert(texture);
        } else if (reading_.contains(texture)) {
            waiting.insert(texture);
        } else if (!texture->isPage() && !texture->file().empty() && !unreadable_.contains(texture)) {
            // Pixels in memory are drawn at once: they cost little, and some change every frame.
            waiting.insert(texture);
            readAhead(texture->shared_from_this(), false);
        }
    }
    return waiting;
}

Image Renderer::capture(int width, int height, const Camera* only) {
    open();
    const RenderTarget target(width, height);
    const std::vector<const Camera*> cameras = only ? std::vector{only} : activeCameras();
    submit(builder_->build(cameras, width, height, {0, 0, width, height}), width, height);
    return target.read();
}

Image Renderer::screenshot() {
    const Vec2 pixels = glm::round(screen().size * screen().density);
    return capture(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

void Renderer::readAhead(const std::vector<Picture>& pictures) {
    for (const Picture& picture : pictures) {
        const std::shared_ptr<const Texture>& page = picture.texture();
        if (!page || page->isPage() || page->hasDecoded() || reading_.contains(page.get())) continue;
        if (device_ && device_->holds(*page)) continue;
        readAhead(page, true);
    }
}

void Renderer::readAhead(const std::shared_ptr<const Texture>& page, bool upload) {
    reading_.insert(page.get());
    std::function<std::optional<Image>()> job = [file = page->file()] { return Texture::decodeForUpload(file); };
    if (page->file().empty()) {
        // Pixels in memory never change, so the worker may copy them.
        job = [page] {
            Image image = page->load();
            premultiplyAlpha(image.pixels);
            return std::optional(std::move(image));
        };
    }
    worker().post<std::optional<Image>>(
        std::move(job),
        bindTo(*this, [this, upload, key = page.get(), weak = std::weak_ptr(page)](std::optional<Image> decoded) {
            reading_.erase(key);
            const std::shared_ptr<const Texture> page = weak.lock();
            if (!page) return;
            if (!decoded) {
                unreadable_.insert(key); // its drawing reads it, and reports the damage
                return;
            }
            page->keepDecoded(std::move(*decoded));
            if (upload) uploads_.push_back(page);
        }));
}

void Renderer::uploadAhead() {
    // An upload of a whole page costs a few milliseconds, so one frame takes one.
    while (!uploads_.empty()) {
        const std::shared_ptr<const Texture> page = uploads_.front().lock();
        uploads_.pop_front();
        if (!page) continue;
        if (!device_->holds(*page)) device_->prepare(*page);
        page->takeDecoded(); // drawn meanwhile: the pixels read ahead are not needed
        return;
    }
}

void Renderer::submit(const DrawList& list, int width, int height, const std::set<const Texture*>& leftOut, bool live) {
    device_->draw(list, width, height, leftOut, live);
    stats_ = {.drawCalls = list.batches().size(), .textures = device_->textureCount()};
    for (const Batch& batch : list.batches()) stats_.quads += batch.quads.size();
}

} // namespace grelo
