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
    submit(builder_->build(activeCameras(), width, height, screenArea), width, height);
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
            bindTo(*this, [this, key = page.get(), weak = std::weak_ptr(page)](std::optional<Image> decoded) {
                reading_.erase(key);
                const std::shared_ptr<const Texture> page = weak.lock();
                if (!page) return;
                if (!decoded) return; // its drawing reports the damage
                page->keepDecoded(std::move(*decoded));
                uploads_.push_back(page);
            }));
    }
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

void Renderer::submit(const DrawList& list, int width, int height) {
    device_->draw(list, width, height);
    stats_ = {.drawCalls = list.batches().size(), .textures = device_->textureCount()};
    for (const Batch& batch : list.batches()) stats_.quads += batch.quads.size();
}

} // namespace grelo
