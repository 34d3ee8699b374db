/*
 * Fills the HTML template quest_page.html with one quest of the caller, as findQuest reads it at
 * that moment. An unknown user, an unknown or locked quest and an unreadable template all end in
 * the same code.
 */
#include "localserver/core/files.h"
#include "localserver/modules/quest_book.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

std::string taskRows(const Quest& quest) {
    std::string rows;
    for (std::size_t index = 0; const Json& task : quest.row.at("tasks")) {
        const int required = task.at("count");
        const int done = quest.progress[index++];
        // Whole-number division, so 1 of 3 fills 33%. The required count must not be 0.
        rows += fmt::format(R"(<tr><td>{}</td><td class="gauge"><div class="well"><div class="fill" )"
                            R"(style="width:{}%"></div></div></td><td class="count">{}/{}</td></tr>)",
                            task.at("text").get<std::string>(), 100 * done / required, done, required);
    }
    return rows;
}

std::string questPage(Call& call) {
    enum { kNotFound = 1 };
    require(userExists(call, call.user), kNotFound);
    const auto quest = findQuest(call, call.user, call.form.integer("qid"));
    const auto form = readBelow(call.content.folder() / "server", "quest_page.html");
    require(form && quest && quest->state != Quest::State::Locked, kNotFound);

    const bool finished = quest->state == Quest::State::Finished;
    const auto text = [&](const char* key) { return quest->row.at(key).get<std::string>(); };
    // The template is read while running, so its placeholders are not checked when building: a
    // name not passed here throws, and a literal brace in it must be doubled.
    return fmt::format(fmt::runtime(*form), fmt::arg("picture", text("picture")), fmt::arg("title", text("title")),
                       fmt::arg("text", text(finished ? "finish_text" : "start_text")),
                       fmt::arg("tasks", taskRows(*quest)), fmt::arg("label", finished ? "已獲得" : "獎勵"),
                       fmt::arg("rewards", fmt::format("{}", fmt::join(rewardLines(call, *quest), "　"))));
}

} // namespace

void addQuestPageModule(Registry& registry) {
    registry.page("quest.view", questPage);
}

} // namespace grelo::server
