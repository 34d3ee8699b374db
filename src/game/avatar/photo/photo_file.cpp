/*
 * Turns a picture by copying its pixels to swapped coordinates, and picks file names for pictures.
 * The turn suspends between groups of columns, while the naming runs straight through.
 */
#include "game/avatar/photo/photo_file.h"

#include <cstring>

#include <fmt/format.h>

#include "game/core/date_time.h"
#include "game/core/files.h"

namespace grelo {
namespace {

constexpr int kColumnsPerFrame = 50;

} // namespace

TaskOf<Image> turnUpright(Image source, UIRotate side) {
    if (side == UIRotate::Top) co_return source;
    Image result(source.height, source.width);
    for (int x = 0; x < source.width; ++x) {
        for (int y = 0; y < source.height; ++y) {
            // Width and height change places: from a source 2 wide and 3 high, Left sends (0, 0)
            // to (0, 1) and Right sends it to (2, 0).
            std::uint8_t* target =
                side == UIRotate::Left ? result.pixel(y, source.width - 1 - x) : result.pixel(source.height - 1 - y, x);
            std::memcpy(target, source.pixel(x, y), Image::bytesPerPixel);
        }
        if (x % kColumnsPerFrame == 0) co_await nextFrame();
    }
    co_return result;
}

std::filesystem::path nextPhotoFile(int& shootCnt) {
    const std::filesystem::path folder = std::filesystem::path(CommonFunc::getPictureDir()) / "Grelo";
    const DateParts t = DateTime::now().parts();
    std::filesystem::path file;
    // A check that fails gives false instead of throwing, which ends the loop with that name.
    std::error_code unreadable;
    do {
        file = folder / fmt::format("capture_{}{}{}{}{}{}_{}.png", t.year, t.month, t.day, t.hour, t.minute, t.second,
                                    shootCnt++);
    } while (exists(file, unreadable));
    return file;
}

} // namespace grelo
