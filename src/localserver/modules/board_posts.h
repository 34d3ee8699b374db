#pragma once

#include <string>

#include "localserver/core/call.h"

namespace grelo::server {
class Registry;
} // namespace grelo::server

/// What the board's files share: its posts, and the day's tallies of who wrote them.
namespace grelo::server::boards {

/// The common board is the board of nobody.
constexpr UserId kCommonBoard = 0;

enum class Post { Topic, Reply };
/// Who deleted a post.
enum class Status { Standing = 0, Manager, Owner, Author };

/// What a player's day counts: topics and replies on each board, the neighbours' answers to the player's topics, and
/// the posts on every board but the player's own, together.
enum class Tally { Topics = 0, Replies, Answers, OnOthersBoards };

/// A good mark, once for each user and post; the post keeps its count.
void addGood(Call& call, Post kind, int post, UserId user, Time given);

Json findTopic(Call& call, int topic);
Json findReply(Call& call, int reply);
bool standing(const Json& post);

/// The board's topics are numbered from 1, the oldest, so that a page is found by its numbers at once.
std::int64_t boardTopics(Call& call, UserId owner);
int addTopic(Call& call, UserId owner, UserId writer, const std::string& text, Time posted, int genre = 0);
int addReply(Call& call, const Json& topic, UserId writer, const std::string& text, Time posted);

/// Counts one more of today's `kind` on `board`, unless `most` are done already.
bool takeToday(Call& call, Tally kind, UserId board, int most);

/// The neighbours' posts: the world's first topics, a prepared player's board, the answers and the set-ups.
void addBoardNeighbours(Registry& registry);
/// `help.report`.
void addBoardReports(Registry& registry);

} // namespace grelo::server::boards
