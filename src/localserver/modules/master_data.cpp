/*
 * Serves the game's content tables and constants to clients, with a version number for each so
 * that a client can tell what has changed. On start every listed file is hashed against the hash
 * stored in master_versions, and an edited one gets a new version. The commands then take versions
 * from that table and rows from the loaded content, while the set-up commands change content in
 * place and raise the version themselves.
 */
#include "localserver/core/files.h"
#include "localserver/core/registry.h"
#include "localserver/core/secrets.h"

namespace grelo::server {
namespace {

// The id doubles as a bit position in the mask that getData reads, so it must be unique and small
// enough for an int's bits.
struct Category {
    int id;
    const char* name;
};

constexpr Category kCategories[] = {
    {0, "farm_field"},
    {1, "crop"},
    {2, "object"},
    {3, "avatar_item"},
    {4, "support_item"},
    {5, "interior_item"},
    {8, "farm_house"},
    {9, "house"},
    {10, "gacha_ticket"},
    {11, "help"},
    {12, "help_chapter"},
    {13, "fixed_phrase_category"},
    {14, "fixed_phrase_subcategory"},
    {15, "fixed_phrase"},
    {16, "avatar_series"},
    {17, "farm_bg"},
    {18, "board_genre"},
    {19, "tips"},
    {20, "transition_image"},
    {21, "farm_fixed"},
    {22, "ranking_cost"},
    {23, "avatar_item_play_group"},
    {24, "fountain_object_data"},
};
// The index is a place in the array, not an id: the two agree only up to 5, as the ids skip 6 and
// 7.
constexpr Category kSplitCategory = kCategories[3];
constexpr int kRowsPerPart = 100;
constexpr const char* kConstants = "const";

int versionOf(Call& call, const char* name) {
    return static_cast<int>(call.db.number("SELECT version FROM master_versions WHERE name = ?", {name}));
}

/// Clients compare only their highest version, so a new one must top those of all categories.
void raiseVersion(Call& call, const std::string& name) {
    // The maximum is taken over all rows, constants included: with versions 3, 7 and 5, raising
    // the first gives 8, not 4.
    call.db.run("UPDATE master_versions SET version = (SELECT MAX(version) + 1 FROM master_versions) WHERE name = ?",
                {name});
}

void trackFile(Call& call, const char* name) {
    const std::string path = fmt::format("master/{}.json", name);
    const auto bytes = readBelow(call.content.folder(), path);
    if (!bytes) throw MissingContent(fmt::format("{} is missing.", (call.content.folder() / path).string()));
    const std::string hash = digest(*bytes);
    // A name without a row starts at version 1 with the current hash, so the update below finds no
    // difference; a known name keeps its row.
    call.db.run("INSERT OR IGNORE INTO master_versions VALUES (?, 1, ?)", {name, hash});
    // Touches the row only if the hash differs, so the count of changed rows tells whether the
    // file was edited.
    if (call.db.run("UPDATE master_versions SET hash = ?2 WHERE name = ?1 AND hash != ?2", {name, hash}) > 0) {
        raiseVersion(call, name);
    }
}

/// Gives a new version to every file that was edited since the last start.
void trackFiles(Call& call) {
    for (const Category& category : kCategories) trackFile(call, category.name);
    trackFile(call, kConstants);
}

// With 250 rows and a limit of 100, a client needs three parts, at offsets 0, 100 and 200.
void getSplit(Call& call) {
    const Json split = {{"id", kSplitCategory.id},
                        {"column_sum", call.content.rows(kSplitCategory.name).size()},
                        {"limit", kRowsPerPart}};
    call.reply["splits"] = Json::array({split});
}

void getVersion(Call& call) {
    call.reply["const_version"] = versionOf(call, kConstants);
    for (const auto& [id, name] : kCategories) {
        call.reply["versions"].push_back({{"id", id}, {"name", name}, {"version", versionOf(call, name)}});
    }
}

void getData(Call& call) {
    // One bit per category id: a mask of 10 (2 + 8) asks for ids 1 and 3. Any offset and limit
    // apply to each category chosen.
    const int mask = call.form.integer("id", 0);
    const bool isPart = call.form.has("offset");
    const std::ptrdiff_t offset = isPart ? call.form.integer("offset", 0) : 0;
    const std::ptrdiff_t limit = isPart ? call.form.integer("limit", 0) : INT_MAX;
    for (const auto& [id, name] : kCategories) {
        if ((mask >> id & 1) == 0) continue;
        const auto& rows = call.content.rows(name).get_ref<const Json::array_t&>();
        // Both ends are clamped to the row count: of 250 rows, offset 200 with limit 100 gives the
        // last 50, and offset 300 an empty array.
        call.reply[name] = Json::array_t(rows.begin() + std::min(offset, std::ssize(rows)),
                                         rows.begin() + std::min(offset + limit, std::ssize(rows)));
    }
}

void getConst(Call& call) {
    call.reply["version"] = versionOf(call, kConstants);
    call.reply["const"] = call.content.constants();
}

void addVersions(Call& call) {
    // Clients leave the houses' places out of their data version.
    call.reply["last_data_ver"] =
        call.db.number("SELECT MAX(version) FROM master_versions WHERE name NOT IN ('farm_house', 'const')");
    call.reply["const_ver"] = versionOf(call, kConstants);
}

void setUpNewVersion(Call& call) {
    const std::string& category = call.form.text("category");
    // Version 0 stands for an unknown name, refused before any content is changed.
    if (versionOf(call, category.c_str()) == 0) refuseMalformed("category");
    if (call.form.has("id")) {
        // A numeric value keeps its JSON type; anything else is stored as text.
        const Json number = call.form.jsonOr("value", Json());
        call.content.change(category, call.form.integer("id"), call.form.text("key"),
                            number.is_number() ? number : Json(call.form.text("value")));
    }
    raiseVersion(call, category);
}

} // namespace

void addMasterDataModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS master_versions (name TEXT PRIMARY KEY, version INTEGER, hash TEXT)");
    registry.onStart(trackFiles);
    registry.command("data.get_split", getSplit, Access::Anyone);
    registry.command("data.get_version", getVersion, Access::Anyone);
    registry.command("data.get_data", getData, Access::Anyone);
    registry.command("data.get_const", getConst, Access::Anyone);
    registry.extendAll(addVersions);
    registry.setUp("master", "category [id] [key] [value...]", setUpNewVersion);
    registry.setUp("constant", "name value", [](Call& call) {
        const Json value = call.form.jsonOr("value", Json());
        if (!value.is_number()) refuseMalformed("value");
        call.content.changeConstant(call.form.text("name"), value);
        raiseVersion(call, kConstants);
    });
}

} // namespace grelo::server
