#pragma once

#include <filesystem>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/anim/animation_data.h"
#include "game/avatar/rules/wear_rules.h"

namespace grelo::server {

enum class Framing { WholeFigure, Portrait };

/// Composes pictures of dressed figures on a clear ground. It takes the order and the places of the parts from the
/// client's avatar animation, so a picture matches the live avatar at rest.
class FigurePainter {
public:
    /// A PNG file; recent ones are remembered. A part without a picture stays blank, as it does in the client. Safe
    /// from several threads, since pictures are painted outside the world's lock: each look is painted once at a
    /// time, and different looks side by side, so that no painter waits but for the look it was asked for.
    std::string paint(const std::filesystem::path& content, const wear::Look& look, Framing framing);
    /// The picture of a look already painted, without painting it; asking for it keeps it remembered.
    std::optional<std::string> painted(const wear::Look& look, Framing framing);

private:
    /// The pictures asked for least lately are forgotten first, so that a crowd of new looks does not push out those
    /// that are asked for all the time.
    class Remembered {
    public:
        const std::string* find(const std::string& key);
        void add(const std::string& key, std::string picture);

    private:
        /// The most lately asked for first.
        std::list<std::pair<std::string, std::string>> used_;
        std::unordered_map<std::string, decltype(used_)::iterator> byKey_;
    };

    std::string compose(const std::filesystem::path& content, const wear::Look& look, Framing framing);
    std::shared_ptr<const anim::AnimationData> figure(const std::filesystem::path& content);

    /// Held only to look up or note a picture, never while one is painted.
    std::mutex mutex_;
    std::shared_ptr<const anim::AnimationData> figure_;
    Remembered painted_;
    /// The looks being painted, for those who ask for the same one meanwhile.
    std::map<std::string, std::shared_future<std::string>> painting_;
};

} // namespace grelo::server
