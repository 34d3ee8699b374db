#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/gfx/picture.h"
#include "engine/scene/world.h"

namespace grelo {

class PictureIndex;

/// The built-in pictures, by resource path or bare name. Asking for one reads no pixels: a page is decoded when it
/// is first drawn.
class Pictures final : public Service {
public:
    /// Reads the index of a baked content folder; a Fault when there is none.
    explicit Pictures(std::filesystem::path contentFolder);
    ~Pictures() override;

    /// Logs a fault and gives an empty picture when there is no such picture.
    Picture get(std::string_view path);
    /// Empty when there is no such picture.
    Picture find(std::string_view path);

private:
    std::filesystem::path folder_;
    std::unique_ptr<PictureIndex> index_;
    std::map<std::string, std::shared_ptr<const Texture>> pages_;
};

inline Pictures& pictures() {
    return world().service<Pictures>();
}

} // namespace grelo
