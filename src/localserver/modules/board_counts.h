#pragma once

#include "localserver/core/call.h"

/// What each player has not read on the boards. A topic's writer and its board's owner have their counts kept as
/// replies come, which is two players whatever the topic; a watcher's are counted when asked, from the topic's reply
/// number and the number the watcher last read, over the few topics that one player may watch.
namespace grelo::server::boards {

/// So that counting a watcher's news, which reads every watched topic, stays cheap.
constexpr int kMostWatches = 100;

/// Counts a new topic on `owner`'s board.
void countTopic(Call& call, UserId owner, UserId writer);
/// Counts a new reply to `topic` for its writer and its board's owner.
void countReply(Call& call, const Json& topic, UserId writer);

/// The replies of others that the viewer has not read, for a topic that concerns the viewer: written or watched by
/// them, or on their own board.
int newReplies(Call& call, const Json& topic, UserId viewer);
/// The user has read every reply of the topic so far.
void markRead(Call& call, const Json& topic, UserId user);
/// The user has seen the own board's new topics.
void sawNewTopics(Call& call, UserId user);

/// Whether the user watches the topic, which a deletion ends.
bool watches(Call& call, UserId user, int topic);
/// How many standing topics the user watches, at most `kMostWatches`.
int watchCount(Call& call, UserId user);
/// Starts watching, from the replies there are now. Forgets the user's watches of deleted topics, so that a user
/// keeps no more watches than may be counted.
void watch(Call& call, UserId user, const Json& topic);
/// Whether there was a watch to end.
bool unwatch(Call& call, UserId user, const Json& topic);

/// Works out once, for a world saved before they were kept, the counts that posts and reads now keep.
void keepCounts(Call& call);
/// Works out once, for a world that kept every watcher's counts, the numbers its watchers have read.
void keepWatchedCounts(Call& call);

} // namespace grelo::server::boards
