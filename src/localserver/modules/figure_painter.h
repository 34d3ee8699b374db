#pragma once

#include <cstdint>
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
    static constexpr std::size_t kRemembered = 200;

    /// `room` is how many pictures are remembered, of all players together.
    explicit FigurePainter(std::size_t room = kRemembered) : painted_(room) {}

    /// A PNG file; recent ones are remembered, as pictures of `shown`, the player or outfit they show. A part without
    /// a picture stays blank, as it does in the client. Safe from several threads, since pictures are painted outside
    /// the world's lock: each look is painted once at a time, and different looks side by side, so that no painter
    /// waits but for the look it was asked for.
    std::string paint(const std::filesystem::path& content, const wear::Look& look, Framing framing,
                      const std::string& shown);
    /// The picture of a look already painted, without painting it; asking for it keeps it remembered.
    std::optional<std::string> painted(const wear::Look& look, Framing framing);

private:
    /// When full, whoever is shown in most pictures forgets the one asked for least lately, the newcomer's own
    /// first among equals: one player's new looks then push out only its own, however many it asks for.
    class Remembered {
    public:
        explicit Remembered(std::size_t room) : room_(room) {}
        const std::string* find(const std::string& key);
        void add(const std::string& key, const std::string& shown, std::string picture);

    private:
        struct Picture {
            std::string shown;
            std::string png;
            /// When it was last asked for, by `clock_`.
            std::uint64_t asked = 0;
            /// Among the keys of those it shows.
            std::list<std::string>::iterator place;
        };
        void forgetOne(const std::string& newcomer);

        std::size_t room_;
        std::uint64_t clock_ = 0;
        std::unordered_map<std::string, Picture> pictures_;
        /// Of each one shown, its pictures' keys, the most lately asked for first.
        std::unordered_map<std::string, std::list<std::string>> byShown_;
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
