/*
 * Returns the file stored under a hash, or runs `make` and stores its result; a throw from `make`
 * stores nothing.
 */
#include "bake/cache.h"

namespace grelo::bake {

std::string Cache::get(Hash hash, const std::function<std::string()>& make) const {
    if (has(hash)) return readFile(fileOf(hash));
    std::string bytes = make();
    writeFile(fileOf(hash), bytes);
    return bytes;
}

std::string Cache::png(const Picture& picture) const {
    return get(picture.hash(), [&] { return picture.draw().toPng(); });
}

} // namespace grelo::bake
