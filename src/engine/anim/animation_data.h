#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A baked animation as plain data. The bake writes it and the player reads it, so it depends on nothing else.
namespace grelo::anim {

inline constexpr float kFramesPerSecond = 30.0f;
inline constexpr std::string_view kFileExtension = ".vordex";
inline constexpr std::int32_t kNone = -1;

enum class Ease : std::uint8_t { Linear, In, Out, Smooth, Back, Step, Count };

/// Curves add to X, Y and Rotation, replace Material, and multiply the others.
enum class Channel : std::uint8_t { X, Y, Rotation, ScaleX, ScaleY, Red, Green, Blue, Alpha, Material, Count };

/// The value of every channel of one part.
struct Pose {
    std::array<float, static_cast<std::size_t>(Channel::Count)> values{0, 0, 0, 1, 1, 1, 1, 1, 1, kNone};

    float& operator[](Channel channel) { return values[static_cast<std::size_t>(channel)]; }
    float operator[](Channel channel) const { return values[static_cast<std::size_t>(channel)]; }
    /// Slot of the material table, or kNone for a part that only groups others.
    int material() const { return static_cast<int>((*this)[Channel::Material]); }
};

struct Key {
    float frame = 0;
    float value = 0;
    /// How the value travels from the previous key to this one.
    Ease ease = Ease::Linear;
};

struct Curve {
    std::int32_t part = 0;
    Channel channel = Channel::X;
    float delay = 0;
    /// The keys repeat after this many frames; 0 plays them once.
    float period = 0;
    /// At least one, in frame order.
    std::vector<Key> keys;

    float valueAt(float frame) const;
};

struct Clip {
    std::string name;
    std::int32_t frameCount = 1;
    std::vector<Curve> curves;
};

struct Part {
    std::string name;
    /// An earlier part, or kNone.
    std::int32_t parent = kNone;
    Pose rest;
    float z = 0;
    /// Zero takes the size of the picture shown.
    float width = 0, height = 0;
    float pivotX = 0.5f, pivotY = 0.5f;
    bool additive = false;
    bool hidden = false;
};

struct Material {
    std::string name;
    /// A built-in picture; empty when the animation carries the picture in `png`.
    std::string picture;
    std::string png;
    float density = 1;
};

struct AnimationData {
    std::string name;
    std::vector<Material> materials;
    std::vector<Part> parts;
    /// At least one.
    std::vector<Clip> clips;

    /// Fills `poses` with one pose for each part. Colour and alpha include those of the part's ancestors.
    void evaluate(const Clip& clip, float frame, std::vector<Pose>& poses) const;
};

std::string encode(const AnimationData& data);

/// Empty unless `bytes` is a whole animation whose indices and numbers are all in range. Safe on any input.
std::optional<AnimationData> decode(std::string_view bytes);

} // namespace grelo::anim
