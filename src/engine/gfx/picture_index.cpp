/*
 * Reads and writes the list of pictures as text, one entry a line, and looks entries up by name.
 * Parsing goes through `add`, which registers the names that `find` later searches. The map holds
 * positions rather than pointers, because the vector moves its entries as it grows.
 */
#include "engine/gfx/picture_index.h"

#include <iomanip>
#include <sstream>

namespace grelo {

namespace {

std::string_view fileName(std::string_view path) {
    // Without a slash `rfind` gives `npos`, and adding 1 wraps to 0: the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

} // namespace

std::optional<PictureIndex> PictureIndex::parse(std::string_view text) {
    PictureIndex index;
    std::istringstream in{std::string(text)};
    for (PictureEntry e; in >> std::quoted(e.path);) {
        in >> std::quoted(e.page) >> e.x >> e.y >> e.pixelWidth >> e.pixelHeight >> e.width >> e.height >>
            e.borderLeft >> e.borderBottom >> e.borderRight >> e.borderTop;
        if (!in || e.x < 0 || e.y < 0 || e.pixelWidth <= 0 || e.pixelHeight <= 0) return std::nullopt;
        index.add(e);
    }
    return index;
}

std::string PictureIndex::serialize() const {
    std::ostringstream out;
    for (const PictureEntry& e : entries_) {
        out << std::quoted(e.path) << ' ' << std::quoted(e.page);
        for (int pixels : {e.x, e.y, e.pixelWidth, e.pixelHeight}) out << ' ' << pixels;
        for (float units : {e.width, e.height, e.borderLeft, e.borderBottom, e.borderRight, e.borderTop}) {
            out << ' ' << units;
        }
        out << '\n';
    }
    return out.str();
}

std::string_view PictureIndex::bareName(std::string_view path) {
    const std::string_view name = fileName(path);
    const std::string_view folder = path.substr(0, path.size() - name.size());
    // "Image/GUI/Shop/parts_070" gives "parts_070", "Image/Map/tile" an empty name.
    return folder == "Image/" || folder.starts_with("Image/GUI/") ? name : std::string_view();
}

void PictureIndex::add(PictureEntry entry) {
    // The size before the push is the position the entry will get. `emplace` keeps what is there,
    // so of two entries with the same name the first added is found.
    positions_.emplace(entry.path, entries_.size());
    if (const std::string_view bare = bareName(entry.path); !bare.empty()) positions_.emplace(bare, entries_.size());
    entries_.push_back(std::move(entry));
}

const PictureEntry* PictureIndex::find(std::string_view name) const {
    const auto found = positions_.find(name.starts_with("Atlas/") ? fileName(name) : name);
    // The pointer is into the vector, so a later `add` may invalidate it.
    return found == positions_.end() ? nullptr : &entries_[found->second];
}

} // namespace grelo
