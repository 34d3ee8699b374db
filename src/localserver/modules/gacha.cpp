/*
 * Runs the gachas of the catalogue in server/gacha.json: lists them, shows their odds, takes
 * payment, draws prizes and settles what was drawn. A gacha of type 1 leads the player through a
 * cycle of steps kept in gacha_steps, while one of type 0 sells products, which may be limited. A
 * draw spans two calls: exec takes the price, rolls and leaves the prizes in gacha_pending, then
 * commit sells the chosen ones and sends the rest to the gift box. Prizes left unsettled are sent
 * there by keepPending, at the next exec or when the list is read without an id. Triggers on
 * gacha_draws and gacha_logs keep the running counts that limits and statistics are read from.
 */
#include <algorithm>

#include <fmt/format.h>

#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/gift_box.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// All-gacha tickets are held as this kind, id 0.
constexpr ItemKind kAllGachaTicket = static_cast<ItemKind>(13);
// The same 3 is written out in kWinners and in the trigger gacha_rare_counted, so the three have
// to change together. A saved world keeps its old trigger, since CREATE TRIGGER IF NOT EXISTS
// leaves an existing one as it is.
constexpr int kHighRarity = 3;
/// The prizes of `kHighRarity` and above, written out: SQLite uses a partial index only for a query that names its
/// condition in its own text.
constexpr const char* kWinners = "rarity >= 3";
constexpr int kListedWinners = 10;

// Refusals of exec, by way of orderOf and shortageCode too; prizeList shares kNoSuchOption.
enum ExecCode {
    kNoSuchOption = 1,
    kClosed = 2,
    kMoneyShort = 3,
    kGoldShort = 4,
    kTicketsShort = 5,
    kLimitReached = 6,
    kLoopOver = 7,
    kAllTicketsShort = 9,
};
enum CommitCode { kNothingPending = 1, kNotDrawn = 2 };

const Json& catalogue(Call& call) {
    return call.content.file("server/gacha.json");
}

// Both ends belong to the period. They are kept as text because the catalogue writes fixed dates
// that way and the replies send them on unchanged.
struct Period {
    std::string start;
    std::string end;
    Time opened = 0; ///< 0 for a gacha that does not run in windows.
};

/// A limited gacha's present window, or a standard one's fixed dates.
Period periodOf(Call& call, const Json& gacha) {
    if (!gacha.contains("cycle_days")) return {gacha.at("st_dttm"), gacha.at("ed_dttm")};
    // At least 1, since the remainder below cannot be taken by zero.
    const int cycle = std::max(1, gacha.at("cycle_days").get<int>());
    // Days since the present window opened. Adding the cycle and taking the remainder again keeps
    // it from going negative when the offset lies after today: with a cycle of 14, a difference of
    // -3 gives 11.
    const int into = ((dayOf(call.now) - gacha.value("offset", 0)) % cycle + cycle) % cycle;
    const int first = dayOf(call.now) - into;
    const Time opened = startOfDay(first);
    // With a cycle of 14, offset 3 and 7 open days, day 100 is 13 days into its cycle, so the
    // window opened on day 87 and ends just before day 94 begins; the gacha is closed until day
    // 101. Without open_days the windows follow one another with no gap.
    return {formatTime(opened), formatTime(startOfDay(first + gacha.value("open_days", cycle)) - 1), opened};
}

bool running(Call& call, const Json& gacha) {
    const std::string now = formatTime(call.now);
    const Period period = periodOf(call, gacha);
    // Compares text, which is right only while formatTime's form sorts in order of time and the
    // catalogue's fixed dates are written in the same form.
    return period.start <= now && now <= period.end;
}

// The pointer leads into the catalogue itself, so the caller does not own it; it is null when no
// gacha has the id.
const Json* findGacha(Call& call, int id) {
    for (const Json& gacha : catalogue(call).at("gachas")) {
        if (gacha.at("id") == id) return &gacha;
    }
    return nullptr;
}

// The step counts from 1, so it is lowered by one to index the catalogue's steps. The loops are
// the cycles completed. The defaults stand for a player who has no row yet.
struct Steps {
    int step = 1;
    int loops = 0;
};

Steps stepsOf(Call& call, int gacha) {
    const Json row =
        call.db.row("SELECT step, loops FROM gacha_steps WHERE user = ? AND gacha = ?", {call.user, gacha});
    if (row.is_null()) return {};
    return {row.at("step"), row.at("loops")};
}

// Counts executions, not prizes: one purchase of a ten-prize product adds 1. The sum is needed
// because the counts are split further by currency and price, and a product may have been paid for
// in more than one way.
std::int64_t drawsOf(Call& call, int gacha, int product, int sub) {
    return call.db.number(
        "SELECT COALESCE(SUM(count), 0) FROM gacha_draw_counts WHERE user = ? AND gacha = ? AND product = ? AND sub = "
        "?",
        {call.user, gacha, product, sub});
}

// Has a meaning only for a product whose limit_type is above 0. One that lacks limit_num counts as
// limited to none.
int buyable(Call& call, const Json& gacha, const Json& product) {
    const int limit = product.value("limit_num", 0);
    const auto drawn = drawsOf(call, gacha.at("id"), product.at("id"), product.at("sub_id"));
    return static_cast<int>(std::max<std::int64_t>(0, limit - drawn));
}

// A copy of the catalogue's product with its gacha and period added. The key "buyable" is present
// only for limited products, so its absence means no limit.
Json productRow(Call& call, const Json& gacha, const Json& product) {
    Json row = product;
    const Period period = periodOf(call, gacha);
    row["gacha_id"] = gacha.at("id");
    row["st_dttm"] = period.start;
    row["ed_dttm"] = period.end;
    if (product.value("limit_type", 0) > 0) row["buyable"] = buyable(call, gacha, product);
    return row;
}

/// Nothing is left to draw: the cycles are all run, or every draw is limited and used up.
bool finished(Call& call, const Json& gacha) {
    if (gacha.at("type") == 1) {
        // A loop_limit_type of 0 lets the cycle repeat without end.
        return gacha.value("loop_limit_type", 0) != 0 &&
               stepsOf(call, gacha.at("id")).loops >= gacha.value("loop_limit_num", 0);
    }
    // A single unlimited product keeps the gacha open, whatever the others have left.
    return std::ranges::all_of(gacha.at("products"), [&](const Json& product) {
        return product.value("limit_type", 0) > 0 && buyable(call, gacha, product) == 0;
    });
}

Json gachaRow(Call& call, const Json& gacha) {
    Json row = Json::object();
    // Keys that the catalogue leaves out stay out of the row as well; the ones below get a default
    // instead.
    for (const char* key : {"id", "name", "type", "sex", "special", "period_id", "outfit_id", "img_ver", "URPrize",
                            "text", "share_flg", "share_img_path"}) {
        if (gacha.contains(key)) row[key] = gacha.at(key);
    }
    const Period period = periodOf(call, gacha);
    row["st_dttm"] = period.start;
    row["ed_dttm"] = period.end;
    row["ticket_id"] = gacha.value("ticket_id", 0);
    row["interior_sample_id"] = gacha.value("interior_sample_id", -1);
    row["hide_empty"] = finished(call, gacha) ? 1 : 0;
    if (gacha.contains("outfit")) {
        row["outfit"] = gacha.at("outfit");
        row["outfit_pattern"] = gacha.value("outfit_pattern", Json::array());
    }
    const int id = gacha.at("id");
    // Products and tickets belong to type 0, and its row ends here. What follows reads "steps",
    // which such a gacha need not have.
    if (gacha.at("type") == 0) {
        const int ticket = gacha.value("ticket_id", 0);
        row["ticket_num"] = ticket > 0 ? held(call, call.user, ItemKind::GachaTicket, ticket) : 0;
        Json& products = row["products"] = Json::array();
        for (const Json& product : gacha.at("products")) products.push_back(productRow(call, gacha, product));
        return row;
    }
    const Steps steps = stepsOf(call, id);
    const Json& cycle = gacha.at("steps");
    row["loop_limit_type"] = gacha.value("loop_limit_type", 0);
    row["loop_limit_num"] = gacha.value("loop_limit_num", 0);
    row["step"] = steps.step;
    row["loop_cnt"] = steps.loops;
    row["max_step_data"] = {{"max_step", cycle.size()}};
    Json& options = row["step_datas"] = Json::array();
    // A step holds a list of options, and just those of the player's present step are shown. Each
    // is taken by value, because it gets keys of its own that must not end up in the catalogue.
    for (Json option : cycle.at(static_cast<std::size_t>(steps.step - 1))) {
        option["gacha_id"] = id;
        option["step"] = steps.step;
        options.push_back(std::move(option));
    }
    return row;
}

/// The neighbours' luck arrives in the list as if they had drawn over the last days.
void seedWinners(Call& call) {
    // The first winner drew 2 hours ago, the next 9, then 16, so the catalogue's order is also
    // newest first. Those of high rarity pass through the trigger on gacha_logs like real draws.
    int hoursAgo = 2;
    for (const Json& winner : catalogue(call).at("winners")) {
        call.db.run("INSERT INTO gacha_logs (user, gacha, rarity, kind, item, num, drawn) VALUES (?, ?, ?, ?, ?, 1, ?)",
                    {winner.at(0).get<int>(), winner.at(1).get<int>(), winner.at(2).get<int>(), winner.at(3).get<int>(),
                     winner.at(4).get<int>(), call.now - Time{kHour} * hoursAgo});
        hoursAgo += 7;
    }
}

/// Sends what is still waiting from the last draw to the gift box. False when nothing waits.
bool keepPending(Call& call) {
    const Json rows =
        call.db.rows("SELECT kind, item, num FROM gacha_pending WHERE user = ? ORDER BY idx", {call.user});
    for (const Json& row : rows) {
        sendPresent(call, call.user, -1,
                    {static_cast<ItemKind>(row.at("kind").get<int>()), row.at("item"), row.at("num")}, "轉蛋獎品",
                    GiftLife::Kept);
    }
    // Rows left here would be sent again by the next call, and they would clash with the next
    // draw, whose idx starts at 0 again under the key (user, idx).
    call.db.run("DELETE FROM gacha_pending WHERE user = ?", {call.user});
    if (!rows.empty()) announce(call, Deed::Kind::KeepGachaPrize);
    return !rows.empty();
}

// Builds the whole gacha page: the gachas now running, the latest high prizes with the players who
// drew them, and the caller's own tickets and counts.
void getGacha(Call& call) {
    // The list is read only when no draw is on show, so one still waiting was left behind: it goes to the gift box.
    if (!call.form.has("id")) keepPending(call);
    Json& gachas = call.reply["gachas"] = Json::array();
    std::vector<int> listed;
    for (const Json& gacha : catalogue(call).at("gachas")) {
        if (!running(call, gacha)) continue;
        gachas.push_back(gachaRow(call, gacha));
        listed.push_back(gacha.at("id"));
    }
    call.reply["interior_samples"] = catalogue(call).at("interior_samples");
    // Built once and kept, since its text never changes; the limit is still bound at each call.
    static const std::string latestWinners = fmt::format(
        "SELECT user AS user_id, gacha AS gacha_id, rarity, kind AS item_kind, item AS item_id, "
        "num AS item_num, dttm(drawn) AS create_dttm FROM gacha_logs WHERE {} ORDER BY drawn DESC, id DESC LIMIT ?",
        kWinners);
    Json logs = call.db.rows(latestWinners.c_str(), {kListedWinners});
    std::vector<UserId> winners;
    Json users = Json::array();
    for (const Json& log : logs) {
        const UserId winner = log.at("user_id");
        // One row per player, however many of the listed prizes are theirs. A winner who is not a
        // user gets no row here, though the log entry itself stays in the list.
        if (std::ranges::find(winners, winner) != winners.end() || !userExists(call, winner)) continue;
        winners.push_back(winner);
        users.push_back(userRow(call, winner));
    }
    call.reply["logs"] = std::move(logs);
    call.reply["users"] = std::move(users);
    call.reply["algt"] = held(call, call.user, kAllGachaTicket);
    // The condition is pasted into the statement as it stands, so pass nothing but fixed text, as
    // the calls below do.
    const auto count = [&](const char* where) {
        return call.db.number(
            fmt::format("SELECT COALESCE(SUM(count), 0) FROM gacha_draw_counts WHERE user = ? AND {}", where).c_str(),
            {call.user});
    };
    // The price bands go by the price of one execution, not by the whole payment: ten executions
    // at 50 add 10 to DIA_50 and nothing to DIA_500. Prices under 50 fall into no band.
    call.reply["count_data"] = {
        {"SSR", call.db.number("SELECT count FROM gacha_rare_counts WHERE user = ?", {call.user})},
        {"Return_SP", count("kind = 7")},
        {"DIA_500", count("kind = 5 AND price >= 500")},
        {"DIA_100", count("kind = 5 AND price >= 100 AND price < 500")},
        {"DIA_50", count("kind = 5 AND price >= 50 AND price < 100")},
    };
}

/// Its share of `total`, as the lists print it.
std::string percent(double share) {
    return fmt::format("{:.2f}%", share * 100);
}

// Pairs in "rarities" are a rarity and its weight. Weights are relative and need not add up to
// 100; a rarity that is not listed weighs 0.
int rarityWeight(const Json& gacha, int rarity) {
    for (const Json& pair : gacha.at("rarities")) {
        if (pair.at(0) == rarity) return pair.at(1);
    }
    return 0;
}

int totalWeight(const Json& gacha) {
    int total = 0;
    for (const Json& pair : gacha.at("rarities")) total += pair.at(1).get<int>();
    return total;
}

// A prize in the catalogue is an array: kind, id, number, rarity, priority, weight. Its weight
// counts only against prizes of the same rarity.
int prizeWeightOfRarity(const Json& gacha, int rarity) {
    int total = 0;
    for (const Json& prize : gacha.at("prizes")) {
        if (prize.at(3) == rarity) total += prize.at(5).get<int>();
    }
    return total;
}

void prizeList(Call& call) {
    const Json* gacha = findGacha(call, call.form.integer("id"));
    // The null check has to stand first, as running needs a gacha. An unknown gacha and a closed
    // one get the same code.
    require(gacha && running(call, *gacha), kNoSuchOption);
    // A double, so that the divisions below keep their fractions, and at least 1, so that an empty
    // catalogue entry does not divide by zero.
    const double total = std::max(1, totalWeight(*gacha));
    const Period period = periodOf(call, *gacha);
    const Json fresh = gacha->value("new_prizes", Json::array());
    Json& items = call.reply["items"] = Json::array();
    for (const Json& prize : gacha->at("prizes")) {
        const int rarity = prize.at(3);
        // The rate follows the two stages of drawFrom: the share of the rarity times the share of
        // the prize within it. A rarity weighing 10 of 100, with a prize weighing 2 of its 8,
        // gives 0.1 * 2 / 8 = 0.025, printed as 2.50%. These are the odds of a plain draw, without
        // any guarantee.
        const double ofRarity = std::max(1, prizeWeightOfRarity(*gacha, rarity));
        const ItemKind kind = static_cast<ItemKind>(prize.at(0).get<int>());
        Json& row = items.emplace_back(
            Json{{"item_kind", kind},
                 {"item_id", prize.at(1)},
                 {"item_num", prize.at(2)},
                 {"rarity", rarity},
                 {"priority", prize.at(4)},
                 {"rate", percent(rarityWeight(*gacha, rarity) / total * prize.at(5).get<int>() / ofRarity)},
                 {"have_num", held(call, call.user, kind, prize.at(1))}});
        // A window's new prizes are new for its first days.
        if (period.opened != 0 && std::ranges::find(fresh, prize.at(1)) != fresh.end()) {
            row["new_st_dttm"] = period.start;
            // The end is the first moment of a day: opened on day 87 with 3 new days, a prize
            // stays new through day 89.
            row["new_ed_dttm"] = formatTime(startOfDay(dayOf(period.opened) + gacha->value("new_days", 0)));
        }
    }
    Json& rarities = call.reply["rarities"] = Json::array();
    for (const Json& pair : gacha->at("rarities")) {
        rarities.push_back({{"rarity", pair.at(0)},
                            {"rate", fmt::format("{:.1f}%", pair.at(1).get<int>() / total * 100)},
                            {"ur_contains_ssr", 0}});
    }
}

// The rarity travels with the item because the guarantee, the logs and later the sale price all
// depend on it.
struct Drawn {
    Item item;
    int rarity;
};

// Draws in two stages, first a rarity and then a prize of that rarity. Rarities below atLeast are
// left out of both the total and the walk, so the rest keep their proportions; 0 admits the full
// range of a plain draw.
Drawn drawFrom(Call& call, const Json& gacha, int atLeast) {
    int total = 0;
    for (const Json& pair : gacha.at("rarities")) {
        if (pair.at(0) >= atLeast) total += pair.at(1).get<int>();
    }
    // The roll is used up weight by weight until it falls below zero. With weights 70, 25 and 5, a
    // roll of 80 leaves 10 after the first and -15 after the second, so the second rarity is
    // drawn.
    int roll = call.dice.below(std::max(1, total));
    int rarity = atLeast;
    for (const Json& pair : gacha.at("rarities")) {
        if (pair.at(0) < atLeast) continue;
        // Set before the test, so that if the weights are all 0 and the roll never falls below
        // zero, the last admitted rarity stands.
        rarity = pair.at(0);
        roll -= pair.at(1).get<int>();
        if (roll < 0) break;
    }
    std::vector<const Json*> prizes;
    int weight = 0;
    for (const Json& prize : gacha.at("prizes")) {
        if (prize.at(3) != rarity) continue;
        prizes.push_back(&prize);
        weight += prize.at(5).get<int>();
    }
    // A rarity with a weight but no prizes is an error in the catalogue. It has to be caught here,
    // because back() below needs a prize.
    if (prizes.empty()) refuseMalformed("catalogue");
    int pick = call.dice.below(std::max(1, weight));
    // Stands when the prizes of this rarity all weigh 0 and the walk below picks none.
    const Json* chosen = prizes.back();
    for (const Json* prize : prizes) {
        pick -= prize->at(5).get<int>();
        if (pick < 0) {
            chosen = prize;
            break;
        }
    }
    return {{static_cast<ItemKind>(chosen->at(0).get<int>()), chosen->at(1), chosen->at(2)}, rarity};
}

/// What one execution costs and how many are asked for.
struct Order {
    // Points into the catalogue. An order that orderOf returns has it set, so exec reads it
    // without a check.
    const Json* option = nullptr;
    // For one execution; exec multiplies it.
    Item price{ItemKind::Money};
    int executions = 1;
    // For all executions together, as is the guaranteed number below.
    int prizes = 1;
    int guaranteed = 0;
    int guaranteedRarity = 0;
    ConsumeType purpose = ConsumeType::GachaProduct;
    int product = 0;
    int sub = 0;
};

Item currencyOf(const Json& option) {
    return {option.value("payment_type", 0) == 0 ? ItemKind::Money : ItemKind::Gold, 0, option.value("price", 0)};
}

// Turns the form into an order in one of three ways: an option of the player's present step,
// single draws for the gacha's own tickets, or a product named by pid and sub. Nothing is paid or
// stored here.
Order orderOf(Call& call, const Json& gacha) {
    Order order;
    const bool allTickets = call.form.integerOr("algt", 0) == 1;
    if (gacha.at("type") == 1) {
        const Steps steps = stepsOf(call, gacha.at("id"));
        if (gacha.value("loop_limit_type", 0) != 0) require(steps.loops < gacha.value("loop_limit_num", 0), kLoopOver);
        const int sub = call.form.integer("ssub");
        // Only the present step is searched, so an option of another step ends as kNoSuchOption
        // below.
        for (const Json& option : gacha.at("steps").at(static_cast<std::size_t>(steps.step - 1))) {
            if (option.at("sub_id") == sub) order.option = &option;
        }
        order.purpose = ConsumeType::GachaStep;
    } else if (call.form.has("ticket")) {
        const int count = call.form.integer("ticket", 1, 10);
        // Tickets are not tied to a product. The first one is named merely so that the spending
        // list has a row to show, and its price, limit and guarantee are passed over by returning
        // early. The draw is recorded under product 0 and sub 0.
        order.option = &gacha.at("products").at(0);
        order.price = {ItemKind::GachaTicket, gacha.value("ticket_id", 0), 1};
        order.executions = count;
        order.prizes = count;
        return order;
    } else {
        const int pid = call.form.integer("pid"), sub = call.form.integer("sub");
        for (const Json& option : gacha.at("products")) {
            if (option.at("id") == pid && option.at("sub_id") == sub) order.option = &option;
        }
        // Checked here already, because the limit below reads the option.
        require(order.option != nullptr, kNoSuchOption);
        order.product = pid;
        order.sub = sub;
        if (order.option->value("limit_type", 0) > 0) require(buyable(call, gacha, *order.option) > 0, kLimitReached);
    }
    require(order.option != nullptr, kNoSuchOption);
    const Json& option = *order.option;
    const int prizeNum = std::max(1, option.value("prize_num", 1));
    // A quantity counts only for an option of a single prize. With qty 3, such an option is
    // executed and paid three times for 3 prizes, while an option of ten prizes ignores it and
    // gives 10 for one price.
    order.executions = prizeNum == 1 && call.form.has("qty") ? call.form.integer("qty", 1, 10) : 1;
    order.prizes = prizeNum * order.executions;
    order.guaranteed = option.value("confirmed_item_num", 0) * order.executions;
    order.guaranteedRarity = option.value("confirmed_rarity", 0);
    if (allTickets) {
        // Here "algt" in the option is the number of tickets one execution takes; an option
        // without it cannot be had for them.
        require(option.value("algt", 0) >= 1, kNoSuchOption);
        order.price = {kAllGachaTicket, 0, option.value("algt", 0)};
    } else {
        // Without this, an option that lacks a price would be drawn for 0.
        require(option.value("price", 0) > 0, kNoSuchOption);
        order.price = currencyOf(option);
    }
    return order;
}

/// The drawn option as the spending list names it: the gacha's name before the option's, which alone says only how
/// many draws it makes.
Json spentOn(Call& call, const Json& gacha, const Json& option, ConsumeType purpose, bool byTicket) {
    // Made before the draw is recorded, so "buyable" and "step" show where the player stood when
    // paying.
    Json row = purpose == ConsumeType::GachaStep ? option : productRow(call, gacha, option);
    row["gacha_id"] = gacha.at("id");
    if (purpose == ConsumeType::GachaStep) row["step"] = stepsOf(call, gacha.at("id")).step;
    const std::string name = gacha.value("name", "");
    row["name"] = byTicket ? name : fmt::format("{} {}", name, option.value("name", ""));
    return row;
}

int shortageCode(const Item& price) {
    switch (price.kind) {
    case ItemKind::Money: return kMoneyShort;
    case ItemKind::Gold: return kGoldShort;
    case ItemKind::GachaTicket: return kTicketsShort;
    // All-gacha tickets end up here, as their kind is a cast number and not a named one.
    default: return kAllTicketsShort;
    }
}

// Pays first, then rolls, and leaves the prizes pending until commit or keepPending settles them.
// The items in the reply are thus drawn but not yet held.
void exec(Call& call) {
    const int id = call.form.has("id") ? call.form.integer("id") : 0;
    const Json* gacha = nullptr;
    if (id != 0) {
        gacha = findGacha(call, id);
    } else {
        // Without an id, the product alone finds its gacha. Type 1 is passed over, since its
        // options lie under steps and not products.
        const int pid = call.form.integer("pid");
        for (const Json& candidate : catalogue(call).at("gachas")) {
            if (candidate.at("type") != 0) continue;
            for (const Json& product : candidate.at("products")) {
                if (product.at("id") == pid) gacha = &candidate;
            }
        }
    }
    require(gacha != nullptr, kNoSuchOption);
    require(running(call, *gacha), kClosed);
    // A draw that was never settled goes to the gift box before the next one.
    keepPending(call);

    const Order order = orderOf(call, *gacha);
    Item total = order.price;
    // Three executions at 50 are paid as 150 in one go, while the record below keeps 3 and 50
    // apart.
    total.count *= order.executions;
    require(pay(call, call.user, total, order.purpose,
                spentOn(call, *gacha, *order.option, order.purpose, order.price.kind == ItemKind::GachaTicket)),
            shortageCode(total));
    // The trigger on this table adds the executions to gacha_draw_counts, which is what the limits
    // are checked against.
    call.db.run("INSERT INTO gacha_draws (user, gacha, product, sub, count, kind, price) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {call.user, gacha->at("id").get<int>(), order.product, order.sub, order.executions, total.kind,
                 order.price.count});

    std::vector<Drawn> drawn;
    for (int i = 0; i < order.prizes; ++i) drawn.push_back(drawFrom(call, *gacha, 0));
    // The guarantee replaces the last plain draws.
    int lacking = order.guaranteed - static_cast<int>(std::ranges::count_if(
                                         drawn, [&](const Drawn& d) { return d.rarity >= order.guaranteedRarity; }));
    // Draws that already reach the guaranteed rarity count towards it. With one prize guaranteed
    // among ten and none that good, the tenth is drawn again from the better rarities; if one is
    // there already, lacking is 0 and nothing changes.
    for (auto it = drawn.rbegin(); lacking > 0 && it != drawn.rend(); ++it) {
        if (it->rarity >= order.guaranteedRarity) continue;
        *it = drawFrom(call, *gacha, order.guaranteedRarity);
        --lacking;
    }

    Json& items = call.reply["items"] = Json::array();
    int idx = 0;
    for (const Drawn& d : drawn) {
        // New means neither held now nor ever drawn, so a prize that was sold at once is not new
        // the next time. The test has to come before the log entry below: of two equal prizes in
        // one draw, the first is new and the second is not.
        const bool fresh = held(call, call.user, d.item.kind, d.item.id) == 0 &&
                           call.db.number(
                               "SELECT EXISTS (SELECT 1 FROM gacha_logs WHERE user = ? AND kind = ? AND "
                               "item = ?)",
                               {call.user, d.item.kind, d.item.id}) == 0;
        // The idx is what commit's "sell" refers to. It can start at 0 because keepPending has
        // emptied the player's rows.
        call.db.run("INSERT INTO gacha_pending (user, idx, kind, item, num, rarity) VALUES (?, ?, ?, ?, ?, ?)",
                    {call.user, idx, d.item.kind, d.item.id, d.item.count, d.rarity});
        call.db.run("INSERT INTO gacha_logs (user, gacha, rarity, kind, item, num, drawn) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {call.user, gacha->at("id").get<int>(), d.rarity, d.item.kind, d.item.id, d.item.count, call.now});
        items.push_back({{"item_kind", d.item.kind},
                         {"item_id", d.item.id},
                         {"item_num", d.item.count},
                         {"rarity", d.rarity},
                         {"new", fresh ? 1 : 0},
                         {"idx", idx++}});
    }

    if (gacha->at("type") == 1) {
        // Moves on only after the draw, as orderOf and spentOn both read the step being paid for.
        // In a cycle of 5 steps, the fifth leads back to step 1 and adds a loop.
        Steps steps = stepsOf(call, gacha->at("id"));
        if (++steps.step > static_cast<int>(gacha->at("steps").size())) {
            steps.step = 1;
            ++steps.loops;
        }
        call.db.run("INSERT OR REPLACE INTO gacha_steps (user, gacha, step, loops) VALUES (?, ?, ?, ?)",
                    {call.user, gacha->at("id").get<int>(), steps.step, steps.loops});
    }
    const bool high = std::ranges::any_of(drawn, [](const Drawn& d) { return d.rarity >= kHighRarity; });
    call.reply["direction"] = gacha->at("id");
    call.reply["lowest_rarity"] = order.guaranteed > 0 ? order.guaranteedRarity : 0;
    // The banner hints at luck now and then, and always at a guarantee.
    call.reply["rate_id"] = order.guaranteed > 0 ? 3 : (high && call.dice.chance(50) ? 1 : 0);
}

// Settles the pending draw as a whole: prizes whose idx is in "sell" become money, and the others
// go to the gift box. Without "sell" they are all kept.
void commit(Call& call) {
    const Json rows =
        call.db.rows("SELECT idx, kind, item, num, rarity FROM gacha_pending WHERE user = ? ORDER BY idx", {call.user});
    require(!rows.empty(), kNothingPending);
    const std::vector<int> sell = call.form.has("sell") ? call.form.ids("sell") : std::vector<int>{};
    // The whole list is checked before anything is sold or sent. An idx named twice does no harm,
    // since the loop below goes over the rows and sells each one once.
    for (const int idx : sell) {
        require(std::ranges::any_of(rows, [idx](const Json& row) { return row.at("idx") == idx; }), kNotDrawn);
    }
    const Json& prices = catalogue(call).at("sale_price");
    std::int64_t sum = 0;
    int sold = 0, unsold = 0;
    for (const Json& row : rows) {
        const Item item{static_cast<ItemKind>(row.at("kind").get<int>()), row.at("item"), row.at("num")};
        if (std::ranges::find(sell, row.at("idx").get<int>()) != sell.end()) {
            // The price list is indexed by rarity, held within 0 to 4, so it needs an entry for
            // each of these five. The price is per piece: 3 pieces at 30 bring 90.
            const auto rarity = static_cast<std::size_t>(std::clamp(row.at("rarity").get<int>(), 0, 4));
            sum += prices.at(rarity).get<std::int64_t>() * item.count;
            ++sold;
        } else {
            sendPresent(call, call.user, -1, item, "轉蛋獎品", GiftLife::Kept);
            ++unsold;
        }
    }
    if (sum > 0) give(call, call.user, {ItemKind::Money, 0, sum});
    // A second commit then finds no rows and is refused with kNothingPending, so a draw is not
    // paid out twice.
    call.db.run("DELETE FROM gacha_pending WHERE user = ?", {call.user});
    if (unsold > 0) announce(call, Deed::Kind::KeepGachaPrize);
    call.reply["sum"] = sum;
    call.reply["sold"] = sold;
    call.reply["unsold"] = unsold;
}

void setUpAllTickets(Call& call) {
    const int count = call.form.integer("count", 0);
    // Clearing first makes the count exact instead of adding it to what is held; 0 leaves the
    // player with none.
    call.db.run("DELETE FROM holdings WHERE user = ? AND kind = ?", {call.user, kAllGachaTicket});
    if (count > 0) give(call, call.user, {kAllGachaTicket, 0, count});
}

/// The player has run a step-up gacha's cycle that many times.
void setUpGachaLoops(Call& call) {
    // Starts at step 1 of the next cycle. The values go in by position, so they follow the column
    // order of gacha_steps.
    call.db.run("INSERT OR REPLACE INTO gacha_steps VALUES (?, ?, 1, ?)",
                {call.user, call.form.integer("id"), call.form.integer("loops", 0)});
}

void prepareTickets(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    give(call, call.user, {ItemKind::GachaTicket, 1, 3});
    give(call, call.user, {kAllGachaTicket, 0, 5});
}

/// A prepared player drew ten from the first gacha two days ago, for gold, and kept what came out.
void prepareDraw(Call& call, Preset preset) {
    // Writes only to the spending list. No draw is recorded, so the player's limits and counts
    // stay untouched.
    if (preset == Preset::New) return;
    const Json& gacha = catalogue(call).at("gachas").at(0);
    for (const Json& option : gacha.at("products")) {
        // The first product sold for gold is the one shown; if the gacha has none, nothing is
        // logged.
        if (option.value("payment_type", 0) != 1) continue;
        const Item price{ItemKind::Gold, 0, option.value("price", 0)};
        const Json info = spentOn(call, gacha, option, ConsumeType::GachaProduct, false);
        logSpending(call, call.user, price, ConsumeType::GachaProduct, info, call.now - 2 * Time{kDay});
        return;
    }
}

/// A world saved before the draws were counted as they came counts them once.
void countDraws(Call& call) {
    // Draws made since the triggers exist may have been counted already. Clearing the table, and
    // replacing the rows of gacha_rare_counts below, keeps them from being counted twice or
    // clashing with the primary key.
    call.db.run("DELETE FROM gacha_draw_counts");
    call.db.run(
        "INSERT INTO gacha_draw_counts SELECT user, gacha, product, sub, kind, price, SUM(count) FROM "
        "gacha_draws GROUP BY user, gacha, product, sub, kind, price");
    call.db.run(fmt::format("INSERT OR REPLACE INTO gacha_rare_counts SELECT user, COUNT(*) FROM gacha_logs WHERE {} "
                            "GROUP BY user",
                            kWinners)
                    .c_str());
}

} // namespace

void addGachaModule(Registry& registry) {
    // The two count tables are filled by the triggers, and by countDraws once, so code that
    // inserts into gacha_draws or gacha_logs must not raise the counts itself. Deleting or
    // changing rows there would leave the counts as they were.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS gacha_pending (
            user INTEGER, idx INTEGER, kind INTEGER, item INTEGER, num INTEGER, rarity INTEGER,
            PRIMARY KEY (user, idx));
        CREATE TABLE IF NOT EXISTS gacha_draws (
            user INTEGER, gacha INTEGER, product INTEGER, sub INTEGER, count INTEGER, kind INTEGER, price INTEGER);
        CREATE TABLE IF NOT EXISTS gacha_steps (
            user INTEGER, gacha INTEGER, step INTEGER, loops INTEGER, PRIMARY KEY (user, gacha));
        CREATE TABLE IF NOT EXISTS gacha_logs (
            id INTEGER PRIMARY KEY, user INTEGER, gacha INTEGER, rarity INTEGER, kind INTEGER, item INTEGER,
            num INTEGER, drawn INTEGER);
        -- What a player has drawn, kept as it grows: a page or a draw reads these, never the whole history.
        CREATE TABLE IF NOT EXISTS gacha_draw_counts (
            user INTEGER, gacha INTEGER, product INTEGER, sub INTEGER, kind INTEGER, price INTEGER, count INTEGER,
            PRIMARY KEY (user, gacha, product, sub, kind, price)) WITHOUT ROWID;
        CREATE TABLE IF NOT EXISTS gacha_rare_counts (user INTEGER PRIMARY KEY, count INTEGER);
        CREATE TRIGGER IF NOT EXISTS gacha_draws_counted AFTER INSERT ON gacha_draws BEGIN
            INSERT INTO gacha_draw_counts VALUES (new.user, new.gacha, new.product, new.sub, new.kind, new.price,
                new.count) ON CONFLICT DO UPDATE SET count = count + excluded.count;
        END;
        CREATE TRIGGER IF NOT EXISTS gacha_rare_counted AFTER INSERT ON gacha_logs WHEN new.rarity >= 3 BEGIN
            INSERT INTO gacha_rare_counts VALUES (new.user, 1) ON CONFLICT DO UPDATE SET count = count + 1;
        END)");
    registry.index("gacha_draws", "user");
    registry.index("gacha_logs", "user");
    // The latest winners are read newest first from the few of them, not found among every prize ever drawn.
    registry.index("gacha_logs", "drawn DESC, id DESC", kWinners);
    // Serves the test in exec for whether a prize was ever drawn, which runs for every prize the
    // player does not hold.
    registry.index("gacha_logs", "user, kind, item");
    registry.seed("gacha winners", seedWinners);
    registry.seed("gacha draw counts", countDraws);
    registry.command("gacha.get_gacha", getGacha);
    registry.command("gacha.prize_list", prizeList);
    registry.command("gacha.exec", exec);
    registry.command("gacha.commit", commit);
    registry.prepare(prepareTickets);
    registry.prepare(prepareDraw);
    registry.setUp("algt", "count", setUpAllTickets);
    registry.setUp("gacha_loops", "id loops", setUpGachaLoops);
}

} // namespace grelo::server
