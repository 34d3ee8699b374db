#include "platform/gallery.h"

#include "engine/io/folders.h"

namespace grelo::platform {

std::filesystem::path Gallery::folder() const {
    return folders().pictures();
}

} // namespace grelo::platform
