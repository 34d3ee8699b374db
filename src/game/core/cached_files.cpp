#include "game/core/cached_files.h"

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"

namespace grelo {
namespace {

template <class Decode>
auto loadCached(const std::filesystem::path& file, Decode decode) -> decltype(decode("")) {
    const std::optional<std::string> bytes = tryReadFile(file);
    if (!bytes) return {};
    auto loaded = decode(*bytes);
    if (!loaded && isSafeRelativePath(file.lexically_relative(folders().data()).string())) {
        log::warn("{} is damaged", file.string());
        std::error_code ignored;
        remove(file, ignored);
    }
    return loaded;
}

} // namespace

Picture loadCachedPicture(const std::filesystem::path& file, float density) {
    return loadCached(file, [density](std::string_view bytes) { return Picture::fromPng(bytes, density); });
}

AnimationRef loadCachedAnimation(const std::filesystem::path& file) {
    return loadCached(file, AnimationTemplate::fromBundle);
}

} // namespace grelo
