/*
 * Turns the asset sources into the content folder, skipping everything when a stamp of the sources
 * matches the last run without errors. Otherwise the sources are read, their pictures are drawn
 * into the cache in parallel, and lists of outputs go to the content folder and the packages.
 * Picture, animation and sound outputs carry a hash and a function instead of bytes. These
 * functions refer to the assets and the cache, so both must outlive the writing, and the assets
 * must not change after drawing.
 */
#include "bake/bake.h"

#include "bake/assets.h"
#include "bake/cache.h"
#include "bake/font_coverage.h"
#include "bake/packages.h"
#include "bake/pages.h"

namespace grelo::bake {

namespace {

constexpr const char* kStamp = ".sources";
constexpr const char* kCopiedFolders[] = {"master", "server"};

/// Changes whenever a source is touched, which lets a run with nothing to do end before reading any.
std::string stampOf(const Workshop& workshop) {
    // Covers the program version and the fonts as well as the files. File contents are not read:
    // path, size and modification time stand for them.
    std::string all = std::to_string(workshop.version) + fontStamp();
    for (const fs::path& file : filesBelow(workshop.assets)) {
        all += fmt::format("{} {} {}\n", file.string(), fs::file_size(file),
                           fs::last_write_time(file).time_since_epoch().count());
    }
    return std::to_string(hashOf(all));
}

/// Draws whatever the cache lacks, all at once, and drops what cannot be drawn.
void drawPictures(Assets& assets, const Cache& cache, Report& report) {
    // Keyed by hash so that equal pictures are drawn once and no two jobs make the same cache
    // file. The pointers lead into `assets`, so nothing may be erased until drawing ends.
    std::map<Hash, const Picture*> distinct;
    for (const Picture& picture : assets.pictures) distinct.emplace(picture.hash(), &picture);
    for (const Animation& animation : assets.animations) {
        for (const Picture& picture : animation.pictures) distinct.emplace(picture.hash(), &picture);
    }
    std::vector<const Picture*> missing;
    for (const auto& [hash, picture] : distinct) {
        if (!cache.has(hash)) missing.push_back(picture);
    }
    // Largest first, so that a big picture does not start last and keep one worker busy after the
    // rest are done.
    std::ranges::sort(missing, std::greater(), [](const Picture* p) { return p->pixelWidth() * p->pixelHeight(); });
    parallelFor(missing.size(),
                [&](std::size_t i) { report.attempt(missing[i]->target.place, [&] { cache.png(*missing[i]); }); });

    // After drawing, absence from the cache is the sign of failure. One failed picture removes its
    // whole animation.
    const auto failed = [&](const Picture& picture) { return !cache.has(picture.hash()); };
    std::erase_if(assets.pictures, failed);
    std::erase_if(assets.animations,
                  [&](const Animation& animation) { return std::ranges::any_of(animation.pictures, failed); });
}

Output pictureFile(const std::string& path, const Picture& picture, const Cache& cache) {
    return {path + ".png", picture.hash(), picture.target.place, [&] { return cache.png(picture); }};
}

Output animationFile(const std::string& path, const Animation& animation, const Cache& cache) {
    // Uses the picture hashes instead of the PNGs, so a changed picture changes this hash without
    // being fetched.
    std::string all = anim::encode(animation.data);
    for (const Picture& picture : animation.pictures) all += std::to_string(picture.hash());
    return {path + std::string(anim::kFileExtension), hashOf(all), animation.target.place, [&] {
                anim::AnimationData data = animation.data;
                for (std::size_t i = 0; i < data.materials.size(); ++i) {
                    // Only a material that names no picture gets its PNG embedded; `pictures` runs
                    // parallel to `materials`.
                    if (data.materials[i].picture.empty()) data.materials[i].png = cache.png(animation.pictures[i]);
                }
                return anim::encode(data);
            }};
}

std::vector<Output> looseFiles(const Assets& assets, const Cache& cache) {
    std::vector<Output> outputs;
    for (const Sound& sound : assets.sounds) {
        outputs.push_back({sound.path + ".wav", sound.hash, sound.place,
                           [&] { return cache.get(sound.hash, [&] { return sound.toWav(); }); }});
    }
    for (const Picture& picture : assets.pictures) {
        if (picture.target.isServed())
            outputs.push_back(pictureFile("server/" + picture.target.loosePath(), picture, cache));
    }
    for (const Animation& animation : assets.animations) {
        if (const std::string path = animation.builtInPath(); !path.empty())
            outputs.push_back(animationFile(path, animation, cache));
    }
    return outputs;
}

std::vector<Output> copiedFiles(const fs::path& assets) {
    std::vector<Output> outputs;
    for (const char* folder : kCopiedFolders) {
        for (const fs::path& file : filesBelow(assets / folder)) {
            // The relative path keeps the folder name, so `x` in the `server` folder becomes
            // `server/x`.
            outputs.push_back(Output::ofBytes(file.lexically_relative(assets).string(), readFile(file)));
        }
    }
    return outputs;
}

std::vector<Download> downloads(const Assets& assets, const Cache& cache) {
    std::vector<Download> files;
    for (const Picture& picture : assets.pictures) {
        const Target& target = picture.target;
        if (target.isDownload()) files.push_back({pictureFile(target.loosePath(), picture, cache), target.package});
    }
    for (const Animation& animation : assets.animations) {
        const Target& target = animation.target;
        if (target.isDownload()) files.push_back({animationFile(target.loosePath(), animation, cache), target.package});
    }
    return files;
}

} // namespace

std::size_t bakeContent(const Workshop& workshop, Report& report) {
    const fs::path stampFile = workshop.content / kStamp;
    const std::string stamp = stampOf(workshop);
    if (fs::exists(stampFile) && readFile(stampFile) == stamp) return 0;
    // Removed before any work, so a run that breaks off cannot leave a stamp that calls the folder
    // up to date.
    fs::remove(stampFile);

    const Cache cache(workshop.cache, workshop.version);
    Assets assets = Assets::read(workshop.assets, report);
    drawPictures(assets, cache, report);

    ContentFolder content(workshop.content, workshop.version, report);
    content.write(looseFiles(assets, cache));
    content.write(packPages(assets.pictures, cache));
    content.write(copiedFiles(workshop.assets));
    report.attempt(kFontCoverageFile, [&] { content.write({fontCoverage()}); });
    writePackages(downloads(assets, cache), content);
    const std::size_t written = content.finish();
    // With errors no stamp is written, so the next run tries again, reusing what the cache holds.
    if (report.errors().empty()) writeFile(stampFile, stamp);
    return written;
}

} // namespace grelo::bake
