/*
 * Looks pictures up in an index read once, at construction, and cuts them out of textures that are
 * made on first request. Pictures on one page share one texture, which the map keeps for as long
 * as the service lives.
 */
#include "engine/gfx/pictures.h"

#include "engine/base/fault.h"
#include "engine/gfx/picture_index.h"
#include "engine/gfx/texture.h"
#include "engine/io/files.h"

namespace grelo {

Pictures::Pictures(std::filesystem::path contentFolder) : folder_(std::move(contentFolder)) {
    std::optional<PictureIndex> index = PictureIndex::parse(readFile(folder_ / PictureIndex::kFileName));
    require(index.has_value(), "the list of pictures is damaged");
    index_ = std::make_unique<PictureIndex>(std::move(*index));
}

// Here, because destroying the `unique_ptr` needs the complete `PictureIndex`, which the header
// only declares.
Pictures::~Pictures() = default;

Picture Pictures::get(std::string_view path) {
    Picture picture = find(path);
    if (!picture) reportFault("missing picture " + std::string(path));
    return picture;
}

Picture Pictures::find(std::string_view path) {
    const PictureEntry* entry = index_->find(path);
    if (!entry) return {};
    // A page not asked for before gets a null entry here; through the reference, the next line
    // fills it in.
    std::shared_ptr<const Texture>& page = pages_[entry->page];
    if (!page) page = std::make_shared<Texture>(folder_ / entry->page);
    const Vec2 corner(entry->x, entry->y);
    return {page,
            Rect::between(corner, corner + Vec2(entry->pixelWidth, entry->pixelHeight)),
            {entry->width, entry->height},
            {entry->borderLeft, entry->borderBottom, entry->borderRight, entry->borderTop}};
}

} // namespace grelo
