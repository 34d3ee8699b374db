#pragma once

#include "localserver/core/call.h"

/// What each player has not read on the boards, kept as posts are written and read so that no list walks a board.
namespace grelo::server::boards {

/// Counts a new topic on `owner`'s board.
void countTopic(Call& call, UserId owner, UserId writer);
/// Counts a new reply to `topic` for those it concerns.
void countReply(Call& call, const Json& topic, UserId writer);

/// The replies of others that the viewer has not read, for a topic that concerns the viewer: written or watched by
/// them, or on their own board.
int newReplies(Call& call, const Json& topic, UserId viewer);
/// The user has read every reply of the topic so far.
void markRead(Call& call, const Json& topic, UserId user);
/// The user has seen the own board's new topics.
void sawNewTopics(Call& call, UserId user);
/// A topic that no longer concerns a watcher brings the watcher no news.
void forgetWatcher(Call& call, const Json& topic, UserId watcher);

/// Works out once, for a world saved before they were kept, the counts that posts and reads now keep.
void keepCounts(Call& call);

} // namespace grelo::server::boards
