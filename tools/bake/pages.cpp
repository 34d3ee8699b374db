/*
 * Packs the built-in pictures onto shared pages and writes an index of where each one lies. Large
 * pictures get a page of their own; the others are grouped and laid out on shelves, tallest first.
 * Placing needs only the pictures' sizes: the pixels are fetched and composed when an output's
 * function is called. Those functions point to the pictures and the cache, so both must outlive
 * the outputs. Each page also gets a companion file with its smaller levels.
 */
#include "bake/pages.h"

#include <cstring>
#include <map>

#include "engine/gfx/levels.h"

namespace grelo::bake {

namespace {

/// Small enough to decode within a frame, since one picture loads its whole page.
constexpr int kPageSide = 1024;
/// Pictures grouped because they show together are drawn together anyway, so their pages may be larger and fewer.
constexpr int kGroupPageWidth = 2048;
/// Edge pixels repeated round each picture, so that filtering never reaches a neighbour.
constexpr int kBleed = 4;

struct Placement {
    const Picture* picture;
    // The corner of the picture itself, inside its bleed.
    int x, y;
};

/// Pictures on shelves, tallest first. A picture takes the first shelf with room left, so that the short ones fill
/// what the tall ones left over.
struct Page {
    struct Shelf {
        // `end` is where the next picture goes. The height is set by the first picture and stays,
        // which suits pictures that come tallest first.
        int top = 0, height = 0, end = 0;
    };

    int side = kPageSide;
    std::vector<Placement> placements;
    std::vector<Shelf> shelves;
    int width = 0, height = 0;

    // Returns false and changes nothing when there is no room. A first picture of 100 by 60 takes
    // 108 by 68 with its bleed and lies at 4, 4; one of 50 by 40 then lies beside it at 112, 4.
    bool add(const Picture& picture) {
        const int w = picture.pixelWidth() + 2 * kBleed;
        const int h = picture.pixelHeight() + 2 * kBleed;
        auto shelf = std::ranges::find_if(shelves, [&](const Shelf& s) { return h <= s.height && s.end + w <= side; });
        if (shelf == shelves.end()) {
            // `side` limits the width only; the height limit is `kPageSide` for grouped pages too.
            if (height + h > kPageSide || w > side) return false;
            shelf = shelves.insert(shelf, {height, h, 0});
        }
        placements.push_back({&picture, shelf->end + kBleed, shelf->top + kBleed});
        shelf->end += w;
        width = std::max(width, shelf->end);
        height = std::max(height, shelf->top + h);
        return true;
    }
};

int pageWidthFor(const Picture& picture) {
    return picture.target.pageGroup.empty() ? kPageSide : kGroupPageWidth;
}

bool needsOwnPage(const Picture& picture) {
    const int w = picture.pixelWidth(), h = picture.pixelHeight(), side = pageWidthFor(picture);
    // Besides pictures that do not fit, those larger than a quarter of the page stand alone. On a
    // page of 1024 that is 262,144 pixels: 512 by 512 is still shared, 600 by 500 is not.
    return w + 2 * kBleed > side || h + 2 * kBleed > kPageSide || w * h > side * kPageSide / 4;
}

std::vector<Page> layOut(std::vector<const Picture*> pictures) {
    // A stable sort keeps pictures of equal height in their given order, so the same input gives
    // the same pages.
    std::ranges::stable_sort(pictures, std::greater(), &Picture::pixelHeight);
    std::vector<Page> pages;
    for (const Picture* picture : pictures) {
        // `add` places the picture as it tests, and `none_of` stops at the first page that takes
        // it.
        if (std::ranges::none_of(pages, [&](Page& page) { return page.add(*picture); })) {
            pages.push_back({.side = pageWidthFor(*picture)});
            // Cannot fail, because `needsOwnPage` has already taken out whatever is too large for
            // an empty page.
            pages.back().add(*picture);
        }
    }
    return pages;
}

std::string compose(const Page& page, const Cache& cache) {
    Bitmap sheet(page.width, page.height);
    for (const auto& [picture, left, top] : page.placements) {
        const Bitmap art = Bitmap::fromPng(cache.png(*picture));
        for (int y = -kBleed; y < art.height + kBleed; ++y) {
            for (int x = -kBleed; x < art.width + kBleed; ++x) {
                // Outside the picture the clamped position repeats the nearest edge pixel: columns
                // -4 to -1 all copy column 0.
                sheet.at(left + x, top + y) = art.at(std::clamp(x, 0, art.width - 1), std::clamp(y, 0, art.height - 1));
            }
        }
    }
    return sheet.toPng();
}

// Covers each picture's hash and place, so a page that only moves a picture also counts as
// changed, and nothing has to be drawn to find out.
Hash hashOfPage(const Page& page) {
    std::string all;
    for (const auto& [picture, x, y] : page.placements) all += fmt::format("{} {} {}\n", picture->hash(), x, y);
    return hashOf(all);
}

PictureEntry entryOf(const Placement& placement, const std::string& page) {
    const Picture& p = *placement.picture;
    const auto units = [](double value) { return static_cast<float>(value); };
    return {p.target.builtInPath(),
            page,
            placement.x,
            placement.y,
            p.pixelWidth(),
            p.pixelHeight(),
            units(p.width),
            units(p.height),
            units(p.borders[0]),
            units(p.borders[1]),
            units(p.borders[2]),
            units(p.borders[3])};
}

/// The page's smaller levels, for a page drawn reduced.
std::string levelsOf(const std::string& png) {
    const Bitmap page = Bitmap::fromPng(png);
    Texels texels{page.width, page.height, std::vector<std::uint8_t>(page.pixels.size() * sizeof(Pixel))};
    std::memcpy(texels.bytes.data(), page.pixels.data(), texels.bytes.size());
    // Reducing colours that are not premultiplied would let the hidden colour of transparent
    // pixels tint the edges.
    premultiplyTexels(texels.bytes);
    const Texels stack = stackedLevels(texels);
    Bitmap levels(stack.width, stack.height);
    std::memcpy(levels.pixels.data(), stack.bytes.data(), stack.bytes.size());
    return levels.toPng();
}

/// The levels beside each page.
void addLevels(std::vector<Output>& outputs, const Cache& cache) {
    // Counted beforehand, because the loop appends to the same list.
    const std::size_t pages = outputs.size();
    for (std::size_t i = 0; i < pages; ++i) {
        const Hash hash = hashOf(fmt::format("{} levels", outputs[i].hash));
        outputs.push_back(
            {levelsFileOf(outputs[i].path), hash, outputs[i].place,
             [page = outputs[i].make, hash, &cache] { return cache.get(hash, [&] { return levelsOf(page()); }); }});
    }
}

} // namespace

std::vector<Output> packPages(const std::vector<Picture>& pictures, const Cache& cache) {
    std::vector<Output> outputs;
    PictureIndex index;
    std::map<std::string, std::vector<const Picture*>> groups;
    for (const Picture& picture : pictures) {
        const std::string path = picture.target.builtInPath();
        // A picture without a built-in path gets neither a page nor an entry.
        if (path.empty()) continue;
        if (needsOwnPage(picture)) {
            outputs.push_back(
                {"pages/" + path + ".png", picture.hash(), picture.target.place, [&] { return cache.png(picture); }});
            // Alone on its page, the picture has no bleed and starts at the corner.
            index.add(entryOf({&picture, 0, 0}, outputs.back().path));
        } else {
            std::string group = picture.target.pageGroup;
            // Without a group, pictures share pages with others from the same source file.
            // Tutorial copies are kept on pages of their own, such as `ui-tutorial-0.png` beside
            // `ui-0.png`.
            if (group.empty()) group = fs::path(picture.target.source).stem().string();
            groups[picture.target.tutorialCopy ? group + "-tutorial" : group].push_back(&picture);
        }
    }
    for (const auto& [group, members] : groups) {
        int number = 0;
        for (const Page& page : layOut(members)) {
            const std::string path = fmt::format("pages/{}-{}.png", group, number++);
            const Hash hash = hashOfPage(page);
            outputs.push_back({path, hash, path,
                               [page, hash, &cache] { return cache.get(hash, [&] { return compose(page, cache); }); }});
            for (const Placement& placement : page.placements) index.add(entryOf(placement, path));
        }
    }
    // Must come before the index is appended, or the index would be given levels as if it were a
    // page.
    addLevels(outputs, cache);
    outputs.push_back(Output::ofBytes(std::string(PictureIndex::kFileName), index.serialize()));
    return outputs;
}

} // namespace grelo::bake
