#include "engine/gfx/renderer.h"

#include "engine/gfx/frame_builder.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/gl_device.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"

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

void Renderer::submit(const DrawList& list, int width, int height) {
    device_->draw(list, width, height);
    stats_ = {.drawCalls = list.batches().size(), .textures = device_->textureCount()};
    for (const Batch& batch : list.batches()) stats_.quads += batch.quads.size();
}

} // namespace grelo
