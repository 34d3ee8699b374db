#include <optional>

#include "engine/io/strings.h"
#include "localserver/core/registry.h"
#include "localserver/modules/board_posts.h"
#include "localserver/modules/relations.h"

namespace grelo::server::boards {
namespace {

constexpr int kLongestReason = 32;

/// What a report is of. The screens that report a reply send 1 or 4, the couple chat 2, every other screen a topic.
enum class Reported { Topic = 0, Reply = 1, ChatMessage = 2 };

Reported reportedOf(int scene) {
    if (scene == 1 || scene == 4) return Reported::Reply;
    if (scene == 2) return Reported::ChatMessage;
    return Reported::Topic;
}

/// The writer of what is reported, once the reporter can see it standing: a post on any board, or a message of the
/// reporter's own couple.
std::optional<UserId> reportedWriter(Call& call, Reported kind, int idx) {
    Json row;
    if (kind == Reported::ChatMessage) {
        const auto couple = coupleOf(call, call.user);
        if (!couple) return std::nullopt;
        row = call.db.row("SELECT user AS writer, status FROM couple_chat WHERE couple = ? AND idx = ?",
                          {couple->id, idx});
    } else {
        row = kind == Reported::Reply ? findReply(call, idx) : findTopic(call, idx);
    }
    if (row.is_null() || !standing(row)) return std::nullopt;
    return row.at("writer").get<UserId>();
}

/// A report counts once for each reporter and target: another is taken, as the screen expects, but not kept.
void report(Call& call) {
    enum { kNothingToReport = 1, kOwnPost, kBadReason };
    const Reported kind = reportedOf(call.form.integer("scene", 0, 6));
    const int idx = call.form.integer("idx");
    const std::string& reason = call.form.text("reason_text");
    require(!looksBlank(reason) && utf16Length(reason) <= kLongestReason, kBadReason);
    const auto writer = reportedWriter(call, kind, idx);
    require(writer.has_value(), kNothingToReport);
    require(*writer != call.user, kOwnPost);
    if (call.db.number("SELECT COUNT(*) FROM board_reports WHERE user = ? AND scene = ? AND idx = ?",
                       {call.user, kind, idx}) > 0) {
        return;
    }
    call.db.run("INSERT INTO board_reports (user, scene, idx, reason, reported) VALUES (?, ?, ?, ?, ?)",
                {call.user, kind, idx, validUtf8(std::string(trim(reason))), call.now});
}

} // namespace

void addBoardReports(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS board_reports (
            id INTEGER PRIMARY KEY, user INTEGER, scene INTEGER, idx INTEGER, reason TEXT, reported INTEGER))");
    registry.index("board_reports", "user, scene, idx");
    registry.command("help.report", report);
}

} // namespace grelo::server::boards
