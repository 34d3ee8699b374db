/*
 * Asks for a take-over code and shows it. The question window sends the command, and its reply
 * goes to the second window, which stores id, code and expiry and then opens. Both windows lead
 * back to the settings list through the same action. What the reply says about quests is handled
 * here afterwards, in a way that depends on whether the list was opened in the game or on the
 * title.
 */
#include "game/startup/take_over_issue_confirm.h"

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "game/core/dates.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/reading.h"
#include "game/net/command.h"
#include "game/net/quest_events.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

/// A label at the left and its value from the middle on.
void addValueRow(const View& window, const char* key, std::string label, std::string value, float y) {
    // The key names both nodes: "id" gives "idTitle" and "idText".
    window.text(std::string(key) + "Title", std::move(label), 50).at(0.15f, y, Anchor::MiddleLeft);
    window.text(std::string(key) + "Text", std::move(value), 52).verbatim().at(0.6f, y, Anchor::MiddleLeft);
}

/// "2025/06/01 09:05"; empty for a missing or unreadable time, which the undrawn row can do without.
std::string expiryText(std::string_view dttm) {
    // A missing time is expected and passes silently; only a text that cannot be split into a date
    // leaves a warning.
    if (dttm.empty()) return "";
    const std::optional<DateParts> t = CommonFunc::trySplitDateTime(dttm);
    if (!t) {
        warnUnread(fmt::format("unreadable expiry of a take-over code: {}", dttm));
        return "";
    }
    return fmt::format("{:04}/{:02}/{:02} {:02}:{:02}", t->year, t->month, t->day, t->hour, t->minute);
}

} // namespace

TakeOverConfirm::TakeOverConfirm(Action backToSettings) : TakeOverPopup(std::move(backToSettings), 0.57535f) {}

// InitView builds its rows from these fields, so they are filled before the window opens. A reply
// without an expiry leaves an empty text.
void TakeOverConfirm::show(const Json& reply) {
    id_ = reply["id"].asInt();
    code_ = reply["code"].asText();
    dttm_ = reply["expiry_dttm"].asText("");
    open();
}

void TakeOverConfirm::InitView(const View& view) {
    addTitle(view, T::_("TakeOverConfirm#226"));
    addValueRow(view, "id", T::_("TakeOverConfirm#240"), std::to_string(id_), 0.78f);
    addValueRow(view, "code", T::_("TakeOverConfirm#266"), code_, 0.68f);
    // The expiry is kept but never shown: the player needs only the id and the code.
    view.text("dttmTitle", T::_("TakeOverConfirm#291"), 48).at(0.15f, 0.65f, Anchor::MiddleLeft).hidden();
    view.text("dttmText", expiryText(dttm_), 50).at(0.5f, 0.65f, Anchor::MiddleLeft).hidden();
    addParagraph(view, "explain", T::_("TakeOverConfirm#318"), 48, 0.58f);
    addParagraph(view, "explain_2", T::_("TakeOverConfirm#332"), 48, 0.38f).colored(Palette::red);
    addBackButton(view, "endBtn").at(0.5f, 0.12f);
}

// The action is copied into the base and not moved, because the code window is given it as well.
TakeOverIssueConfirm::TakeOverIssueConfirm(bool inGame, Action backToSettings)
    : TakeOverPopup(backToSettings),
      inGame_(inGame),
      takeOverConfirm(node().parent()->spawn<TakeOverConfirm>("TakeOverConfirm", backToSettings)) {}

void TakeOverIssueConfirm::InitView(const View& view) {
    addTitle(view, T::_("TakeOverIssueConfirm#207"));
    addParagraph(view, "explain", T::_("TakeOverIssueConfirm#222"), 50, 0.78f);
    addParagraph(view, "explain2", T::_("TakeOverIssueConfirm#235"), 50, 0.4f).colored(Palette::red);
    view.button("yesBtn", "button_195", bind(&TakeOverIssueConfirm::OnYes)).at(0.75f, 0.15f).sound("ok");
    addBackButton(view, "noBtn").at(0.25f, 0.15f);
}

// On a failure the message brings goBack with it, so the player ends up at the settings list and
// not at a question that has already been answered.
void TakeOverIssueConfirm::OnYes() {
    command("user.issue_transfer_code")
        .otherwise(T::_("TakeOverIssueConfirm#543"), bind(&TakeOverIssueConfirm::goBack))
        .send(bind(&TakeOverIssueConfirm::getRequestIssueTransferCode));
}

void TakeOverIssueConfirm::getRequestIssueTransferCode(const Json& reply) {
    // The code is passed on first, so nothing done about quests below can keep it from the player.
    takeOverConfirm.show(reply);
    Hide();
    // The check that every reply goes through leaves quests alone on the title, and level-ups on the farm.
    const Json questData = reply["quest_data"];
    // On the title the events are taken here from the reply, and the staging below is left out.
    if (!inGame_) return takeQuestEvents(questData);
    if (questData["levelup"] && world().sceneName() == "MainFarm") queueLevelUpShow();
    // Looked at after the level-up has had its chance to be queued, and in whatever game scene the
    // window stands.
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
}

} // namespace grelo
