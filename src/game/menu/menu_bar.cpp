#include "game/menu/menu_bar.h"

#include "engine/gfx/pictures.h"
#include "game/core/blink.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

/// Behind every pop-up of the menu's layer.
constexpr float timeButtonDepth = 9.9f;

/// It stands at the fraction `x` of the screen, clear of the farm's own buttons, and blinks except under the finger.
GUI3DTextureBase& addTimeButton(const View& screen, const char* name, const char* picture, float x,
                                const Action& action) {
    auto& button = screen.button(name, picture).at(x, 0.22f).depth(timeButtonDepth).sound("tap").hidden();

    Blink& blink = button.node().add<Blink>(Blink::attention);
    const Action resume = bindTo(blink, [&blink] { blink.alphaUpdate = true; });
    button.onMouse.onDown = bindTo(blink, [&blink] {
        blink.alphaUpdate = false;
        blink.resetAlpha();
    });
    button.onMouse.onUp = button.onMouse.onExit = resume;
    // The action hides the bar, which then hears of no release.
    return button.onTap([resume, action] {
        resume();
        action();
    });
}

} // namespace

MenuBar::MenuBar(const View& screen, const Actions& actions) {
    auto& chips = screen.picture("goldChipBtn", "parts_dia_001").at(0.812f, 0, Anchor::LowerLeft).blocking();
    goldChipText_ = chips.inside().text("goldChipText", "", 50).bold().fitted(54).at(0.345f, 0.45f);
    menuBtn = screen.button("menuBtn", "button_376", actions.open).at(1, 0, Anchor::LowerRight).sound("tap");

    returnTimeBtn = addTimeButton(screen, "returnTimeBtn", "button_385", 0.735f, actions.returnTime);
    harvestAmountUpTimeBtn =
        addTimeButton(screen, "harvestAmountUpTimeBtn", "button_harvest_up_time", 0.652f, actions.harvestAmountUpTime);
    UpdateReturnTimeBtnSprite();
    refresh();
}

void MenuBar::UpdateReturnTimeBtnSprite() {
    const int effect = AppFunc::getGameData().m_returnTimeInfo.effect;
    const std::string suffix = effect == 10 || effect == 15 || effect == 20 ? fmt::format("_{}", effect) : "";
    const auto face = [&](int state) { return pictures().get(fmt::format("button_385_{}{}", state, suffix)); };
    returnTimeBtn->ChangeTextureRects({face(0), face(1)});
}

void MenuBar::refresh() {
    goldChipText_->ChangeText(std::to_string(AppFunc::getUserData().m_user.goldChip));
}

} // namespace grelo
