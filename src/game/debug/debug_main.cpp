#include "game/debug/debug_main.h"

#include <fmt/format.h>

#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float rowHeight = 64;

} // namespace

DebugMain::DebugMain(const View& view) : view_(view) {
    view_.show(false);
}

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
    // One line, in the strip above the window.
    GUI.text("userInfo", fmt::format("{}　ID {}", user.name, user.id), 34).at(0.5f, 0.955f);
    auto& backBtn = GUI.button("backBtn", "button_011", goTo("Title")).silent().at(0.985f, 0.975f, Anchor::UpperRight);
    GUI.button("GoSandBox", "button_sandbox", goTo("SandBox")).silent().leftOf(backBtn, 12);
    // Inside the window of the backdrop.
    const Rect area = GUI.part({0.5f, 0.5f}, {0.68f, 0.75f});
    list_ = GUI.add<Scroller>("listParent", ScrollerStyle{.area = area, .background = "parts_056"});
}

void DebugMain::getRequestDebugStatus(const Json& reply) {
    flags_ = {.debugState = reply["debug"].asInt(0), .debugRestriction = reply["flag"].asInt(0)};
    setList();
}

/// Each command's title, and for those that a flag switches, whether the server has it on.
void DebugMain::setList() {
    if (!list_) return;
    Scroller& list = *list_;
    list.clear();
    for (const auto& [kind, title] : setDebugTitles()) {
        const View row = list.append(fmt::format("row{}", static_cast<int>(kind)), rowHeight);
        row.text("listText", title, 34).fitted(0.78f * row.width()).at(0.04f, 0.5f, Anchor::MiddleLeft);
        if (!hasDebugFlag(kind)) continue;
        const bool on = checkBitDebugFlag(flags_, kind);
        row.text("listFlag", on ? "ON" : "OFF", 34)
            .bold()
            .colored(on ? Palette::green : Palette::faint)
            .at(0.96f, 0.5f, Anchor::MiddleRight);
    }
}

} // namespace grelo
