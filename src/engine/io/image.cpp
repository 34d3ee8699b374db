/*
 * Turns PNG bytes into RGBA pixels and back through libspng. decodePng reads the header first,
 * sizes an Image from it and decodes straight into that buffer. encodePng sets up a header,
 * encodes into a buffer that the library grows, and copies the result into a string. Both hold the
 * codec context in a unique_ptr, so an early return or a throw still frees it.
 */
#include "engine/io/image.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include <fmt/format.h>
#include <spng.h>

#include "engine/base/fault.h"

namespace grelo {
namespace {

using Context = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

constexpr std::size_t maxChunkBytes = 8 << 20;
constexpr int fastCompression = 3;

std::vector<std::uint8_t> withoutAlpha(const std::vector<std::uint8_t>& pixels) {
    std::vector<std::uint8_t> rgb(pixels.size() / Image::bytesPerPixel * 3);
    // i / 3 counts the whole pixels already written, one skipped alpha byte for each: i = 5, the
    // second pixel's blue, reads pixels[6].
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = pixels[i + i / 3];
    return rgb;
}

} // namespace

Image::Image(int width, int height) : width(width), height(height) {
    if (width < 0 || height < 0) throw Fault(fmt::format("a picture cannot be {} x {}", width, height));
    // Widened before multiplying, as the product could overflow an int; resize fills with zeros.
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel);
}

std::uint8_t* Image::pixel(int x, int y) {
    return const_cast<std::uint8_t*>(std::as_const(*this).pixel(x, y));
}

const std::uint8_t* Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) throw Fault(fmt::format("no pixel at {}, {}", x, y));
    // In a picture 10 wide, pixel(3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    return &pixels[(static_cast<std::size_t>(y) * width + x) * bytesPerPixel];
}

std::optional<Image> decodePng(std::string_view bytes) {
    const Context context(spng_ctx_new(0), spng_ctx_free);
    // The limits must be set before the header is read, so that a larger picture fails at
    // spng_get_ihdr and Image never allocates for it. The largest allowed takes 4096 * 4096 * 4
    // bytes, 64 MiB.
    spng_set_image_limits(context.get(), Image::maxSide, Image::maxSide);
    spng_set_chunk_limits(context.get(), maxChunkBytes, maxChunkBytes);
    spng_ihdr header{};
    if (spng_set_png_buffer(context.get(), bytes.data(), bytes.size()) || spng_get_ihdr(context.get(), &header)) {
        return std::nullopt;
    }
    Image image(static_cast<int>(header.width), static_cast<int>(header.height));
    if (spng_decode_image(context.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        return std::nullopt;
    }
    return image;
}

std::string encodePng(const Image& image, PngAlpha alpha) {
    const Context context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, fastCompression);
    spng_ihdr header{};
    header.width = static_cast<std::uint32_t>(image.width);
    header.height = static_cast<std::uint32_t>(image.height);
    header.bit_depth = 8;
    header.color_type = alpha == PngAlpha::Keep ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    // SPNG_FMT_PNG below takes rows in the layout the header names, so Drop needs three bytes a
    // pixel.
    const std::vector<std::uint8_t> rows = alpha == PngAlpha::Keep ? image.pixels : withoutAlpha(image.pixels);

    int error = spng_set_ihdr(context.get(), &header);
    if (!error) error = spng_encode_image(context.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (error) throw Fault(fmt::format("cannot encode a picture: {}", spng_strerror(error)));
    std::size_t size = 0;
    // The library hands this buffer over to the caller, who must release it with free.
    const std::unique_ptr<void, decltype(&std::free)> png(spng_get_png_buffer(context.get(), &size, &error), std::free);
    if (!png) throw Fault(fmt::format("cannot encode a picture: {}", spng_strerror(error)));
    return {static_cast<const char*>(png.get()), size};
}

} // namespace grelo
