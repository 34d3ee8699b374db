#include <map>
#include <memory>
#include <set>

#include "localserver/core/database.h"
#include "localserver/core/registry.h"
#include "localserver/modules.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// Numbers at and past the edges of the widths that rules add and multiply in.
constexpr const char* kExtremes[] = {"2147483647", "2147483648",          "-2147483648",
                                     "4294967298", "9223372036854775807", "-1"};

/// Every field that some command reads as a number (`Form::integer` and its kin), whatever it names.
const std::vector<std::string> kNumberFields = split(
    "about algt amount bd bm bp by color cost_id count couple day days disp exp f farm_owner_user_id "
    "field first genre gold good grade hours husband id idx item_kind kind kstate level limit list loops "
    "money no num object object_id offset ouid owner p partner pid points purchase qid qty random_farm "
    "reply scene seconds sex sort sort_kind ssub stance status sub ticket tid topic tuid type uid user "
    "watch wife writer delete from int str effect bless farm married notice value",
    ' ');
/// Fields of comma-separated ids.
constexpr const char* kIdFields[] = {"applicationList", "approvalList",   "avatar",        "ids",
                                     "ids[]",           "item_id",        "sell",          "types",
                                     "users",           "coupleFarmList", "singleFarmList"};
/// Fields of JSON rows of numbers, whatever their width, or of one number.
constexpr const char* kRowFields[] = {"add", "crop", "item", "present", "remove"};

bool isRows(const std::string& field) {
    return std::ranges::find(kRowFields, field) != std::end(kRowFields);
}

/// What a command needs, past numbers of 1, to reach the rules that its numbers meet.
const std::map<std::string, Fields> kReaching = {
    {"interior.change", {{"add", "[[3,9]]"}, {"remove", "[]"}}},
    {"shop.buy", {{"id", "20"}}},
    {"present.send", {{"tuid", "41"}, {"kind", "0"}, {"f", "0"}}},
    {"present.send_multiple_repair", {{"tuid", "41"}, {"kind", "0"}, {"present", "[[1,1,0]]"}, {"f", "0"}}},
    {"user.sell_crop", {{"crop", "[[1,0,1]]"}}},
    {"user.up_status", {{"int", "0"}}},
    {"farm.set_object", {{"farm", "0"}, {"ouid", "1001"}, {"add", "[[15,1,0]]"}, {"remove", "[]"}}},
    {"farm.seed", {{"farm", "0"}, {"ouid", "1001"}, {"field", "14"}}},
    {"gacha.exec", {{"pid", "102"}}},
    {"item_dictionary.get_item_data", {{"item_kind", "2"}}},
};

/// A form whose every number is 1, with the texts that commands need to get as far as their numbers.
Fields plainForm(const std::string& api) {
    Fields form{{"text", "看"}, {"comment", "你好"}, {"message", "早安"}};
    for (const std::string& field : kNumberFields) form[field] = "1";
    for (const char* field : kIdFields) form[field] = "1";
    for (const char* field : kRowFields) form[field] = "[[1,1]]";
    if (const auto reaching = kReaching.find(api); reaching != kReaching.end()) {
        for (const auto& [field, value] : reaching->second) form[field] = value;
    }
    return form;
}

/// The forms that put `value` in `field` wherever a number may stand there: in place of each number of the
/// command's own row, or of rows of 1 of any width.
std::vector<std::string> placings(const std::string& api, const std::string& field, const std::string& value) {
    if (!isRows(field)) return {value};
    std::vector<std::vector<std::string>> shapes = {{"1"}, {"1", "1"}, {"1", "1", "1"}};
    const std::string own = plainForm(api).at(field);
    if (own != "[[1,1]]") shapes.push_back(split(own.substr(2, own.size() - 4), ','));
    std::vector<std::string> rows = {value};
    for (const auto& shape : shapes) {
        for (std::size_t at = 0; at < shape.size(); ++at) {
            std::vector<std::string> row = shape;
            row[at] = value;
            rows.push_back(fmt::format("[[{}]]", fmt::join(row, ",")));
        }
    }
    rows.push_back(fmt::format(R"({{"1":[{{"k":{0},"i":{0}}}]}})", value));
    return rows;
}

/// Says whether a refusal names `field` as what it could not read.
bool refusedFor(const Json& reply, const std::string& field) {
    const std::string error = reply.value("error", "");
    return error == "bad " + field || error.starts_with(field + " ");
}

/// The number fields that `api` reads, in the order it reads them: each in turn is sent as no number until the
/// command is refused for some other reason or done.
std::vector<std::string> fieldsRead(Device& device, const std::string& api) {
    Fields form = plainForm(api);
    std::vector<std::string> unread;
    for (const std::string& field : kNumberFields) unread.emplace_back(field);
    for (const char* field : kIdFields) unread.emplace_back(field);
    for (const char* field : kRowFields) unread.emplace_back(field);
    std::vector<std::string> read;
    for (;;) {
        Fields probe = form;
        for (const std::string& field : unread) probe[field] = isRows(field) ? "[x" : "x";
        const Json reply = device.send(api, probe);
        const auto named =
            std::ranges::find_if(unread, [&](const std::string& field) { return refusedFor(reply, field); });
        if (named == unread.end()) return read;
        read.push_back(*named);
        unread.erase(named);
    }
}

class Numbers : public testing::Test {
protected:
    Numbers() : world("numbers", "married"), open(std::make_unique<OpenWorld>(world)) {}

    /// The columns of the saved world that hold an integer past what a 32-bit rule could make of a number, or below
    /// 0 (as "table.column-").
    std::set<std::string> columnsPastTheEdges() {
        Database db(world.file);
        std::set<std::string> found;
        for (const Json& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'")) {
            const std::string name = table.at("name");
            // One pass over each table: for each column, whether it holds a number past 32 bits, and one below 0.
            std::vector<std::string> columns, tests;
            for (const Json& column : db.rows(("SELECT name FROM pragma_table_info('" + name + "')").c_str())) {
                const std::string& col = columns.emplace_back(column.at("name"));
                const std::string integer = fmt::format("typeof(\"{0}\") = 'integer' AND \"{0}\"", col);
                // Named so that the row's keys come in the columns' order.
                tests.push_back(fmt::format("IFNULL(MAX({} NOT BETWEEN -2147483647 AND 2147483646), 0) AS c{:03}",
                                            integer, tests.size()));
                tests.push_back(fmt::format("IFNULL(MAX({} < 0), 0) AS c{:03}", integer, tests.size()));
            }
            const Json row = db.row(fmt::format("SELECT {} FROM \"{}\"", fmt::join(tests, ", "), name).c_str());
            for (std::size_t at = 0; at < tests.size(); ++at) {
                if (row.at(fmt::format("c{:03}", at)) != 0)
                    found.insert(name + "." + columns[at / 2] + (at % 2 ? "-" : ""));
            }
        }
        return found;
    }

    SavedWorld world;
    std::unique_ptr<OpenWorld> open;
};

TEST_F(Numbers, NoCommandStoresANumberPastItsRulesWhateverWidthItIsSentIn) {
    Registry registry;
    addModules(registry);
    Device& device = open->device;
    const std::set<std::string> before = columnsPastTheEdges();
    int sent = 0;
    for (const std::string& api : registry.commandNames()) {
        // Some commands end the caller's session or account, which leaves nothing to try the rest with.
        if (api == "transfer" || api == "user.issue_transfer_code" || api == "logout") continue;
        const std::vector<std::string> read = fieldsRead(device, api);
        if (read.empty()) continue;
        // Each value in turn, looked for before the next can overwrite it; a refused command changes nothing.
        for (const char* value : kExtremes) {
            bool taken = false;
            for (const std::string& field : read) {
                for (const std::string& placed : placings(api, field, value)) {
                    Fields form = plainForm(api);
                    form[field] = placed;
                    const Device::Response response = device.post(api, form);
                    ++sent;
                    ASSERT_EQ(response.status, 200) << api << " " << field << "=" << placed;
                    const Json reply = Json::parse(response.body, nullptr, false);
                    ASSERT_TRUE(reply.contains("res_code")) << api << " " << field << "=" << placed;
                    taken = taken || reply.at("res_code") == 0;
                }
            }
            if (taken) EXPECT_EQ(columnsPastTheEdges(), before) << api << " " << value;
        }
    }
    EXPECT_GT(sent, 1000);
}

/// The columns of `file` that hold `value` somewhere, as "table.column".
std::vector<std::string> columnsHolding(const std::filesystem::path& file, std::int64_t value) {
    Database db(file);
    std::vector<std::string> found;
    for (const Json& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        const std::string name = table.at("name");
        for (const Json& column : db.rows(("SELECT name FROM pragma_table_info('" + name + "')").c_str())) {
            const std::string col = column.at("name");
            const std::string sql = fmt::format("SELECT COUNT(*) FROM \"{}\" WHERE \"{}\" = ?", name, col);
            if (db.number(sql.c_str(), {value}) > 0) found.push_back(name + "." + col);
        }
    }
    return found;
}

TEST_F(Numbers, NoCommandWritesAnythingForAPlayerWhoDoesNotExist) {
    Registry registry;
    addModules(registry);
    // One past every player, and one among the neighbours' ids that none of them has; beside them every other number
    // 0 and then 1, which opens a command's other forms (the couple farm, a random farm, a page).
    for (const int nobody : {987654, 973}) {
        for (const char* others : {"0", "1"}) {
            Fields form = plainForm("");
            for (const std::string& field : kNumberFields) form[field] = others;
            form["scene"] = "0";
            for (const char* field :
                 {"tuid", "ouid", "owner", "user", "uid", "farm_owner_user_id", "writer", "tid", "husband", "wife"}) {
                form[field] = std::to_string(nobody);
            }
            const std::vector<std::string> before = columnsHolding(world.file, nobody);
            for (const std::string& api : registry.commandNames()) {
                if (api == "transfer" || api == "user.issue_transfer_code" || api == "logout") continue;
                if (open->device.send(api, form).at("res_code") != 0) continue;
                ASSERT_EQ(columnsHolding(world.file, nobody), before) << api << " for " << nobody;
            }
        }
    }
}

} // namespace
} // namespace grelo::server
