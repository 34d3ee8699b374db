#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/anim/animation_data.h"
#include "game/avatar/rules/wear_rules.h"

namespace grelo::server {

enum class Framing { WholeFigure, Portrait };

/// Composes pictures of dressed figures on a clear ground. It takes the order and the places of the parts from the
/// client's avatar animation, so a picture matches the live avatar at rest.
class FigurePainter {
public:
    /// A PNG file; recent ones are remembered. A part without a picture stays blank, as it does in the client. Safe
    /// from several threads, since pictures are painted outside the world's lock.
    std::string paint(const std::filesystem::path& content, const wear::Look& look, Framing framing);

private:
    std::string compose(const std::filesystem::path& content, const wear::Look& look, Framing framing);

    std::mutex mutex_;
    std::optional<anim::AnimationData> figure_;
    std::map<std::string, std::string> painted_;
};

} // namespace grelo::server
