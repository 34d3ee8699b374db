#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/base/math.h"

namespace grelo {

struct Image;
class Texture;

/// The rim of a nine-slice picture that does not stretch, in units.
struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;

    bool operator==(const Borders&) const = default;
};

/// A rectangle of a texture together with its nominal size in units. Cheap to copy; an empty one draws nothing.
class Picture {
public:
    Picture() = default;
    /// `texels` counts from the texture's top-left corner, as image files do.
    Picture(std::shared_ptr<const Texture> texture, Rect texels, Vec2 size, Borders borders = {});

    /// Plain white, to be tinted and stretched.
    static Picture white();
    /// `density` is the number of image pixels to one unit.
    static Picture fromImage(Image image, float density = 1);
    /// The same for pixels decoded from a file, which never change: a live frame has the worker prepare them for
    /// their upload rather than wait for that itself, and leaves them out meanwhile.
    static Picture fromDecoded(Image image, float density = 1);
    /// Empty when the bytes are no PNG.
    static Picture fromPng(std::string_view bytes, float density = 1);
    /// Empty when the file is missing or is no PNG.
    static Picture fromFile(const std::filesystem::path& file, float density = 1);

    bool empty() const { return !texture_; }
    explicit operator bool() const { return !empty(); }
    bool operator==(const Picture&) const = default;

    Vec2 size() const { return size_; }
    float width() const { return size_.x; }
    float height() const { return size_.y; }
    const Borders& borders() const { return borders_; }

    /// A part of the picture; `area` is in units from its lower-left corner.
    Picture region(Rect area) const;
    /// The same pixels under another nominal size.
    Picture withSize(Vec2 size) const;
    Picture withBorders(Borders borders) const;

    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const Rect& texels() const { return texels_; }

private:
    std::shared_ptr<const Texture> texture_;
    Rect texels_{};
    Vec2 size_{};
    Borders borders_;
};

} // namespace grelo
