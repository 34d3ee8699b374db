/*
 * Tells clients which content packages to download and serves the zip files. At each start
 * trackPackages compares the package index with the packages table and gives new or changed
 * packages a revision. data.get_dl_list then answers by comparing those revisions with the ones
 * the client sends, while data.get_data_list ignores revisions and looks for the packages that
 * hold given items. Replies also carry the latest required revision, when there is one.
 */
#include "localserver/core/files.h"
#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

/// Where the files of an item lie, and how their names begin.
struct FileNaming {
    ItemKind kind;
    const char* stem;
    int digits;
};

// `digits` is the width to which the id is padded with zeros: crop 12 begins with crop_0000012,
// avatar 12 with avatar_00000012.
constexpr FileNaming kNamings[] = {
    {ItemKind::Crop, "crop_", 7},    {ItemKind::Object, "object_", 7},     {ItemKind::Avatar, "avatar_", 8},
    {ItemKind::Support, "item_", 6}, {ItemKind::Interior, "interior_", 7},
};

const Json& allPackages(Call& call) {
    return call.content.file("packages/index.json").at("packages");
}

std::string nameOf(const Json& package) {
    return package.at("folder").get<std::string>() + package.at("path").get<std::string>();
}

/// Clothes and furniture come when a screen first needs them, unless the player asks for everything at once.
bool isOptional(const Json& package) {
    const ItemKind kind = package.at("item_kind");
    return kind == ItemKind::Avatar || kind == ItemKind::Interior;
}

// Optional packages do not count here, so a new one alone leaves the number as it was.
int latestRevision(Call& call) {
    return static_cast<int>(call.db.number("SELECT MAX(revision) FROM packages WHERE required"));
}

/// Gives a new revision to every package that was baked anew since the last start. An optional package that has changed
/// becomes required, because clients may hold its old files.
void trackPackages(Call& call) {
    // Read once before the loop, so that all changes found at one start share a revision: after 4
    // they all get 5. If nothing has changed, no row takes the new number.
    const int revision = latestRevision(call) + 1;
    // Every row is unmarked, those still in the index are marked again in the loop, and the rest
    // are deleted at the end.
    call.db.run("UPDATE packages SET listed = 0");
    for (const Json& package : allPackages(call)) {
        const std::string name = nameOf(package);
        const std::int64_t ver = package.at("ver");
        // A known package keeps its row here. A new one is stored with its current ver, so the
        // update below passes it by and an optional package stays optional.
        call.db.run("INSERT OR IGNORE INTO packages VALUES (?, ?, ?, ?, 0)",
                    {name, ver, revision, !isOptional(package)});
        // Any difference in ver counts, a lower one too.
        call.db.run("UPDATE packages SET ver = ?2, revision = ?3, required = 1 WHERE name = ?1 AND ver != ?2",
                    {name, ver, revision});
        call.db.run("UPDATE packages SET listed = 1 WHERE name = ?", {name});
    }
    call.db.run("DELETE FROM packages WHERE NOT listed");
}

// `itemId` is the item for which the package was asked, or 0 in the lists by revision.
Json target(const Json& package, int itemId) {
    return {{"item_id", itemId},
            {"item_kind", package.at("item_kind")},
            {"ver", package.at("ver")},
            {"path", package.at("path")},
            {"size", package.at("size")}};
}

/// Appends the required or the optional packages that are newer than the client's `track`, oldest first.
void listNewer(Call& call, bool required, const char* track) {
    // Strictly newer: a client that sends 4 gets revisions from 5 on.
    for (const Json& row : call.db.rows("SELECT name, revision FROM packages WHERE required = ? AND revision > ? "
                                        "ORDER BY revision, name",
                                        {required, call.form.integer(track)})) {
        // The table knows only names and revisions, so the other fields are taken from the index
        // entry of the same name.
        for (const Json& package : allPackages(call)) {
            if (nameOf(package) != row.at("name").get<std::string>()) continue;
            // emplace_back returns the new entry, which gets its revision under the same name as
            // the form field it was compared with.
            call.reply["target"].emplace_back(target(package, 0))[track] = row.at("revision");
        }
    }
}

void getDownloadList(Call& call) {
    call.reply["target"] = Json::array();
    listNewer(call, true, "req_revision");
    if (call.form.integer("all", 0, 1) == 1) listNewer(call, false, "sum_revision");
}

bool holdsItem(const Json& package, ItemKind kind, int id) {
    const auto* naming = std::ranges::find(kNamings, kind, &FileNaming::kind);
    // The pictures of money, gold and tickets come with those of the support items.
    if (naming == std::end(kNamings)) return package.at("item_kind") == ItemKind::Support;
    if (package.at("item_kind") != kind) return false;
    // The slash ties the match to the start of a file name, and the last field sets the padding:
    // support item 12 becomes "/item_000012". Whatever follows the id is free.
    const std::string stem = fmt::format("/{}{:0{}}", naming->stem, id, naming->digits);
    return std::ranges::any_of(package.at("files"), [&](const Json& file) {
        return file.get_ref<const std::string&>().find(stem) != std::string::npos;
    });
}

void getDataList(Call& call) {
    std::vector<Item> wanted;
    // The form holds a list of lists, which are flattened into one. A malformed entry refuses the
    // whole request.
    for (const Json& items : call.form.json("item")) {
        for (const Json& item : items) {
            if (!item.is_object() || !item.contains("k") || !item.contains("i")) refuseMalformed("item");
            wanted.push_back({ItemKind(Form::number(item["k"], "item")), Form::number(item["i"], "item")});
        }
    }
    call.reply["target"] = Json::array();
    for (const Json& package : allPackages(call)) {
        // A package is listed at most once, under the first wanted item that it holds: if one zip
        // has both 12 and 15, asked for in that order, its item_id is 12.
        const auto held =
            std::ranges::find_if(wanted, [&](Item item) { return holdsItem(package, item.kind, item.id); });
        if (held != wanted.end()) call.reply["target"].push_back(target(package, held->id));
    }
}

std::optional<Resource> packageFile(const std::filesystem::path& content, const std::string& path) {
    auto file = fileBelow(content / "packages", path);
    // The index lies in the same folder, and the test of the ending keeps this route to the zip
    // files.
    if (!file || !path.ends_with(".zip")) return std::nullopt;
    return Resource{"application/zip", {}, std::move(*file)};
}

void addRevision(Call& call) {
    if (const int revision = latestRevision(call); revision > 0) call.reply["last_appdata_rev"] = revision;
}

void setUpNewPackage(Call& call) {
    // Raises one required package above all others, so a client that was up to date finds just
    // this one newer. Its ver stays the same, so the next start does not count it as changed. With
    // no required package nothing is updated.
    call.db.run("UPDATE packages SET revision = ? WHERE name = (SELECT MIN(name) FROM packages WHERE required)",
                {latestRevision(call) + 1});
}

} // namespace

void addPackageModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS packages (
        name TEXT PRIMARY KEY, ver INTEGER, revision INTEGER, required INTEGER, listed INTEGER))");
    registry.onStart(trackPackages);
    registry.command("data.get_dl_list", getDownloadList, Access::Anyone);
    registry.command("data.get_data_list", getDataList, Access::Anyone);
    registry.files("/vexo/resource/", packageFile);
    registry.extendAll(addRevision);
    registry.setUp("new_package", "", setUpNewPackage);
}

} // namespace grelo::server
