#pragma once

#include <filesystem>
#include <memory>

#include "engine/io/image.h"

namespace grelo {

/// Pixels to draw with. The renderer uploads them when they are first drawn and drops its copy once they are not,
/// so a texture needs no OpenGL and can always give its pixels again.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    /// The rows from `first` up to `end`.
    struct Rows {
        int first = 0, end = 0;
    };

    explicit Texture(Image image) : image_(std::move(image)) {}
    /// Keeps no pixels in memory: they are read from this PNG file for each upload.
    explicit Texture(std::filesystem::path file) : file_(std::move(file)) {}

    /// A Fault when the file cannot be read.
    Image load() const;

    /// Pastes a picture into a texture that was made from an image.
    void paste(const Image& patch, int left, int top);
    const Image& image() const { return image_; }
    /// What has been pasted over since the last call.
    Rows takeChangedRows() const;

private:
    Image image_;
    std::filesystem::path file_;
    mutable Rows changed_;
};

} // namespace grelo
