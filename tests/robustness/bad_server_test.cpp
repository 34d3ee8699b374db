#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "robustness/first_week.h"

namespace grelo {
namespace {

using server::Mishap;
using Document = nlohmann::ordered_json;
using Pointer = Document::json_pointer;

/// The cases are dealt out to this many tests, which can run side by side.
constexpr int hands = 4;
/// No command gives this code a meaning.
constexpr int strangeCode = 77;

struct Case {
    std::string api;
    std::string what;
    Mishap mishap;
    bool mustTell = true;
    int outing = 0;
};

/// Each hand plays one case, from its own part of the day; with GRELO_EVERY=N, every Nth. GRELO_ONLY is a pattern for
/// the cases to choose from.
void play(std::vector<Case> cases, int hand) {
    if (const char* only = std::getenv("GRELO_ONLY")) {
        const std::regex pattern(only);
        std::erase_if(cases,
                      [&](const Case& each) { return !std::regex_search(each.api + ", " + each.what, pattern); });
    }
    const char* every = std::getenv("GRELO_EVERY");
    const std::size_t stride = every ? std::max(1, std::atoi(every)) : (cases.size() / hands + 1) | 1;
    int played = 0;
    for (std::size_t i = hand * stride; i < cases.size(); i += hands * stride, ++played) {
        const auto& [api, what, mishap, mustTell, outing] = cases[i];
        // A crash leaves this as the last line.
        fmt::print(stderr, "case {}: {}, {}\n", i, api, what);
        const std::string trouble = surviveMishap(api, mishap, mustTell, outing);
        if (!trouble.empty()) ADD_FAILURE() << api << ", " << what << ": " << trouble;
    }
    fmt::print("played {} of {} cases\n", played, cases.size());
}

/// Every key of a reply. The first row of a list, or of an object keyed by ids, stands for all.
void collectKeys(const Document& value, const Pointer& place, std::vector<Pointer>& keys) {
    if (!value.is_structured()) return;
    for (const auto& [key, child] : value.items()) {
        keys.push_back(place / key);
        collectKeys(child, place / key, keys);
        if (!key.empty() && std::isdigit(static_cast<unsigned char>(key[0]))) break;
    }
}

/// Every reply carries the versions, the server's time and the player's figures, and one place reads them for all, so
/// they are struck at the first command only. "res_code" is not among them: screens read it too.
bool isEnvelope(const Pointer& key) {
    static const std::set<std::string> envelope = {"const_ver",     "last_app_ver", "last_appdata_rev",
                                                   "last_data_ver", "request_dttm", "user_param"};
    Pointer top = key;
    while (!top.parent_pointer().empty()) top = top.parent_pointer();
    return envelope.contains(top.back());
}

struct Damage {
    const char* name;
    void (*apply)(Document& reply, const Pointer& key);
};

constexpr Damage damages[] = {
    {"missing",
     [](Document& reply, const Pointer& key) {
         Document& parent = reply[key.parent_pointer()];
         parent.is_array() ? parent.erase(0) : void(parent.erase(key.back()));
     }},
    {"null", [](Document& reply, const Pointer& key) { reply[key] = nullptr; }},
    {"of a wrong type",
     [](Document& reply, const Pointer& key) {
         reply[key] = reply[key].is_string() ? Document{{"a", {1}}} : Document("x");
     }},
    {"huge", [](Document& reply, const Pointer& key) { reply[key] = std::numeric_limits<int>::max(); }},
    {"negative", [](Document& reply, const Pointer& key) { reply[key] = -7; }},
};

Mishap damaging(const Pointer& key, const Damage& damage) {
    const auto edit = [key, damage](const std::string&, std::string& text) {
        Document reply = Document::parse(text);
        if (reply.contains(key)) damage.apply(reply, key);
        text = reply.dump();
    };
    return {.kind = Mishap::Kind::Patch, .edit = edit};
}

class BadServer : public testing::TestWithParam<int> {};

TEST_P(BadServer, AFailedCommandGetsAMessageAndAWayOn) {
    std::vector<Case> cases;
    for (const auto& [api, reply, outing] : recordFirstWeek()) {
        // The title and the shop simply do without their banner; the shop's front page without its badges.
        const bool matters = api != "data.get_rotation_banner" && api != "shop.get_product";
        cases.push_back({api, "refused", {.kind = Mishap::Kind::Refuse, .code = strangeCode}, matters, outing});
        cases.push_back({api, "dropped", {.kind = Mishap::Kind::Drop}, true, outing});
        cases.push_back({api, "stalled", {.kind = Mishap::Kind::Stall}, true, outing});
        cases.push_back({api, "garbled", {.kind = Mishap::Kind::Garble}, true, outing});
    }
    play(cases, GetParam());
}

TEST_P(BadServer, ADamagedReplyLeavesAWayOn) {
    std::vector<Case> cases;
    std::set<Pointer> envelopesStruck;
    for (const auto& [api, reply, outing] : recordFirstWeek()) {
        std::vector<Pointer> keys;
        collectKeys(Document::parse(reply), Pointer(), keys);
        for (const Pointer& key : keys) {
            if (isEnvelope(key) && !envelopesStruck.insert(key).second) continue;
            for (const Damage& damage : damages) {
                cases.push_back({api, key.to_string() + " " + damage.name, damaging(key, damage), false, outing});
            }
        }
    }
    play(cases, GetParam());
}

TEST(BadServerCases, RepliesThatOnceLeftNoWayOn) {
    const std::pair<const char*, const char*> patches[] = {
        {"farm.get_info", R"({"last_app_ver":"x"})"},
        {"data.get_split", R"({"splits":[{"id":3,"column_sum":2147483647,"limit":100}]})"},
        {"get_initial_avatar", R"({"equip":[[101,102]]})"},
    };
    const Damage &huge = damages[3], &negative = damages[4];
    const std::tuple<const char*, const char*, const Damage&> damaged[] = {
        {"user.mypage2", "/login_bonus/0/ed_dttm", negative},
        // A package that cannot be fetched: its error came up under the terms of use, which lay over it.
        {"data.get_dl_list", "/target/0/path", huge},
        // Asking a friend to marry read the friend's divorce time as a date.
        {"user.get_profile", "/profile/divorce_dttm", negative},
        // The notice box, the quests' history, the gacha's log and the contest's clock read times as they drew them.
        {"notice.list", "/user_history/0/dttm", negative},
        {"quest.list", "/finish_quests/0/finish_dttm", negative},
        {"gacha.get_gacha", "/logs/0/create_dttm", negative},
        {"contest.get_entrant", "/contest/ed_dttm", huge},
    };
    const std::vector<WeekCommand> week = recordFirstWeek();
    for (const auto& [api, key, damage] : damaged) {
        const auto command = std::ranges::find(week, std::string(api), &WeekCommand::api);
        ASSERT_NE(command, week.end()) << api;
        EXPECT_EQ(surviveMishap(api, damaging(Pointer(key), damage), false, command->outing), "")
            << api << key << " " << damage.name;
    }
    for (const auto& [api, patch] : patches) {
        EXPECT_EQ(surviveMishap(api, {.kind = Mishap::Kind::Patch, .patch = patch}, false), "") << api << patch;
    }
}

INSTANTIATE_TEST_SUITE_P(Hand, BadServer, testing::Range(0, hands));

} // namespace
} // namespace grelo
