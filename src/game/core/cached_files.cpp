#include "game/core/cached_files.h"

#include "engine/base/log.h"
#include "engine/gfx/decode_later.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"

namespace grelo {
namespace {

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

} // namespace

Picture loadCachedPicture(const std::filesystem::path& file, float density) {
    return loadCached(file, [density](std::string_view bytes) { return Picture::fromPng(bytes, density); });
}

TaskOf<Picture> loadCachedPictureLater(std::filesystem::path file, float density) {
    const std::optional<Picture> picture = co_await decodeFileLater(file, density);
    if (!picture) co_return Picture();
    if (!*picture) forgetDamaged(file);
    co_return *picture;
}

AnimationRef loadCachedAnimation(const std::filesystem::path& file) {
    return loadCached(file, AnimationTemplate::fromBundle);
}

} // namespace grelo
