/*
 * Serves the ticker texts, the newest maintenance warning and the running sale. The two handlers
 * only read; the tables are filled by the set-up functions. Each handler is registered as a
 * command of its own and as an extension of "user.get_common_data", so a change to its reply
 * fields reaches both answers.
 */
#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

/// Keeps the show counts of texts from set-ups apart from those of the standing ones.
constexpr int kFirstAddedText = 1000;

void tickerTexts(Call& call) {
    // With kFirstAddedText at 1000, the first added text goes out as id 1001. A single added row
    // is enough to replace the texts of the content file altogether.
    Json texts = call.db.rows("SELECT id + ? AS id, text, limit_num FROM ticker_texts", {kFirstAddedText});
    call.reply["telop"] = texts.empty() ? call.content.file("server/telop.json") : std::move(texts);
    const Json warning = call.db.row("SELECT text FROM maintenance_warnings ORDER BY rowid DESC");
    if (!warning.is_null()) call.reply["maint"] = warning.at("text");
}

void saleInfo(Call& call) {
    // The start is included and the finish is not: a sale set up at T for 2 days is found at T,
    // and no longer at T + 2 days.
    const Json sale = call.db.row(
        "SELECT id AS group_id, dttm(start) AS st_dttm, dttm(finish) AS ed_dttm FROM sales "
        "WHERE start <= ?1 AND finish > ?1",
        {call.now});
    // Row ids start at 1, so group 0 cannot be a real sale.
    call.reply["sale_info"] = sale.is_null() ? Json{{"group_id", 0}} : sale;
}

void setUpTicker(Call& call) {
    call.db.run("INSERT INTO ticker_texts (text, limit_num) VALUES (?, ?)",
                {call.form.text("text"), call.form.integerOr("limit", -1)});
}

void setUpWarning(Call& call) {
    call.db.run("INSERT INTO maintenance_warnings VALUES (?)", {call.form.text("text")});
}

void setUpSale(Call& call) {
    const Time length = Time{kDay} * call.form.integer("days", 1, 365);
    call.db.run("INSERT INTO sales (start, finish) VALUES (?, ?)", {call.now, call.now + length});
}

} // namespace

void addBulletinModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS ticker_texts (id INTEGER PRIMARY KEY, text TEXT, limit_num INTEGER);
        CREATE TABLE IF NOT EXISTS maintenance_warnings (text TEXT);
        CREATE TABLE IF NOT EXISTS sales (id INTEGER PRIMARY KEY, start INTEGER, finish INTEGER))");
    registry.command("telop.list", tickerTexts);
    registry.command("billing.get_sale_info", saleInfo);
    registry.extend("user.get_common_data", tickerTexts);
    registry.extend("user.get_common_data", saleInfo);
    registry.setUp("ticker", "text [limit]", setUpTicker);
    registry.setUp("maintenance_warning", "text", setUpWarning);
    registry.setUp("sale", "days", setUpSale);
}

} // namespace grelo::server
