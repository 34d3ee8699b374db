/*
 * Builds and tears down the developer page and lets a developer replay a draw animation by show id
 * and rarity. Activating the page draws it at once and then asks the server for its flags; the
 * reply fills flags_ and empties the list. The replay panel keeps its two numbers in the
 * component, outside the GUI group, so they survive when the group is destroyed. Handles to
 * widgets must be tested before use, since the component outlives its widgets.
 */
#include "game/debug/debug_main.h"

#include <fmt/format.h>

#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/stepper.h"

namespace grelo {
DebugMain::DebugMain(const View& view, Host host) : view_(view), host_(std::move(host)) {
    view_.show(false);
}

// Any page still standing is destroyed first, so activating twice rebuilds it instead of stacking
// a second one on top.
void DebugMain::setActive(bool isActive) {
    if (GUI) GUI.node().destroy();
    GUI = {};
    view_.show(isActive);
    if (!isActive) return;
    InitView();
    command("debug.get_status", {})
        .otherwise("リスト取得エラーが発生しました")
        .afterRefusal(goTo("Title"))
        .send(bind(&DebugMain::getRequestDebugStatus));
}

void DebugMain::InitView() {
    GUI = view_.group("GUI");
    GUI.frame("background", "window_024");
    const UserStatus& user = AppFunc::getUserData().m_user;
    GUI.text("userInfo", fmt::format("{}\n{}", user.name, user.id), 60).verbatim().at(0.5f, 1, Anchor::UpperCenter);
    auto& backBtn = GUI.button("backBtn", "button_011", goTo("Title")).silent().at(1, 1, Anchor::UpperRight);
    GUI.button("GoSandBox", "button_sandbox", goTo("SandBox")).silent().leftOf(backBtn, 12);
    const Rect area = GUI.part({0.4991f, 0.5039f}, {0.71009f, 0.79791f});
    list_ = GUI.add<Scroller>("listParent", ScrollerStyle{.area = area, .background = "parts_056"});
    // Beside the window, clear of its rim.
    buildReplay(GUI.within(GUI.part({0.929f, 0.45f}, {0.13f, 0.62f})));
}

void DebugMain::getRequestDebugStatus(const Json& reply) {
    flags_ = {.debugState = reply["debug"].asInt(0), .debugRestriction = reply["flag"].asInt(0)};
    setList();
}

/// The page keeps the commands' titles and the server's flags but draws no row of them: the list stays empty.
void DebugMain::setList() {
    // A reply can arrive after setActive(false) has destroyed the list, hence the test.
    if (list_) list_->clear();
}

/// Any show id and rarity: the shared set's four animations are 0 to 3, the rarity tells the others apart.
void DebugMain::buildReplay(const View& panel) {
    panel.frame("replayPanel", "parts_056");
    panel.text("replayTitle", "ガチャ演出", 32).bold().at(0.5f, 0.93f);
    // The choice outlives the page's rebuild after a replay.
    const auto row = [&](const char* name, const char* label, float y, int highest, int chosen) {
        panel.text(std::string(name) + "Label", label, 28).at(0.5f, y + 0.1f);
        Handle<GUI3DTextBase> value =
            panel.text(std::string(name) + "Value", std::to_string(chosen), 40).bold().at(0.5f, y);
        // The handles this row returns are stored in members only after it is complete, and
        // showReplayValues tests them for that reason too.
        auto& stepper = panel.add<Stepper>(name, Vec2{0.2f, y}, Vec2{0.8f, y}, bind(&DebugMain::showReplayValues));
        stepper.setRange(0, highest);
        stepper.setValue(chosen);
        return std::pair{Handle<Stepper>(stepper), value};
    };
    std::tie(showId_, showIdText_) = row("showId", "演出ID", 0.7f, 9999, chosenShowId_);
    std::tie(rare_, rareText_) = row("rare", "レア度", 0.44f, 4, chosenRare_);
    panel
        .button("replayBtn", "button_replay", bind([this] {
                    // The numbers are read from the steppers at the tap, not when the button is
                    // built.
                    if (showId_ && rare_) host_.replayGacha(showId_->value(), rare_->value());
                }))
        .sound("tap")
        .at(0.5f, 0.14f);
}

// Either stepper calls this, and both rows are refreshed. The assignment inside each call also
// stores the number that the next buildReplay starts from.
void DebugMain::showReplayValues() {
    if (showId_ && showIdText_) showIdText_->ChangeText(std::to_string(chosenShowId_ = showId_->value()));
    if (rare_ && rareText_) rareText_->ChangeText(std::to_string(chosenRare_ = rare_->value()));
}

} // namespace grelo
