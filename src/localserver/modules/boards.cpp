#include "engine/io/strings.h"
#include "localserver/core/registry.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum PostCode { kNoSuchBoard = 1, kBadText = 5 };
enum TextError { kEmpty = 1, kTooLong = 2 };

/// In UTF-16 units, as the client counts.
constexpr int kLongestTopic = 200;

void postTopic(Call& call) {
    const UserId owner = call.form.integer("ouid");
    const std::string& text = call.form.text("text");
    require(userExists(call, owner), kNoSuchBoard);
    if (trim(text).empty()) throw Refusal{kBadText, {{"comment_error", kEmpty}}};
    if (utf16Length(text) > kLongestTopic) throw Refusal{kBadText, {{"comment_error", kTooLong}}};
    call.reply["idx"] = call.db.insert("INSERT INTO board_topics (owner, writer, text, posted) VALUES (?, ?, ?, ?)",
                                       {owner, call.user, validUtf8(text), call.now});
}

} // namespace

void addBoardModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS board_topics (
            id INTEGER PRIMARY KEY, owner INTEGER, writer INTEGER, text TEXT, posted INTEGER))");
    registry.command("board.post_topic", postTopic);
}

} // namespace grelo::server
