/*
 * Publishes the download files three ways: loose, zipped by package, and listed in an index.
 * `writePackages` first sorts the files into packages by folder prefix and package name. The three
 * writes must keep their order, because the zips are built from the loose files on disk and the
 * index takes its sizes from the finished zips. Versions come from the hashes of the files, not
 * from the bytes of the zips.
 */
#include "bake/packages.h"

#include <zip.h>

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

namespace grelo::bake {

namespace {

struct Kind {
    std::string_view folder;
    int itemKind;
};
/// The last takes whatever the others do not.
constexpr Kind kKinds[] = {{"CROP/", 0}, {"OBJECT/", 1}, {"AVATAR/", 2}, {"ITEM/", 3}, {"INTERIOR/", 22}, {"", -1}};

struct Package {
    Kind kind;
    std::string name;
    std::vector<std::string> files;
    // One line for each file, with its hash and path, so that a renamed file changes the version
    // as well.
    std::string hashes;
};

/// A positive 32-bit number that changes with the text.
int versionOf(std::string_view text) {
    // The remainder is at most 999,999,998, so adding 1 gives 1 to 999,999,999, which fits an
    // `int`.
    constexpr Hash kVersions = 999'999'999;
    return static_cast<int>(hashOf(text) % kVersions) + 1;
}

/// libzip fills some tables at its first opening, without a lock of its own.
zip_t* startZip(zip_source_t* buffer) {
    static std::mutex opening;
    const std::scoped_lock lock(opening);
    return zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
}

// Builds the zip in memory and returns its bytes. libzip reads the added files only in
// `zip_close`, so they must stay in place until then.
std::string zipUp(const fs::path& folder, const std::vector<std::string>& files) {
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> buffer(
        zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    std::unique_ptr<zip_t, decltype(&zip_discard)> zip(startZip(buffer.get()), zip_discard);
    if (!zip) throw Error("cannot start a zip");
    // The archive takes over one reference to the buffer when it opens. This second one keeps the
    // buffer alive past `zip_close`, so that the bytes can be read back.
    zip_source_keep(buffer.get());
    for (const std::string& file : files) {
        zip_source_t* source = zip_source_file(zip.get(), (folder / file).c_str(), 0, 0);
        const zip_int64_t index = source ? zip_file_add(zip.get(), file.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // `zip_file_add` takes the source over only when it succeeds.
            zip_source_free(source);
            throw Error("{}: {}", file, zip_strerror(zip.get()));
        }
        zip_set_file_compression(zip.get(), index, ZIP_CM_STORE, 0); // PNGs are compressed already.
    }
    if (zip_close(zip.get()) != 0) throw Error("{}", zip_strerror(zip.get()));
    // A successful close has freed the archive, so the pointer must let go of it. After a failed
    // close it still owns the archive and discards it.
    std::ignore = zip.release();

    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0)
        throw Error("cannot read the zip");
    std::string bytes(stat.size, '\0');
    zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    return bytes;
}

std::string indexOf(const std::map<std::string, Package>& packages, const fs::path& content) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& [path, package] : packages) {
        // A package whose zip is not there is left out, as its size could not be read.
        if (!fs::exists(content / path)) continue;
        list.push_back({{"item_kind", package.kind.itemKind},
                        {"folder", package.kind.folder},
                        {"path", package.name},
                        {"ver", versionOf(package.hashes)},
                        {"size", fs::file_size(content / path)},
                        {"files", package.files}});
    }
    // The revision is a hash of the whole list, so it follows a change in any entry. The map keeps
    // the entries sorted by path, whatever order the downloads came in.
    return nlohmann::ordered_json{{"revision", versionOf(list.dump())}, {"packages", list}}.dump(1);
}

} // namespace

void writePackages(const std::vector<Download>& downloads, ContentFolder& content) {
    std::vector<Output> loose;
    std::map<std::string, Package> packages;
    for (const Download& download : downloads) {
        const std::string& path = download.file.path;
        // The last kind has an empty folder, which every path starts with, so the search cannot
        // come back empty.
        const Kind& kind = *std::ranges::find_if(kKinds, [&](const Kind& k) { return path.starts_with(k.folder); });
        // `CROP/a/b.png` in package `a` goes to `packages/CROP/a.zip`, under the name `a/b.png`.
        Package& package = packages[fmt::format("packages/{}{}.zip", kind.folder, download.package)];
        package.kind = kind;
        package.name = download.package;
        package.files.push_back(path.substr(kind.folder.size()));
        package.hashes += fmt::format("{} {}\n", download.file.hash, path);
        loose.emplace_back(download.file).path = "download/" + path;
    }
    content.write(loose);

    std::vector<Output> zips;
    for (const auto& [path, package] : packages) {
        const fs::path folder = content.path() / "download" / package.kind.folder;
        zips.push_back(
            {path, hashOf(package.hashes), path, [folder, files = package.files] { return zipUp(folder, files); }});
    }
    content.write(zips);
    content.write({Output::ofBytes("packages/index.json", indexOf(packages, content.path()))});
}

} // namespace grelo::bake
