#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/anim/animations.h"
#include "engine/gfx/picture.h"
#include "game/core/singleton.h"
#include "game/farm/cells/shared_pages.h"

namespace grelo {

/// Finds the pictures and animations of crops, decorations and houses, and reads each downloaded file once.
/// They come from the download cache, except for houses, and for crops while the tutorial runs. A missing file gives
/// nothing.
class FarmArt {
public:
    enum class Kind { Crop, Object, House };

    AnimationRef animation(Kind kind, const std::string& name);
    Picture picture(Kind kind, const std::string& name);

    /// Reads those that have not been read yet, a few in each frame, so that building a full farm holds no frame up.
    Task preload(Kind kind, std::set<std::string> names, bool animated);

    /// Forgets the files read so far, so that newer downloads are seen.
    void clear();
    /// Lets go of the decorations of the series 17 and 18 that are not among `inUse`; everything else is kept for
    /// the next farm.
    void trim(const std::set<std::string>& inUse);
    /// Whether a still picture of that name has been read.
    bool holds(const std::string& name) const { return pictures_.contains(name); }

private:
    AnimationRef onSharedPages(const AnimationTemplate& downloaded);

    std::map<std::string, Picture> pictures_;
    SharedPages pages_;
};

inline FarmArt& farmArt() {
    return Singleton<FarmArt>::Instance();
}

} // namespace grelo
