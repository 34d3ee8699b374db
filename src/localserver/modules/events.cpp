/*
 * Reports timed events to the client and tells other modules which event of a kind is running. An
 * event is a row of `events`, added by the set-up command and in force from its start until just
 * before its finish. The listing reads that table directly and adds the harvest rankings as
 * made-up events, while the two window commands and the come-back refund go through
 * `runningEvent`, whose blank result they take as no event.
 */
#include "localserver/modules/events.h"

#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/rankings.h"

namespace grelo::server {
namespace {

constexpr int kDefaultNotice = 1;
// The kind under which `getEvents` reports a ranking; no row of the table stands behind such an
// event.
constexpr int kRankHarvest = 50;
/// Above the ids of the stored events.
constexpr int kRankingEventIds = 1'000'000;

// Kinds below zero are the time windows, which stay out of this list because `windowReporter`
// serves them. The query sets no bound on the start, so events still to come are listed as well.
void getEvents(Call& call) {
    call.reply["events"] = call.db.rows(
        "SELECT id, kind, effect AS param_0, 0 AS param_1, dttm(start) AS st_dttm, "
        "dttm(finish) AS ed_dttm FROM events WHERE kind >= 0 AND finish > ?",
        {call.now});
    call.reply["crops"] = Json::array();
    call.reply["objects"] = Json::array();
    // A harvest ranking of a few crops runs as an event that names them, so that the screens can mark them.
    for (const Ranking& ranking : rankings(call)) {
        // A ranking still runs in the second of its `end`, whereas a stored event is over at its
        // `finish`. Hence the reply adds one: a ranking with an `end` of 1000 is listed at 1000
        // and reported as finishing at 1001.
        if (ranking.crops.empty() || call.now < ranking.start || call.now > ranking.end) continue;
        const int id = kRankingEventIds + ranking.id;
        call.reply["events"].push_back({{"id", id},
                                        {"kind", kRankHarvest},
                                        {"param_0", 0},
                                        {"param_1", 0},
                                        {"st_dttm", formatTime(ranking.start)},
                                        {"ed_dttm", formatTime(ranking.end + 1)}});
        for (const int crop : ranking.crops) {
            call.reply["crops"].push_back({{"event_id", id}, {"crop_id", crop}, {"param_0", 0}, {"param_1", 0}});
        }
    }
}

void getRotationBanner(Call& call) {
    call.reply["image_path"] = "banner/rotation_welcome.png";
}

Registry::Handler windowReporter(EventKind kind, const char* key) {
    // The handler outlives this call, so it captures by value. Of `key` that copies just the
    // pointer, so callers must pass text that lasts, such as a literal. When no window runs, the
    // reply lacks the key altogether.
    return [=](Call& call) {
        const Event window = runningEvent(call, kind);
        if (!window) return;
        call.reply[key] = {{"id", window.id},
                           {"notice_id", window.notice},
                           {"effect", window.effect},
                           {"st_tm", formatTime(window.start)},
                           {"ed_tm", formatTime(window.end)}};
    };
}

void setUpEvent(Call& call) {
    using enum EventKind;
    // The chosen word's place in the list below is the index here, so both lists must keep the
    // same order: "comeback_time" is at 3 and gives `ComebackWindow`.
    constexpr EventKind kKinds[] = {ApPercent, HarvestUp, CostDown, ComebackWindow, HarvestWindow};
    const int kind =
        call.form.choice("kind", {"ap_percent", "harvest_up", "cost_down", "comeback_time", "harvest_time"});
    call.db.run("INSERT INTO events (kind, effect, notice, start, finish) VALUES (?, ?, ?, ?, ?)",
                {kKinds[kind], call.form.integer("effect", 0, 1000), call.form.integerOr("notice", kDefaultNotice),
                 call.now, call.now + call.form.integerOr("seconds", kDay)});
}

} // namespace

Event runningEvent(Call& call, EventKind kind) {
    const Json row =
        call.db.row("SELECT * FROM events WHERE kind = ? AND start <= ?2 AND finish > ?2", {kind, call.now});
    if (row.is_null()) return {};
    return {row.at("id"), row.at("effect"), row.at("notice"), row.at("start"), row.at("finish")};
}

void drawComebackRefund(Call& call, int gold) {
    const Event window = runningEvent(call, EventKind::ComebackWindow);
    // Outside a window the dice are not thrown, yet the reply still carries the field, as 0.
    const bool won = window && call.dice.chance(window.effect);
    if (won) give(call, call.user, {ItemKind::Gold, 0, gold});
    call.reply["is_win_ReturnSP"] = won ? 1 : 0;
}

void addEventModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS events (
        id INTEGER PRIMARY KEY, kind INTEGER, effect INTEGER, notice INTEGER, start INTEGER, finish INTEGER))");
    registry.command("data.get_event", getEvents, Access::Anyone);
    registry.command("data.get_rotation_banner", getRotationBanner, Access::Anyone);
    registry.command("return_time.get_info", windowReporter(EventKind::ComebackWindow, "return_time_info"),
                     Access::Session);
    registry.command("farm.get_info", windowReporter(EventKind::HarvestWindow, "harvest_up_time_info"),
                     Access::Session);
    registry.setUp("event", "kind effect [seconds] [notice]", setUpEvent);
}

} // namespace grelo::server
