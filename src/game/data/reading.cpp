/*
 * Helps reply readers with awkward fields and keeps a record of replies that did not read. A
 * `ReadingReply` sets the current command for its lifetime, and `warnUnread` files each message
 * under that name until `takeUnreadReplies` empties the list.
 */
#include "game/data/reading.h"

#include <mutex>
#include <utility>

#include "engine/base/log.h"
#include "engine/io/parse.h"

namespace grelo {
namespace {

// A player's game never collects them.
constexpr std::size_t maxKeptUnread = 100;

// Guards `unread`.
std::mutex unreadMutex;
std::vector<UnreadReply> unread;
std::string readingApi;
std::string lastRead;

} // namespace

void readLinkParam(const Json& row, int& number, std::string& text) {
    const std::string param = row["link_param"].asText("");
    const std::optional<int> parsed = parseInt(param);
    // "12" gives 12 and an empty text; "shop" gives -1 and "shop".
    number = parsed.value_or(-1);
    text = parsed ? "" : param;
}

std::string birthdayAt(const Json& row, std::string_view fallback) {
    return row["birth_dt"].asText(fallback) + " 00:00:00";
}

void warnUnread(std::string message) {
    const std::string& api = readingApi.empty() ? lastRead : readingApi;
    log::warn("{}{}{}", api, api.empty() ? "" : ": ", message);
    const std::lock_guard lock(unreadMutex);
    // At 100 kept replies the oldest makes room, so the list stops growing there.
    if (unread.size() == maxKeptUnread) unread.erase(unread.begin());
    // The message is moved away here, so it has to be logged before.
    unread.push_back({api, std::move(message)});
}

std::vector<UnreadReply> takeUnreadReplies() {
    const std::lock_guard lock(unreadMutex);
    return std::exchange(unread, {});
}

// Keeps the name it displaces, so that readers can nest.
ReadingReply::ReadingReply(std::string api) : outer_(std::exchange(readingApi, std::move(api))) {}

ReadingReply::~ReadingReply() {
    // With B opened inside A, the end of B makes B the last one read and A current again.
    lastRead = std::exchange(readingApi, std::move(outer_));
}

} // namespace grelo
