/*
 * Converts between `Bitmap` and PNG bytes in memory through libspng. Both directions use a codec
 * that frees itself, and library failures pass through `check`, which turns them into an `Error`.
 */
#include "bake/bitmap.h"

#include <spng.h>

#include <cstdlib>
#include <memory>

#include "bake/report.h"

namespace grelo::bake {

namespace {

/// The files never leave this machine, so speed counts for more than size.
constexpr int kCompressionLevel = 2;

auto newCodec(int flags) {
    return std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>(spng_ctx_new(flags), spng_ctx_free);
}

void check(int result) {
    if (result != 0) throw Error("PNG: {}", spng_strerror(result));
}

} // namespace

Bitmap Bitmap::fromPng(std::string_view png) {
    const auto codec = newCodec(0);
    check(spng_set_png_buffer(codec.get(), png.data(), png.size()));
    spng_ihdr header{};
    check(spng_get_ihdr(codec.get(), &header));
    // The header gives the size, so it is read before the pixels are allocated; RGBA8 output takes
    // four bytes a pixel whatever the file stores.
    Bitmap bitmap(static_cast<int>(header.width), static_cast<int>(header.height));
    check(
        spng_decode_image(codec.get(), bitmap.pixels.data(), bitmap.pixels.size() * sizeof(Pixel), SPNG_FMT_RGBA8, 0));
    return bitmap;
}

std::string Bitmap::toPng() const {
    const auto codec = newCodec(SPNG_CTX_ENCODER);
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    check(spng_set_ihdr(codec.get(), &header));
    check(spng_set_option(codec.get(), SPNG_ENCODE_TO_BUFFER, 1));
    check(spng_set_option(codec.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel));
    check(spng_set_option(codec.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_SUB));
    // `SPNG_FMT_PNG` means the pixels are already laid out as the header says, here eight-bit
    // RGBA.
    check(spng_encode_image(codec.get(), pixels.data(), pixels.size() * sizeof(Pixel), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE));
    std::size_t size = 0;
    int result = 0;
    // The encoder hands over ownership of a malloc'd buffer, so it is released here with `free`,
    // even when the check throws.
    const std::unique_ptr<void, decltype(&std::free)> buffer(spng_get_png_buffer(codec.get(), &size, &result),
                                                             std::free);
    check(result);
    return {static_cast<const char*>(buffer.get()), size};
}

} // namespace grelo::bake
