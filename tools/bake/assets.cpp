/*
 * Collects pictures, animations and sounds from their source folders into one `Assets`, dropping
 * things whose names clash with an earlier one. Each kind has its own `Names`, so a picture and a
 * sound may share a path. Pictures are read first, because animations look their pictures up in
 * the finished list. Failures go to the report, and reading goes on with the next line or thing.
 */
#include "bake/assets.h"

#include "bake/manifest.h"
#include "bake/source.h"

namespace grelo::bake {

namespace {

/// Gives each name to the first line that asks for it.
class Names {
public:
    explicit Names(Report& report) : report_(report) {}

    // Checks the whole set before storing any of it, so a refused claim leaves no name taken.
    // Empty names are not stored, so several animations can lack a built-in path without clashing.
    bool claim(const std::set<std::string>& names, const std::string& place, std::size_t index) {
        return report_.attempt(place, [&] {
            for (const std::string& name : names) {
                const auto owner = owners_.find(name);
                if (owner != owners_.end()) throw Error("'{}' is already made at {}", name, owner->second.place);
            }
            for (const std::string& name : names) {
                if (!name.empty()) owners_[name] = {place, index};
            }
        });
    }

    std::optional<std::size_t> find(const std::string& name) const {
        const auto owner = owners_.find(name);
        return owner == owners_.end() ? std::nullopt : std::optional(owner->second.index);
    }

private:
    struct Owner {
        std::string place;
        std::size_t index = 0;
    };

    Report& report_;
    std::map<std::string, Owner> owners_;
};

} // namespace

Assets Assets::read(const fs::path& folder, Report& report) {
    Assets assets;
    ArtFolder art(folder / "art");

    Names pictureNames(report);
    for (const fs::path& file : filesBelow(folder / "pictures", ".pictures")) {
        Manifest manifest(file, art);
        for (const Line& line : readSource(file, report)) report.attempt(line.place, [&] { manifest.read(line); });
        for (Picture& picture : manifest.pictures) {
            const Target& target = picture.target;
            const std::set names{target.path, target.builtInPath(), std::string(PictureIndex::bareName(target.path))};
            // The index is the position this picture is about to take, so the claim must come
            // before the push.
            if (pictureNames.claim(names, target.place, assets.pictures.size()))
                assets.pictures.push_back(std::move(picture));
        }
    }

    // Returns pointers into `assets.pictures`, which no longer grows by now, so they stay valid
    // while animations are read.
    const PictureFinder findPicture = [&](const std::string& name) {
        const auto index = pictureNames.find(name);
        return index ? &assets.pictures[*index] : nullptr;
    };
    Names animationNames(report);
    for (const fs::path& file : filesBelow(folder / "animations", ".anim")) {
        for (Animation& animation : readAnimations(file, art, findPicture, report)) {
            if (animationNames.claim({animation.target.path, animation.builtInPath()}, animation.target.place, 0)) {
                assets.animations.push_back(std::move(animation));
            }
        }
    }

    Names soundNames(report);
    for (const fs::path& file : filesBelow(folder / "sounds", ".notes")) {
        for (Sound& sound : readSounds(file, report)) {
            if (soundNames.claim({sound.path}, sound.place, 0)) assets.sounds.push_back(std::move(sound));
        }
    }
    return assets;
}

} // namespace grelo::bake
