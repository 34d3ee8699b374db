#include "engine/gfx/renderer.h"

#include <map>
#include <utility>

#include "engine/gfx/frame_builder.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/picture.h"
#include "engine/gfx/side_context.h"
#include "engine/gfx/texture.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"
#include "engine/scene/worker.h"

namespace grelo {

Renderer::Renderer() : builder_(std::make_unique<FrameBuilder>()) {}

Renderer::~Renderer() {
    // Before the context it shares with.
    if (side_) side_->close();
}

std::shared_ptr<SideContext> Renderer::sideContext() {
    if (!std::exchange(sideTried_, true)) side_ = SideContext::besideCurrent();
    return side_;
}

void Renderer::open() {
    if (device_) return;
    if (!GlContext::anyCurrent()) ownContext_ = GlContext::offscreen();
    device_ = std::make_unique<GlDevice>();
}

void Renderer::expectLiveFrames() {
    open();
    sideContext();
}

void Renderer::draw(int width, int height, const PixelBox& screenArea) {
    open();
    drawsLive_ = true;
    const DrawList& list = builder_->build(activeCameras(), width, height, screenArea, defersPages);
    // A share a frame of what is read, so that a large picture arrives over a few.
    std::int64_t texels = TextureStore::texelsPerFrame;
    const std::set<const Texture*> leftOut = defersPages ? notReady(list, texels) : std::set<const Texture*>{};
    leftOut_ = leftOut.size();
    uploadAhead(texels);
    submit(list, width, height, leftOut, defersPages);
}

std::size_t Renderer::picturesOnTheWay() const {
    return leftOut_ + reading_.size() + levelsReading_.size() + uploads_.size() + builder_->glyphsOnTheWay();
}

std::set<const Texture*> Renderer::notReady(const DrawList& list, std::int64_t& texels) {
    // In the order they are drawn, so that a run repeats exactly.
    std::vector<const Texture*> textures;
    std::map<const Texture*, bool> reduced;
    for (const Batch& batch : list.batches()) {
        const Texture* texture = batch.state.texture;
        if (!texture) continue;
        const auto [entry, first] = reduced.try_emplace(texture, false);
        if (first) textures.push_back(texture);
        entry->second |= batch.state.sampling == Sampling::Mipmapped;
    }
    std::set<const Texture*> waiting;
    for (const Texture* texture : textures) {
        const bool mipmapped = reduced[texture];
        if (texture->isPage() || device_->holds(*texture)) {
            if (mipmapped) readLevels(*texture, texels);
        } else if (texture->hasDecoded() || device_->uploading(*texture)) {
            if (!device_->uploadPart(*texture, texels)) waiting.insert(texture);
        } else if (reading_.contains(texture)) {
            waiting.insert(texture);
        } else if (texture->lasts() && !unreadable_.contains(texture)) {
            waiting.insert(texture);
            // Its levels come with it, so that the driver need not copy it again to make room for them.
            readAhead(texture->shared_from_this(), false, mipmapped && !texture->isPage());
        }
        // Other pixels in memory are drawn at once: some change every frame.
    }
    return waiting;
}

void Renderer::readLevels(const Texture& texture, std::int64_t& texels) {
    // A page's patches are in its copy alone, so it makes its own.
    if (texture.isPage() || levelsReading_.contains(&texture)) return;
    const std::optional<TextureStore::Bound> bound = device_->bound(texture);
    if (!bound || bound->mipmapped || device_->uploadLevels(texture, texels)) return;
    if (texture.hasLevels()) return;                                        // uploaded next frame
    if (bound->size.x * bound->size.y <= TextureStore::smallTexels) return; // made as it is drawn
    levelsReading_.insert(&texture);
    const std::shared_ptr<const Texture> shared = texture.shared_from_this();
    struct Read {
        std::optional<std::vector<Texels>> levels;
        TextureStore::Room room;
    };
    std::shared_ptr<SideContext> side = device_->wantsRoomForLevels(texture) ? sideContext() : nullptr;
    worker().post<Read>(
        [shared, side = std::move(side), width = static_cast<int>(bound->size.x),
         height = static_cast<int>(bound->size.y)] {
            Read read{shared->levelsForUpload(width, height), {}};
            if (side && read.levels && !read.levels->empty()) {
                const int stored = 1 + static_cast<int>(read.levels->size());
                read.room = {side->setAside(width, height, stored), width, height, stored};
            }
            return read;
        },
        bindTo(*this, [this, key = &texture, weak = std::weak_ptr(shared)](Read read) {
            levelsReading_.erase(key);
            const std::shared_ptr<const Texture> texture = weak.lock();
            if (read.room.name != 0) device_->keepRoom(texture, read.room);
            // Unreadable, it is drawn from its full-size level alone.
            if (texture) texture->keepLevels(read.levels ? std::move(*read.levels) : std::vector<Texels>{});
        }));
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

void Renderer::readAhead(const std::shared_ptr<const Texture>& page, bool upload, bool levels) {
    reading_.insert(page.get());
    struct Read {
        std::optional<Image> pixels;
        std::optional<std::vector<Texels>> levels;
        TextureStore::Room room;
        bool opaque = false;
    };
    // Captures set aside their room at once.
    std::shared_ptr<SideContext> side = drawsLive_ ? sideContext() : nullptr;
    worker().post<Read>(
        [page, levels, side = std::move(side)] {
            Read read;
            if (page->file().empty()) {
                // Pixels in memory that last, so the worker may copy them.
                read.pixels = page->load();
                premultiplyAlpha(read.pixels->pixels);
            } else {
                read.pixels = Texture::decodeForUpload(page->file());
            }
            if (read.pixels && levels) {
                read.levels = page->levelsForUpload(read.pixels->width, read.pixels->height, &*read.pixels);
            }
            read.opaque = read.pixels && everyTexelOpaque(*read.pixels);
            const int width = read.pixels ? read.pixels->width : 0, height = read.pixels ? read.pixels->height : 0;
            const int stored = 1 + (read.levels ? static_cast<int>(read.levels->size()) : 0);
            // A small texture's room costs the frame little, and it may get its levels as it is drawn.
            const auto texels = static_cast<std::int64_t>(width) * height;
            if (side && texels > TextureStore::smallTexels) {
                read.room = {side->setAside(width, height, stored), width, height, stored};
            }
            return read;
        },
        bindTo(*this, [this, upload, key = page.get(), weak = std::weak_ptr(page)](Read read) {
            reading_.erase(key);
            const std::shared_ptr<const Texture> page = weak.lock();
            // Uploaded meanwhile by a capture, it needs no room. Only a live frame, which opened the device, asks.
            if (read.room.name != 0) {
                const bool needsRoom = read.pixels && page && !device_->holds(*page);
                device_->keepRoom(needsRoom ? page : nullptr, read.room);
            }
            if (!page) return;
            if (!read.pixels) {
                unreadable_.insert(key); // its drawing reads it, and reports the damage
                return;
            }
            page->keepDecoded(std::move(*read.pixels));
            page->keepOpaque(read.opaque);
            if (read.levels) page->keepLevels(std::move(*read.levels));
            if (upload) uploads_.push_back(page);
        }));
}

void Renderer::uploadAhead(std::int64_t& texels) {
    while (!uploads_.empty() && texels > 0) {
        const std::shared_ptr<const Texture> page = uploads_.front().lock();
        if (page && (page->hasDecoded() || device_->uploading(*page)) && !device_->holds(*page) &&
            !device_->prepare(*page, texels)) {
            return;
        }
        if (page) page->takeDecoded(); // drawn meanwhile: the pixels read ahead are not needed
        uploads_.pop_front();
    }
}

void Renderer::submit(const DrawList& list, int width, int height, const std::set<const Texture*>& leftOut, bool live) {
    const std::size_t calls = device_->draw(list, width, height, leftOut, live);
    stats_ = {.drawCalls = calls, .textures = device_->textureCount()};
    for (const Batch& batch : list.batches()) stats_.quads += batch.quads.size();
}

} // namespace grelo
