#include <algorithm>

#include "localserver/core/registry.h"
#include "localserver/modules/board_counts.h"
#include "localserver/modules/board_posts.h"
#include "localserver/modules/neighbours.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server::boards {
namespace {

/// The neighbours' topics on the common board, with an index of their own: every command asks when the latest was
/// posted, which must not read the players' topics.
constexpr const char* kNeighbourTopics = "owner = 0 AND writer < 1001";
static_assert(kCommonBoard == 0 && kFirstPlayerId == 1001, "kNeighbourTopics names both");

/// How many of a player's topics the neighbours answer in a day; later ones stay unanswered.
constexpr int kDailyNeighbourAnswers = 3;

/// How many of the player's waiting topics one command looks at, so that a burst of posts on many boards is worked
/// off over the next commands rather than in one.
constexpr int kMostDueAtOnce = 30;

/// How long a neighbour takes to answer the player's topic.
constexpr Time kNeighbourAnswer = 10 * kMinute;
/// How often a neighbour opens a new topic on the common board.
constexpr Time kNeighbourTopicGap = 3 * kHour;

struct Line {
    UserId writer;
    const char* text;
};

constexpr const char* kCommonTopics[] = {
    "今天的番茄大豐收！",         "有人想一起交換種子嗎？", "徵求每天都會上線的好友～", "想找一起經營夫妻農場的人",
    "新手請問：蟲要怎麼除最快？", "分享我的春季穿搭",       "下雨天是不是不用澆水啊？", "求推薦好看的帽子",
    "大家的噴泉都放在哪裡？",     "第一次結婚，好緊張！",   "週末一起來拜訪農場吧",     "南瓜跟玉米哪個比較賺？",
    "找人互相澆水，每天回訪",     "新手報到，請多指教",     "今天的天氣好適合種花",     "我的房間佈置完成了！",
    "有沒有人也在收集家具？",     "晚上一起來聊天吧",
};

constexpr const char* kReplies[] = {
    "我也是耶！",     "好羨慕喔～", "加我好友吧！", "真的很可愛", "謝謝分享！",
    "我明天也來試試", "推一個",     "好主意！",     "哈哈，同感", "晚點去你的農場看看",
    "加油！",         "太厲害了吧", "我也想要",     "原來如此～", "下次一起！",
};

/// Answers to the player's topics, which come from friends or the board's owner: none asks to be a friend.
constexpr const char* kAnswers[] = {
    "我也是耶！", "謝謝分享！", "我明天也來試試", "好主意！",   "晚點去你的農場看看",
    "加油！",     "下次一起！", "原來如此～",     "太厲害了吧", "哈哈，同感",
};

constexpr const char* kBoardTopics[] = {
    "來坐坐～",     "謝謝你幫我澆水！", "你的農場好漂亮！", "今天也辛苦了", "禮物收到了，好開心！",
    "早安！",       "晚安，明天見！",   "一起加油吧",       "好久不見～",   "你的衣服好好看",
    "下次一起去玩", "生日快樂！",       "謝謝你的禮物",     "大豐收恭喜！", "初次見面，請多指教！",
};

/// Who writes to whom: friends and strangers among the neighbours.
constexpr UserId kTalkers[] = {42, 43, 44, 77, 41, 45, 46, 47, 48, 50, 55, 58};
/// A board with a few pages of topics and a thread long enough to page.
constexpr UserId kBusyBoard = 42;

/// `count` replies to a topic, one every `gap` before `end`, by the talkers in turn.
void addReplies(Call& call, int topic, int count, Time end, Time gap, UserId except = 0) {
    const Json row = findTopic(call, topic);
    for (int i = 0; i < count; ++i) {
        UserId writer = kTalkers[(topic + i) % std::size(kTalkers)];
        if (writer == except) writer = kTalkers[(topic + i + 1) % std::size(kTalkers)];
        addReply(call, row, writer, kReplies[(topic * 3 + i) % std::size(kReplies)], end - (count - i) * gap);
    }
}

void seedBoards(Call& call) {
    const int genres = static_cast<int>(call.content.rows("board_genre").size());
    const int topics = static_cast<int>(std::size(kCommonTopics));
    for (int i = 0; i < topics; ++i) {
        const UserId writer = kTalkers[i % std::size(kTalkers)];
        const Time posted = call.now - (topics - i) * 2 * kHour;
        const int topic = addTopic(call, kCommonBoard, writer, kCommonTopics[i], posted, 1 + i % std::max(genres, 1));
        addReplies(call, topic, i % 5 * 3, call.now - kMinute, 7 * kMinute, writer);
        if (i % 3 == 0) addGood(call, Post::Topic, topic, kTalkers[(i + 2) % 12], posted);
    }
    // The neighbours write on each other's boards, and one board is busy.
    for (int i = 0; i < 24; ++i) {
        const UserId writer = kTalkers[(i + 1) % std::size(kTalkers)];
        const int topic = addTopic(call, kBusyBoard, writer == kBusyBoard ? 43 : writer,
                                   kBoardTopics[i % std::size(kBoardTopics)], call.now - (24 - i) * 3 * kHour);
        if (i == 20)
            addReplies(call, topic, 26, call.now - kHour, 5 * kMinute, 0);
        else if (i % 4 == 0)
            addReplies(call, topic, 2, call.now - 2 * kHour, kMinute, 0);
    }
    for (const UserId owner : {43, 44, 50, 77}) {
        for (int i = 0; i < 4; ++i) {
            addTopic(call, owner, kTalkers[(owner + i) % std::size(kTalkers)], kBoardTopics[(owner + i) % 15],
                     call.now - (5 - i) * 5 * kHour);
        }
    }
}

/// The player's own board: three pages by friends, strangers and the player, one of the player's topics with seven
/// good marks, one long thread (a hundred replies for a veteran), and a topic of the player's on the common board.
void prepareBoards(Call& call, Preset preset) {
    const UserId player = call.user;
    constexpr UserId writers[] = {42, 43, 44, 77, 50, 42, 43, 55};
    int liked = 0;
    for (int i = 0; i < 23; ++i) {
        const bool own = i % 6 == 2;
        const UserId writer = own ? player : writers[i % std::size(writers)];
        const int topic =
            addTopic(call, player, writer, kBoardTopics[i % std::size(kBoardTopics)], call.now - (23 - i) * 2 * kHour);
        if (i == 20) liked = topic;
        if (i == 21)
            addReplies(call, topic, preset == Preset::Veteran ? 100 : 24, call.now - 30 * kMinute,
                       preset == Preset::Veteran ? kMinute : 3 * kMinute, player);
        else if (i % 5 == 1)
            addReplies(call, topic, 2, call.now - kHour, kMinute, player);
    }
    call.db.run("UPDATE board_topics SET writer = ?, text = ? WHERE id = ?",
                {player, "今天收成了好多南瓜，謝謝大家來幫忙！", liked});
    constexpr UserId likers[] = {42, 43, 44, 77, 41, 45, 46};
    for (std::size_t i = 0; i < std::size(likers); ++i) {
        addGood(call, Post::Topic, liked, likers[i], call.now - Time(i + 1) * kHour);
    }
    const int common = addTopic(call, kCommonBoard, player, "大家都種什麼作物呢？", call.now - 5 * kHour, 4);
    addReplies(call, common, 3, call.now - 2 * kHour, 10 * kMinute, player);
    // What is there when the player arrives has been read, and needs no answer.
    call.db.run("DELETE FROM board_unread WHERE user = ?", {player});
    call.db.run("DELETE FROM board_news WHERE user = ?", {player});
}

/// A neighbour who answers on that board: its owner when a neighbour owns it, else one of the player's friends.
UserId answerer(Call& call, const Json& topic) {
    const UserId owner = topic.at("owner");
    if (owner != kCommonBoard && owner != call.user && isNeighbour(call, owner)) return owner;
    std::vector<UserId> friends;
    for (const UserId id : friendsOf(call, call.user)) {
        if (isNeighbour(call, id)) friends.push_back(id);
    }
    if (friends.empty()) return kBusyBoard;
    return friends[topic.at("id").get<int>() % friends.size()];
}

/// The neighbours answer the player's topics a while after they were written, and like every other one; now and
/// then one of them opens a topic on the common board.
void neighboursAnswer(Call& call) {
    if (call.user == 0) return;
    const Json due = call.db.rows(
        "SELECT t.* FROM board_pending p JOIN board_topics t ON t.id = p.topic WHERE p.writer = ? AND t.posted <= ? "
        "ORDER BY p.topic LIMIT ?",
        {call.user, call.now - kNeighbourAnswer, kMostDueAtOnce});
    for (const Json& topic : due) {
        const int id = topic.at("id");
        call.db.run("DELETE FROM board_pending WHERE topic = ?", {id});
        if (!standing(topic) || !takeToday(call, Tally::Answers, kCommonBoard, kDailyNeighbourAnswers)) continue;
        const UserId neighbour = answerer(call, topic);
        addReply(call, topic, neighbour, kAnswers[id % std::size(kAnswers)], call.now);
        if (id % 2 == 0) addGood(call, Post::Topic, id, neighbour, call.now);
    }
    const std::int64_t latest = call.db.number(
        fmt::format("SELECT IFNULL(MAX(posted), 0) FROM board_topics WHERE {}", kNeighbourTopics).c_str());
    if (latest != 0 && call.now - latest >= kNeighbourTopicGap) {
        const int count = static_cast<int>(boardTopics(call, kCommonBoard));
        const int genres = std::max<int>(1, static_cast<int>(call.content.rows("board_genre").size()));
        addTopic(call, kCommonBoard, kTalkers[count % std::size(kTalkers)],
                 kCommonTopics[count % std::size(kCommonTopics)], call.now, 1 + count % genres);
    }
}

/// In a journey: server set board_topic 1001 50 text... puts a topic on the first user's board, by the second.
void setUpTopic(Call& call) {
    const UserId owner = call.form.integer("owner");
    const UserId writer = call.form.integer("writer");
    require(userExists(call, owner) && userExists(call, writer), 1);
    addTopic(call, owner, writer, call.form.text("text"), call.now);
}

/// In a journey: server set board_goods 7 gives the player's newest topic that many good marks.
void setUpGoods(Call& call) {
    const int count = call.form.integer("count", 0, static_cast<int>(std::size(kTalkers)));
    const std::int64_t topic = call.db.number("SELECT MAX(id) FROM board_topics WHERE writer = ?", {call.user});
    require(topic != 0, 1);
    call.db.run("DELETE FROM board_goods WHERE kind = 0 AND post = ?", {topic});
    call.db.run("UPDATE board_topics SET goods = 0 WHERE id = ?", {topic});
    for (int i = 0; i < count; ++i) {
        addGood(call, Post::Topic, static_cast<int>(topic), kTalkers[i], call.now - i * kMinute);
    }
}

/// In a test: server set board_flood 40000 puts that many topics by the neighbours on the player's board, each with
/// a reply that the player has not read, as many players would over many days.
void setUpFlood(Call& call) {
    const int count = call.form.integer("count", 0, 100000);
    for (int i = 0; i < count; ++i) {
        const UserId writer = kTalkers[i % std::size(kTalkers)];
        const int topic = addTopic(call, call.user, writer, kBoardTopics[i % std::size(kBoardTopics)], call.now);
        addReply(call, findTopic(call, topic), kTalkers[(i + 1) % std::size(kTalkers)],
                 kReplies[i % std::size(kReplies)], call.now);
    }
}

} // namespace

void addBoardNeighbours(Registry& registry) {
    registry.index("board_topics", "owner, posted", kNeighbourTopics);
    registry.seed("boards", seedBoards);
    registry.prepare(prepareBoards);
    registry.guard(neighboursAnswer);
    registry.setUp("board_topic", "owner writer text...", setUpTopic);
    registry.setUp("board_goods", "count", setUpGoods);
    registry.setUp("board_flood", "count", setUpFlood);
}

} // namespace grelo::server::boards
