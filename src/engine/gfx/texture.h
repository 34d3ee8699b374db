#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "engine/io/image.h"

namespace grelo {

/// Pixels to draw with. It needs no OpenGL: the renderer uploads them when they are first drawn, and drops its copy
/// once they are not.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    struct Patch {
        Image image;
        int left = 0, top = 0;
    };

    explicit Texture(Image image) : image_(std::move(image)) {}
    /// Keeps no pixels in memory: they are read from this PNG file for each upload.
    explicit Texture(std::filesystem::path file) : file_(std::move(file)) {}
    /// An empty square page to paste on. Once drawn, its pixels are the renderer's alone, which then keeps them.
    explicit Texture(int pageSide) : pageSide_(pageSide) {}

    /// A page comes back empty. A Fault when the file cannot be read.
    Image load() const;

    bool isPage() const { return pageSide_ > 0; }
    void paste(Patch patch);
    /// What has been pasted since the last call.
    std::vector<Patch> takePatches() const { return std::exchange(patches_, {}); }

private:
    Image image_;
    std::filesystem::path file_;
    int pageSide_ = 0;
    mutable std::vector<Patch> patches_;
};

} // namespace grelo
