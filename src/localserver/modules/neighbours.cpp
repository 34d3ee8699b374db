#include "localserver/modules/neighbours.h"

#include "localserver/core/registry.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

using enum Sex;

struct Neighbour {
    UserId id;
    const char* name;
    Sex sex;
    int level;
};

constexpr Neighbour kNeighbours[] = {
    {41, "阿土伯", Man, 72},     {42, "小滿", Woman, 24}, {43, "大樹", Man, 31},   {44, "蜜柑", Woman, 28},
    {45, "阿海", Man, 18},       {46, "小葵", Woman, 21}, {47, "麥克", Man, 45},   {48, "櫻花樹下的貓", Woman, 39},
    {49, "豆豆", Woman, 9},      {50, "阿凱", Man, 14},   {51, "米粒", Woman, 12}, {52, "山豬哥", Man, 56},
    {53, "芋圓", Woman, 48},     {54, "小黑", Man, 6},    {55, "茉莉", Woman, 33}, {56, "阿德", Man, 27},
    {57, "布丁", Woman, 16},     {58, "稻香", Man, 63},   {59, "月見", Woman, 60}, {60, "Leo", Man, 11},
    {61, "奶茶半糖", Woman, 19}, {62, "阿翔", Man, 36},   {63, "小鹿", Woman, 42}, {64, "地瓜王", Man, 84},
    {65, "棉花糖", Woman, 7},    {66, "石頭", Man, 22},   {67, "Nina", Woman, 25}, {68, "風鈴", Woman, 51},
    {69, "阿布", Man, 4},        {77, "青禾", Man, 30},
};

struct Marriage {
    UserId husband;
    UserId wife;
    int level;
};

constexpr Marriage kMarriages[] = {{43, 44, 18}, {45, 46, 8}, {47, 48, 26}, {52, 53, 30}, {58, 59, 44}, {62, 63, 22}};

/// They befriend every newcomer, so that there is someone to visit from the first day.
constexpr UserId kWelcomingFriends[] = {42, 43, 44, 77};
constexpr UserId kLaterFriends[] = {41, 45, 46, 47, 48};
constexpr int kFriendshipPerId = 7;
/// A single neighbour who takes any proposal at once, so that a player can meet an instant yes.
constexpr UserId kEagerNeighbour = 55;
constexpr int kMarriedCoupleLevel = 12;
constexpr int kVeteranCoupleLevel = 70;
/// A veteran's friend list is long: with the neighbours above and the spouse, this many friends in all.
constexpr int kVeteranFriends = 200;

/// Acquaintances made over the years, named from two syllables so that no two are alike.
void befriendAcquaintances(Call& call) {
    constexpr std::array kFirst = {"小", "阿", "大", "老", "美", "金", "銀", "春", "夏", "秋",
                                   "冬", "晴", "雲", "星", "月", "花", "竹", "松", "梅", "蘭"};
    constexpr std::array kSecond = {"寶", "明", "玉", "樂", "豆", "果", "苗", "穗", "禾", "橘"};
    const auto have = static_cast<int>(call.db.number("SELECT COUNT(*) FROM friendships WHERE user = ?", {call.user}));
    for (int i = 0; i < kVeteranFriends - have; ++i) {
        const std::string name = fmt::format("{}{}", kFirst[std::size_t(i) % kFirst.size()],
                                             kSecond[std::size_t(i) / kFirst.size() % kSecond.size()]);
        const UserId id = createUser(
            call, {name, i % 2 ? Woman : Man, fmt::format("{}-{:02}-{:02}", 1975 + i % 30, 1 + i % 12, 1 + i % 28)});
        setLevel(call, id, 5 + i * 7 % 80);
        befriend(call, call.user, id, i * 3 % 400);
        call.db.run("UPDATE friendships SET since = ? WHERE user IN (?2, ?3) AND friend IN (?2, ?3)",
                    {call.now - Time(1 + i * 5 % 900) * kDay, call.user, id});
    }
}

void seedNeighbours(Call& call) {
    for (const auto& [id, name, sex, level] : kNeighbours) {
        const std::string birthday = fmt::format("{}-{:02}-{:02}", 1980 + id % 22, 1 + id % 12, 1 + id % 28);
        createUser(call, {name, sex, birthday, id % 3 != 0}, id);
        setLevel(call, id, level);
    }
    for (const auto& [husband, wife, level] : kMarriages) marry(call, husband, wife, level);
}

/// The neighbours have always been about lately.
void refreshLogins(Call& call) {
    call.db.run("UPDATE users SET last_login = ? - (id - 40) * ? WHERE id < ?", {call.now, kHour, kFirstPlayerId});
}

/// They keep coming as the server's clock goes on, so that one who has just answered was not last seen days ago.
/// Only those whose time it moves are written, so that the commands of one second write nothing more.
void keepLoggingIn(Call& call) {
    call.db.run("UPDATE users SET last_login = ?1 - (id - 40) * ?2 WHERE id < ?3 AND last_login < ?1 - (id - 40) * ?2",
                {call.now, kHour, kFirstPlayerId});
}

void welcome(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::Register) return;
    for (const UserId neighbour : kWelcomingFriends) befriend(call, deed.user, neighbour);
}

void prepareRelations(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    for (const UserId neighbour : kLaterFriends) befriend(call, call.user, neighbour, neighbour * kFriendshipPerId);
    if (preset == Preset::Farmer) return;
    const UserId husband = createUser(call, {"阿哲", Man, "1994-09-03", true});
    setLevel(call, husband, loadUser(call, call.user).level);
    marry(call, husband, call.user, preset == Preset::Veteran ? kVeteranCoupleLevel : kMarriedCoupleLevel);
    if (preset == Preset::Veteran) befriendAcquaintances(call);
}

} // namespace

bool isNeighbour(Call& call, UserId user) {
    return call.db.number("SELECT COUNT(*) FROM devices WHERE user = ?", {user}) == 0;
}

bool acceptsProposalsAtOnce(UserId user) {
    return user == kEagerNeighbour;
}

void addNeighbourModule(Registry& registry) {
    registry.seed("neighbours", seedNeighbours);
    registry.onStart(refreshLogins);
    registry.guard(keepLoggingIn);
    registry.listen(welcome);
    registry.prepare(prepareRelations);
}

} // namespace grelo::server
