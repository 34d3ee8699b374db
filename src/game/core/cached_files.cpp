/*
 * Loads pictures and animations from files, either at once or in a coroutine. Decoded pictures are
 * offered to RecentPictures, which loadCachedPicture and findCachedPicture ask first;
 * loadCachedPictureLater adds to it without asking. Animations are not kept here and are decoded
 * anew. A file that can be read but not decoded goes to forgetDamaged, whereas one that cannot be
 * read just gives an empty result.
 */
#include "game/core/cached_files.h"

#include <algorithm>
#include <map>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/gfx/decode_later.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

// Deletes only below the data folder: a file whose path leads out of it is left alone. A failed
// removal is ignored.
void forgetDamaged(const std::filesystem::path& file) {
    if (!isSafeRelativePath(file.lexically_relative(folders().data()).string())) return;
    log::warn("{} is damaged", file.string());
    std::error_code ignored;
    remove(file, ignored);
}

template <class Decode>
auto loadCached(const std::filesystem::path& file, Decode decode) -> decltype(decode("")) {
    const std::optional<std::string> bytes = tryReadFile(file);
    if (!bytes) return {};
    auto loaded = decode(*bytes);
    if (!loaded) forgetDamaged(file);
    return loaded;
}

/// The loose pictures shown lately. Lists show the same few again and again (a warehouse's pages, a re-sorted list),
/// and decoding them anew each time took most of the frame that opened one. A file replaced since is read again.
class RecentPictures final : public Service {
public:
    Picture find(const std::filesystem::path& file, float density) {
        const auto found = kept_.find(file);
        if (found == kept_.end()) return {};
        Kept& kept = found->second;
        // There is one entry per file, whatever the density. A deleted file has no stamp, which
        // never equals the kept one, so its entry goes too.
        if (kept.density != density || kept.stamp != stampOf(file)) {
            forget(found);
            return {};
        }
        kept.lastUse = ++uses_;
        return kept.picture;
    }

    void keep(const std::filesystem::path& file, float density, const Picture& picture) {
        const auto stamp = stampOf(file);
        if (!stamp) return;
        // Size times density gives pixels, at 4 bytes apiece: 100 x 50 at density 2 is 200 x 100,
        // or 80,000 bytes.
        const Vec2 texels = picture.size() * density;
        const auto bytes = static_cast<std::size_t>(texels.x * texels.y * 4);
        // An eighth is 2,097,152 bytes: a picture of 512 x 1024 pixels just fits, and a larger one
        // would push out too many others.
        if (bytes > mostBytes / 8) return;
        // Taken out first, or its bytes would stay in the sum after the entry is overwritten.
        if (const auto old = kept_.find(file); old != kept_.end()) forget(old);
        kept_[file] = {picture, density, *stamp, bytes, ++uses_};
        bytes_ += bytes;
        // The new entry has the highest lastUse and fits by itself, so the older ones go first and
        // it stays.
        while (bytes_ > mostBytes) {
            forget(std::ranges::min_element(kept_, {}, [](const auto& entry) { return entry.second.lastUse; }));
        }
    }

private:
    /// Of pixels, besides their copies in the graphics driver.
    static constexpr std::size_t mostBytes = 16 << 20;

    using Stamp = std::pair<std::uintmax_t, std::filesystem::file_time_type>;
    struct Kept {
        Picture picture;
        float density = 1;
        Stamp stamp;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };
    using Entries = std::map<std::filesystem::path, Kept>;

    static std::optional<Stamp> stampOf(const std::filesystem::path& file) {
        // With error codes a missing file gives no stamp instead of an exception.
        std::error_code sizeError, timeError;
        const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
        const auto time = std::filesystem::last_write_time(file, timeError);
        if (sizeError || timeError) return std::nullopt;
        return Stamp{size, time};
    }

    void forget(Entries::iterator entry) {
        bytes_ -= entry->second.bytes;
        kept_.erase(entry);
    }

    Entries kept_;
    std::size_t bytes_ = 0;
    std::uint64_t uses_ = 0;
};

} // namespace

Picture loadCachedPicture(const std::filesystem::path& file, float density) {
    RecentPictures& recent = world().service<RecentPictures>();
    if (Picture known = recent.find(file, density)) return known;
    Picture picture = loadCached(file, [density](std::string_view bytes) { return Picture::fromPng(bytes, density); });
    if (picture) recent.keep(file, density, picture);
    return picture;
}

// The path is taken by value, since the coroutine may still need it after the caller's own is
// gone.
TaskOf<Picture> loadCachedPictureLater(std::filesystem::path file, float density) {
    const std::optional<Picture> picture = co_await decodeFileLater(file, density);
    if (!picture) co_return Picture();
    if (*picture) {
        world().service<RecentPictures>().keep(file, density, *picture);
    } else {
        forgetDamaged(file);
    }
    co_return *picture;
}

Picture findCachedPicture(const std::filesystem::path& file, float density) {
    return world().service<RecentPictures>().find(file, density);
}

AnimationRef loadCachedAnimation(const std::filesystem::path& file) {
    return loadCached(file, AnimationTemplate::fromBundle);
}

TaskOf<AnimationRef> loadCachedAnimationLater(std::filesystem::path file) {
    // Nothing when the file cannot be read; nothing inside when it is damaged.
    using Read = std::optional<std::optional<AnimationTemplate::Decoded>>;
    // Shared by the callback and this coroutine, so that the callback still has somewhere to write
    // if the coroutine is gone by then.
    auto arrived = std::make_shared<std::optional<Read>>();
    worker().post<Read>(
        [file]() -> Read {
            const std::optional<std::string> bytes = tryReadFile(file);
            if (!bytes) return std::nullopt;
            // The Fault is caught inside the job, and an empty inner optional carries the failure
            // back as damage.
            try {
                return Read(std::in_place, AnimationTemplate::decode(*bytes));
            } catch (const Fault&) {
                return Read(std::in_place);
            }
        },
        [arrived](Read read) { *arrived = std::move(read); });
    co_await until([arrived] { return arrived->has_value(); });
    Read read = std::move(**arrived);
    if (!read) co_return nullptr;
    // Only reading and decoding are left to the worker; the template itself is made here, after
    // the wait.
    AnimationRef animation = *read ? AnimationTemplate::fromDecoded(std::move(**read)) : nullptr;
    if (!animation) forgetDamaged(file);
    co_return animation;
}

} // namespace grelo
