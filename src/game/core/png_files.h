#pragma once

#include <string>

#include "engine/gfx/picture.h"
#include "engine/gfx/picture_index.h"
#include "engine/net/http_client.h"

/// Downloaded pictures. What is missing, damaged, too large or no PNG gives an empty picture.
namespace grelo::CommonFunc {

inline Picture ReadPng(const std::string& fullPath) {
    return Picture::fromFile(fullPath, kLoosePictureDensity);
}

inline Picture ReadPngFromWeb(const HttpTransfer& download) {
    return Picture::fromPng(download.body(), kLoosePictureDensity);
}

} // namespace grelo::CommonFunc
