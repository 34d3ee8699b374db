/*
 * Moves reading and PNG decoding into a worker job, while the calling task waits for the result
 * and then builds the picture itself.
 */
#include "engine/gfx/decode_later.h"

#include <memory>

#include "engine/io/files.h"
#include "engine/io/image.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

/// A file that could not be read, or its decoding.
using Decoded = std::optional<std::optional<Image>>;

TaskOf<Decoded> onTheWorker(std::function<Decoded()> job) {
    // Shared with the callback, so the slot still exists if the waiting task is destroyed before
    // the job ends. Its outermost optional tells only whether the job has finished.
    auto arrived = std::make_shared<std::optional<Decoded>>();
    worker().post<Decoded>(std::move(job), [arrived](Decoded decoded) { *arrived = std::move(decoded); });
    co_await until([arrived] { return arrived->has_value(); });
    co_return std::move(**arrived);
}

} // namespace

TaskOf<Picture> decodeLater(std::string bytes, float density) {
    Decoded decoded = co_await onTheWorker(
        [bytes = std::move(bytes)]() -> Decoded { return Decoded(std::in_place, decodePng(bytes)); });
    // The job always fills the outer level, so only the inner one, the decoding, needs a test.
    co_return *decoded ? Picture::fromDecoded(std::move(**decoded), density) : Picture();
}

TaskOf<std::optional<Picture>> decodeFileLater(std::filesystem::path file, float density) {
    Decoded decoded = co_await onTheWorker([file = std::move(file)]() -> Decoded {
        const std::optional<std::string> bytes = tryReadFile(file);
        if (!bytes) return std::nullopt;
        return Decoded(std::in_place, decodePng(*bytes));
    });
    if (!decoded) co_return std::nullopt;
    co_return *decoded ? Picture::fromDecoded(std::move(**decoded), density) : Picture();
}

} // namespace grelo
