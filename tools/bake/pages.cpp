#include "bake/pages.h"

#include <map>

namespace grelo::bake {

namespace {

/// Small enough to decode within a frame, since one picture loads its whole page.
constexpr int kPageSide = 1024;
/// Edge pixels repeated round each picture, so that filtering never reaches a neighbour.
constexpr int kBleed = 4;

struct Placement {
    const Picture* picture;
    int x, y;
};

/// Pictures on shelves, tallest first.
struct Page {
    std::vector<Placement> placements;
    int width = 0, height = 0;
    int shelfTop = 0, shelfEnd = 0;

    bool add(const Picture& picture) {
        const int w = picture.pixelWidth() + 2 * kBleed;
        const int h = picture.pixelHeight() + 2 * kBleed;
        const bool newShelf = shelfEnd + w > kPageSide;
        const int x = newShelf ? 0 : shelfEnd;
        const int y = newShelf ? height : shelfTop;
        if (y + h > kPageSide) return false;
        placements.push_back({&picture, x + kBleed, y + kBleed});
        shelfTop = y;
        shelfEnd = x + w;
        width = std::max(width, shelfEnd);
        height = std::max(height, y + h);
        return true;
    }
};

bool needsOwnPage(const Picture& picture) {
    const int w = picture.pixelWidth(), h = picture.pixelHeight();
    return std::max(w, h) + 2 * kBleed > kPageSide || w * h > kPageSide * kPageSide / 4;
}

std::vector<Page> layOut(std::vector<const Picture*> pictures) {
    std::ranges::stable_sort(pictures, std::greater(), &Picture::pixelHeight);
    std::vector<Page> pages;
    for (const Picture* picture : pictures) {
        if (std::ranges::none_of(pages, [&](Page& page) { return page.add(*picture); }))
            pages.emplace_back().add(*picture);
    }
    return pages;
}

std::string compose(const Page& page, const Cache& cache) {
    Bitmap sheet(page.width, page.height);
    for (const auto& [picture, left, top] : page.placements) {
        const Bitmap art = Bitmap::fromPng(cache.png(*picture));
        for (int y = -kBleed; y < art.height + kBleed; ++y) {
            for (int x = -kBleed; x < art.width + kBleed; ++x) {
                sheet.at(left + x, top + y) = art.at(std::clamp(x, 0, art.width - 1), std::clamp(y, 0, art.height - 1));
            }
        }
    }
    return sheet.toPng();
}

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

} // namespace

std::vector<Output> packPages(const std::vector<Picture>& pictures, const Cache& cache) {
    std::vector<Output> outputs;
    PictureIndex index;
    std::map<std::string, std::vector<const Picture*>> groups;
    for (const Picture& picture : pictures) {
        const std::string path = picture.target.builtInPath();
        if (path.empty()) continue;
        if (needsOwnPage(picture)) {
            outputs.push_back(
                {"pages/" + path + ".png", picture.hash(), picture.target.place, [&] { return cache.png(picture); }});
            index.add(entryOf({&picture, 0, 0}, outputs.back().path));
        } else {
            std::string group = picture.target.pageGroup;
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
    outputs.push_back(Output::ofBytes(std::string(PictureIndex::kFileName), index.serialize()));
    return outputs;
}

} // namespace grelo::bake
