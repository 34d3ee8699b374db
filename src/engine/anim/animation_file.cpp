// The .vordex file: a signature, then the fields of AnimationData in order. Numbers are little-endian, and a text or
// list is its 32-bit length followed by its elements.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/anim/animation_data.h"

namespace grelo::anim {

namespace {

// Numbers are copied between memory and file byte for byte, so the machine's order has to be the
// file's.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view kSignature = "GRELOAN1";
// Limits on what decode accepts: lists of 16384 elements, clips of 1048576 frames, parts 32 levels
// below their root. encode does not check them.
constexpr std::uint32_t kMaxListLength = 1 << 14;
constexpr std::int32_t kMaxFrames = 1 << 20;
constexpr int kMaxDepth = 32;
constexpr float kMaxMagnitude = 1e7f;
constexpr float kMinDensity = 0.01f;

// Lets one `fields` overload take a record as const when writing and as mutable when reading.
template <class T, class Record>
concept Is = std::same_as<std::remove_const_t<T>, Record>;

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

// Each `fields` names a record's members once for both directions. Their order is the file format:
// to move, add or drop one makes existing files unreadable.
void fields(auto& io, Is<Key> auto& k) {
    io(k.frame, k.value, k.ease);
}
void fields(auto& io, Is<Curve> auto& c) {
    io(c.part, c.channel, c.delay, c.period, c.keys);
}
void fields(auto& io, Is<Clip> auto& c) {
    io(c.name, c.frameCount, c.curves);
}
// The array's size is fixed, so no length precedes it. A new Channel would therefore change the
// format as well.
void fields(auto& io, Is<Pose> auto& p) {
    for (auto& value : p.values) io(value);
}
void fields(auto& io, Is<Part> auto& p) {
    io(p.name, p.parent, p.rest, p.z, p.width, p.height, p.pivotX, p.pivotY, p.additive, p.hidden);
}
void fields(auto& io, Is<Material> auto& m) {
    io(m.name, m.picture, m.png, m.density);
}
void fields(auto& io, Is<AnimationData> auto& a) {
    io(a.name, a.materials, a.parts, a.clips);
}

class Writer {
public:
    std::string bytes{kSignature};

    void operator()(const auto&... values) { (write(values), ...); }

private:
    template <class T>
    void write(const T& value) {
        // Fields are written without the struct's padding: a Key takes 4 + 4 + 1 = 9 bytes.
        if constexpr (Scalar<T>) {
            bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
        } else {
            fields(*this, value);
        }
    }
    void write(const std::string& text) {
        write(static_cast<std::uint32_t>(text.size()));
        bytes += text;
    }
    template <class T>
    void write(const std::vector<T>& list) {
        write(static_cast<std::uint32_t>(list.size()));
        for (const T& element : list) write(element);
    }
};

// Failure is remembered in `sound_`. After the first one, take gives nothing, scalars come out as
// zero and lists stop growing, so the walk over the fields runs out quickly and the result need be
// asked for only once, at the end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    void operator()(auto&... values) { (read(values), ...); }
    // Bytes left over after the last field count as a failure too.
    bool readEverything() const { return sound_ && rest_.empty(); }

private:
    std::string_view take(std::size_t count) {
        // The count is compared before anything is cut or copied, so a huge false text length
        // costs no memory.
        sound_ = sound_ && count <= rest_.size();
        if (!sound_) return {};
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    template <class T>
    T scalar() {
        T value{};
        if (const std::string_view raw = take(sizeof value); sound_) std::memcpy(&value, raw.data(), raw.size());
        return value;
    }
    template <class T>
    void read(T& value) {
        if constexpr (Scalar<T>) {
            value = scalar<T>();
        } else {
            fields(*this, value);
        }
    }
    // Read as a number first, because a byte other than 0 or 1 must not be copied into a bool.
    void read(bool& flag) { flag = scalar<std::uint8_t>() != 0; }
    void read(float& number) {
        number = scalar<float>();
        sound_ = sound_ && std::abs(number) <= kMaxMagnitude; // Also refuses NaN.
    }
    void read(std::string& text) { text = take(scalar<std::uint32_t>()); }
    template <class T>
    void read(std::vector<T>& list) {
        // The list grows element by element instead of being sized from this number, so a false
        // length ends at the first element the bytes cannot fill.
        const auto length = scalar<std::uint32_t>();
        sound_ = sound_ && length <= kMaxListLength;
        while (sound_ && list.size() < length) read(list.emplace_back());
    }

    std::string_view rest_;
    bool sound_ = true;
};

bool isSlot(const AnimationData& data, float value) {
    return value >= kNone && value < static_cast<float>(data.materials.size());
}

bool isSound(const AnimationData& data, const Curve& curve) {
    const auto soundKey = [&](const Key& key) {
        return key.ease < Ease::Count && (curve.channel != Channel::Material || isSlot(data, key.value));
    };
    // valueAt relies on these: it looks at the first key without asking whether there is one,
    // searches the keys by halving, and divides by the period when that is above zero.
    return curve.part >= 0 && curve.part < std::ssize(data.parts) && curve.channel < Channel::Count &&
           (curve.period == 0 || curve.period >= 1) && !curve.keys.empty() &&
           std::ranges::is_sorted(curve.keys, {}, &Key::frame) && std::ranges::all_of(curve.keys, soundKey);
}

bool isSound(const AnimationData& data, const Clip& clip) {
    // The player wraps its time with fmod by this length, so it must not be zero.
    return clip.frameCount > 0 && clip.frameCount <= kMaxFrames &&
           std::ranges::all_of(clip.curves, [&](const Curve& curve) { return isSound(data, curve); });
}

// `depths` holds only the parts already seen, so a part that names itself or a later one as its
// parent is refused, and no cycle can arise. Parents -1, 0, 1 give the depths 0, 1, 2. evaluate
// and the player's buildParts count on this order.
bool partsFormATree(const AnimationData& data) {
    std::vector<int> depths;
    for (const Part& part : data.parts) {
        if (part.parent < kNone || part.parent >= std::ssize(depths)) return false;
        depths.push_back(part.parent == kNone ? 0 : depths[part.parent] + 1);
        if (depths.back() > kMaxDepth) return false;
    }
    return true;
}

bool isSound(const AnimationData& data) {
    using std::ranges::all_of;
    return partsFormATree(data) && !data.clips.empty() &&
           all_of(data.materials, [](const Material& material) { return material.density >= kMinDensity; }) &&
           all_of(data.parts, [&](const Part& part) { return isSlot(data, part.rest[Channel::Material]); }) &&
           all_of(data.clips, [&](const Clip& clip) { return isSound(data, clip); });
}

} // namespace

std::string encode(const AnimationData& data) {
    Writer writer;
    writer(data);
    // A member of a local variable is not moved by a plain return; without the move all the bytes
    // would be copied.
    return std::move(writer.bytes);
}

std::optional<AnimationData> decode(std::string_view bytes) {
    if (!bytes.starts_with(kSignature)) return std::nullopt;
    Reader reader(bytes.substr(kSignature.size()));
    AnimationData data;
    reader(data);
    // Indices and enum values are still unchecked after reading. isSound looks at them only once
    // the bytes have proved complete.
    if (!reader.readEverything() || !isSound(data)) return std::nullopt;
    return data;
}

} // namespace grelo::anim
