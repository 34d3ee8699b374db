#pragma once

#include <string>

#include "engine/scene/world.h"

namespace grelo::platform {

enum class ShareTarget { Twitter, Facebook, Line };

struct SharedPost {
    ShareTarget target = ShareTarget::Twitter;
    std::string text;
    std::string url;
    /// The path of a picture file, or empty.
    std::string picture;
};

/// Hands posts to the social networks' apps. The game does not learn what becomes of them.
class Sharing : public Service {
public:
    virtual bool isAvailable(ShareTarget target) const = 0;
    virtual void post(const SharedPost& post) = 0;
};

inline Sharing& sharing() {
    return world().service<Sharing>();
}

} // namespace grelo::platform
