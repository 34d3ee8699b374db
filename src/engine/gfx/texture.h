#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/gfx/levels.h"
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

    struct Lasting {};
    /// Marks pixels in memory that never change, such as those decoded from a file.
    static constexpr Lasting lasting{};

    explicit Texture(Image image) : image_(std::move(image)) {}
    Texture(Image image, Lasting) : image_(std::move(image)), lasting_(true) {}
    /// Keeps no pixels in memory: they are read from this PNG file for each upload.
    explicit Texture(std::filesystem::path file) : file_(std::move(file)) {}
    /// An empty page to paste on, at most `pageWidth` by `pageHeight`. It grows downward as far as has been pasted,
    /// so a page that is little used takes little memory. Once drawn, its pixels are the renderer's alone, which then
    /// keeps them.
    Texture(int pageWidth, int pageHeight) : pageWidth_(pageWidth), pageHeight_(pageHeight) {}

    /// A page comes back empty, as high as it has grown. A Fault when the file cannot be read.
    Image load() const;

    /// The PNG file the pixels are read from; empty when they are in memory.
    const std::filesystem::path& file() const { return file_; }
    /// Whether its pixels are read from a file or never change, so that any thread may read them.
    bool lasts() const { return !file_.empty() || lasting_; }
    /// Reads and decodes a file as its upload wants it, alpha premultiplied. Safe on any thread.
    static std::optional<Image> decodeForUpload(const std::filesystem::path& file);
    /// Keeps pixels read ahead for the next upload, which then reads no file.
    void keepDecoded(Image premultiplied) const { decoded_ = std::move(premultiplied); }
    bool hasDecoded() const { return decoded_.has_value(); }
    const Image* decoded() const { return decoded_ ? &*decoded_ : nullptr; }
    /// The pixels read ahead, once.
    std::optional<Image> takeDecoded() const { return std::exchange(decoded_, std::nullopt); }

    /// Its smaller levels, for a texture of that size drawn reduced: read from the file the bake wrote beside it, else
    /// made from its pixels, or from `pixels` as `decodeForUpload` gives them. Safe on any thread; empty when the
    /// texture cannot be read.
    std::optional<std::vector<Texels>> levelsForUpload(int width, int height, const Image* pixels = nullptr) const;
    /// Keeps smaller levels read ahead for the next upload of them.
    void keepLevels(std::vector<Texels> levels) const { levels_ = std::move(levels); }
    bool hasLevels() const { return levels_.has_value(); }
    std::size_t levelCount() const { return levels_ ? levels_->size() : 0; }
    std::optional<std::vector<Texels>> takeLevels() const { return std::exchange(levels_, std::nullopt); }

    /// Whether every texel is opaque, as found when its pixels were read ahead; never for pixels that may change.
    bool opaque() const { return opaque_; }
    void keepOpaque(bool opaque) const { opaque_ = opaque && lasts() && !isPage(); }

    bool isPage() const { return pageWidth_ > 0; }
    /// The rows of a page in use so far.
    int pageRows() const { return pageRows_; }
    void paste(Patch patch);
    /// What has been pasted since the last call.
    std::vector<Patch> takePatches() const { return std::exchange(patches_, {}); }

private:
    Image image_;
    std::filesystem::path file_;
    int pageWidth_ = 0, pageHeight_ = 0, pageRows_ = 0;
    bool lasting_ = false;
    mutable bool opaque_ = false;
    mutable std::vector<Patch> patches_;
    mutable std::optional<Image> decoded_;
    mutable std::optional<std::vector<Texels>> levels_;
};

/// Filtering straight alpha would bleed the colour of transparent texels into every edge.
void premultiplyAlpha(std::vector<std::uint8_t>& pixels);
bool everyTexelOpaque(const Image& image);

} // namespace grelo
