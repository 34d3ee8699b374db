/*
 * Keeps numbers for the whole world in one table, and uses two of them: the end of a maintenance,
 * until which calls are refused, and the count of app updates, which raises the version told in
 * replies. Set-up commands change both.
 */
#include "localserver/modules/service.h"

#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

constexpr int kAppVersion = 137;
constexpr const char* kNextVersionName = "3.1.0";
constexpr const char* kMaintenanceText = "伺服器維護中，農場馬上就回來，請稍後再試。";

void refuseDuringMaintenance(Call& call) {
    const Time end = setting(call, "maintenance_end");
    // Never set, the end reads as 0, which is long past, so the server is open.
    if (call.now >= end) return;
    throw Refusal{kMaintenance, {{"maint_text", kMaintenanceText}, {"maint_ed_dttm", formatTime(end)}}};
}

void addServiceFacts(Call& call) {
    call.reply["request_dttm"] = formatTime(call.now);
    // After the set-up command this is 137 + 1 = 138.
    call.reply["last_app_ver"] = kAppVersion + setting(call, "app_updates");
    if (setting(call, "app_updates") > 0) call.reply["new_app_version_name"] = kNextVersionName;
}

void setUpMaintenance(Call& call) {
    // A length of 0 ends a maintenance at once, since the end itself already counts as open.
    setSetting(call, "maintenance_end", call.now + call.form.integer("seconds", 0));
}

void setUpAppUpdate(Call& call) {
    setSetting(call, "app_updates", 1);
}

} // namespace

std::int64_t setting(Call& call, const char* name) {
    return call.db.number("SELECT value FROM settings WHERE name = ?", {name});
}

void setSetting(Call& call, const char* name, std::int64_t value) {
    call.db.run("REPLACE INTO settings VALUES (?, ?)", {name, value});
}

void addServiceModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY, value INTEGER)");
    registry.guard(refuseDuringMaintenance);
    registry.extendAll(addServiceFacts);
    registry.setUp("maintenance", "seconds", setUpMaintenance);
    registry.setUp("app_update", "", setUpAppUpdate);
}

} // namespace grelo::server
