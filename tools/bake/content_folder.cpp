/*
 * Keeps a folder of made files in step with a list of outputs, redoing as little as it can. The
 * constructor loads the hashes of the last run from a ledger, write() compares them with the new
 * ones and makes the stale files in parallel, and finish() deletes what was not named and saves
 * the new ledger. So finish() must come after the last write().
 */
#include "bake/content_folder.h"

#include <fstream>

namespace grelo::bake {

namespace {

constexpr const char* kLedger = ".outputs";

} // namespace

Output Output::ofBytes(std::string path, std::string bytes) {
    // Hashed before the lambda takes the bytes away.
    const Hash hash = hashOf(bytes);
    return {path, hash, path, [bytes = std::move(bytes)] { return bytes; }};
}

ContentFolder::ContentFolder(fs::path folder, Hash version, Report& report)
    : folder_(std::move(folder)), version_(version), report_(report) {
    std::ifstream ledger(folder_ / kLedger);
    Hash hash = 0;
    for (std::string path; ledger >> hash && std::getline(ledger >> std::ws, path);) before_[path] = hash;
    // Should this run be interrupted, the old ledger would no longer describe the files.
    fs::remove(folder_ / kLedger);
}

void ContentFolder::write(const std::vector<Output>& outputs) {
    std::vector<std::pair<const Output*, Hash*>> stale;
    for (const Output& output : outputs) {
        // Mixing in the version makes every file stale when the version changes.
        Hash& hash = now_[output.path] = output.hash ^ version_;
        if (before_[output.path] != hash || !fs::exists(folder_ / output.path)) stale.emplace_back(&output, &hash);
    }
    parallelFor(stale.size(), [&](std::size_t i) {
        const Output& output = *stale[i].first;
        // A failed file is recorded with hash 0, so the next run finds a mismatch and tries again.
        if (!report_.attempt(output.place, [&] { writeFile(folder_ / output.path, output.make()); }))
            *stale[i].second = 0;
    });
    written_ += stale.size();
}

std::size_t ContentFolder::finish() {
    for (const auto& [path, hash] : before_) {
        if (!now_.contains(path)) fs::remove(folder_ / path);
    }
    std::string ledger;
    for (const auto& [path, hash] : now_) ledger += fmt::format("{} {}\n", hash, path);
    writeFile(folder_ / kLedger, ledger);
    return written_;
}

} // namespace grelo::bake
