#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grelo {

/// Pixels for each design unit in a PNG that comes alone: downloaded, or served by the game server.
inline constexpr float kLoosePictureDensity = 2.0f;

/// Where the bake put one built-in picture.
struct PictureEntry {
    std::string path;
    /// A straight-alpha PNG, relative to the content folder. Pictures on a shared page have their edges repeated
    /// outward, so they can be stretched with bilinear filtering.
    std::string page;
    /// The picture's pixels, from the page's top left.
    int x = 0, y = 0, pixelWidth = 0, pixelHeight = 0;
    /// Nominal size in design units.
    float width = 0, height = 0;
    /// Nine-slice cut in design units; all zero when the picture has none.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
};

/// The list of built-in pictures, as the bake writes it to the content folder.
class PictureIndex {
public:
    static constexpr std::string_view kFileName = "pictures.index";

    /// Empty when the text is not an index.
    static std::optional<PictureIndex> parse(std::string_view text);
    std::string serialize() const;

    /// The name that finds `path` without its folders. Only interface pictures (under "Image/GUI/", or directly in
    /// "Image/") have one; it is empty for the others.
    static std::string_view bareName(std::string_view path);

    void add(PictureEntry entry);

    /// Finds by full path, by bare name ("parts_070") or by sprite name ("Atlas/Any/Thing/parts_070"); else null.
    const PictureEntry* find(std::string_view name) const;
    const std::vector<PictureEntry>& entries() const { return entries_; }

private:
    std::vector<PictureEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> positions_;
};

} // namespace grelo
