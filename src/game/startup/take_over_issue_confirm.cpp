#include "game/startup/take_over_issue_confirm.h"

#include "engine/scene/world.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/net/quest_events.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

void addValueRow(const View& window, const char* name, std::string label, std::string value, float y) {
    const View row = window.group(name, window.part({0.5f, y}, {0.84f, 0.105f}));
    row.text("label", std::move(label), 50).at(0.04f, 0.5f, Anchor::MiddleLeft);
    const View well = row.within(row.part({0.65f, 0.5f}, {0.7f, 1}));
    well.frame("frame", "parts_024");
    well.text("value", std::move(value), 58).bold().verbatim().fitted(0.9f * well.width());
}

} // namespace

TakeOverConfirm::TakeOverConfirm(Action backToSettings) : TakeOverPopup(std::move(backToSettings), 0.57535f) {}

void TakeOverConfirm::show(const Json& reply) {
    id_ = reply["id"].asInt();
    code_ = reply["code"].asText();
    open();
}

void TakeOverConfirm::InitView(const View& view) {
    addTitle(view, T::_("TakeOverConfirm#226"));
    addValueRow(view, "idText", T::_("TakeOverConfirm#240"), std::to_string(id_), 0.77f);
    addValueRow(view, "codeText", T::_("TakeOverConfirm#266"), code_, 0.645f);
    addParagraph(view, "explain", T::_("TakeOverConfirm#318"), 48, 0.545f);
    addParagraph(view, "explain_2", T::_("TakeOverConfirm#332"), 46, 0.38f).colored(Palette::red);
    addBackButton(view, "endBtn").at(0.5f, 0.13f);
}

TakeOverIssueConfirm::TakeOverIssueConfirm(bool inGame, Action backToSettings)
    : TakeOverPopup(backToSettings),
      inGame_(inGame),
      takeOverConfirm(node().parent()->spawn<TakeOverConfirm>("TakeOverConfirm", backToSettings)) {}

void TakeOverIssueConfirm::InitView(const View& view) {
    addTitle(view, T::_("TakeOverIssueConfirm#207"));
    addParagraph(view, "explain", T::_("TakeOverIssueConfirm#222"), 50, 0.77f);
    addParagraph(view, "explain2", T::_("TakeOverIssueConfirm#235"), 46, 0.42f).colored(Palette::red);
    view.button("yesBtn", "button_195", bind(&TakeOverIssueConfirm::OnYes)).at(0.72f, 0.14f).sound("ok");
    addBackButton(view, "noBtn").at(0.28f, 0.14f);
}

void TakeOverIssueConfirm::OnYes() {
    command("user.issue_transfer_code")
        .otherwise(T::_("TakeOverIssueConfirm#543"), bind(&TakeOverIssueConfirm::goBack))
        .send(bind(&TakeOverIssueConfirm::getRequestIssueTransferCode));
}

void TakeOverIssueConfirm::getRequestIssueTransferCode(const Json& reply) {
    takeOverConfirm.show(reply);
    Hide();
    // The check that every reply goes through leaves quests alone on the title, and level-ups on the farm.
    const Json questData = reply["quest_data"];
    if (!inGame_) return takeQuestEvents(questData);
    if (questData["levelup"] && world().sceneName() == "MainFarm") queueLevelUpShow();
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
}

} // namespace grelo
