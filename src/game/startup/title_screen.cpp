/*
 * Builds the title picture, footer and buttons, and during maintenance puts a sign and a scrolling
 * line in the place of Start. The idle flag governs it all: taps, the pressed look and the watch
 * on the end of maintenance work only while it is set. A tap that counts clears the maintenance
 * and update flags and then runs the action given by the owner, which is expected to end the idle
 * state through setIdle.
 */
#include "game/startup/title_screen.h"

#include <fmt/format.h>

#include "engine/io/strings.h"
#include "game/core/app_settings.h"
#include "game/core/blink.h"
#include "game/core/define_app.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// Of the screen's height. The ticker fills this strip, and the rest of the footer stands on it.
constexpr float tickerHeight = 0.05f;
/// Of the screen's width; the ends stand just outside it.
constexpr float tickerWidth = 1.005f;

int nowMs() {
    return static_cast<int>(world().time() * 1000);
}

// Shared by Start and the maintenance sign, so that one stands exactly where the other was.
GUI3DTextureBase& placeAsStart(GUI3DTextureBase& picture) {
    return picture.at(0.5f, 0.25f, Anchor::UpperCenter);
}

} // namespace

TickerPass::TickerPass(float barRight, float screenLeft, float screenWidth, float textWidth, int nowMs)
    : baseTimeMs(nowMs),
      basePosX(barRight),
      endPosX(screenLeft - textWidth),
      scrollMaxTime((screenWidth + textWidth) * AppDefine::MAINT_TEXT_TIME / screenWidth) {}

// From 1000 to -500, half the time gives 250. At the end the pass starts from the present time,
// and what the frame ran over is dropped.
float TickerPass::step(int nowMs) {
    const auto elapsedTime = static_cast<float>(nowMs - baseTimeMs);
    if (elapsedTime < scrollMaxTime) return basePosX + elapsedTime / scrollMaxTime * (endPosX - basePosX);
    baseTimeMs = nowMs;
    return basePosX;
}

// Maintenance comes last because it hides the Start button and closes the touch area that
// buildButtons creates.
TitleScreen::TitleScreen(const View& view, Action onStart, Action onSetting)
    : onStart_(std::move(onStart)), onSetting_(std::move(onSetting)) {
    view.picture("backGround", "window_036");
    buildFooter(view);
    buildButtons(view);
    if (AppFunc::getGameData().m_maintenanceFlag) buildMaintenance(view);
}

void TitleScreen::buildButtons(const View& view) {
    startBtn = placeAsStart(view.faces("startBtn", {"button_373_0", "button_373_1"}));
    blink_ = startBtn->node().add<Blink>(Blink::startButton);

    // The area is separate from the picture and far larger: 0.15 to 0.85 of the width, and up to
    // about 0.76 of the height. A finger that slides off releases the picture, and one that
    // returns presses it again only if the press began here.
    startRange = view.touchArea("startRange", view.part({0.5f, 0.378f}, {0.7f, 0.76f}));
    startRange->SetOnMouseFunc({.onDown = bind(&TitleScreen::OnStartDown),
                                .onUp = bind(&TitleScreen::OnStartUp),
                                .onEnter = bind([this] { showStartPressed(startDown); }),
                                .onExit = bind(&TitleScreen::showStartPressed, false),
                                .onUpAsButton = bind(&TitleScreen::OnTap, onStart_)});

    auto& settingBtn = view.button("settingBtn", "btn_title_001", bind(&TitleScreen::OnTap, onSetting_));
    settingBtn.at(0, tickerHeight, Anchor::LowerLeft);
    auto& balloon = view.picture("takeOverBalloon", "parts_169").on(settingBtn);
    balloon.moved(0.36f * balloon.width(), 0.8f * balloon.height()).shown(!AppFunc::getUserData().m_loginData.flag);
}

void TitleScreen::buildFooter(const View& view) {
    // Each line stands a little up and left of a dark copy of itself.
    const auto line = [&view](const std::string& name, const std::string& text, int size, float x, Anchor anchor) {
        const float offset = 0.002f * view.width();
        view.text(name + "Shadow", text, size).colored(Palette::ink).at(x, tickerHeight, anchor);
        view.text(name, text, size).colored(Palette::white).at(x, tickerHeight, anchor).moved(-offset, offset);
    };
    line("copyRight", appSettings().copyright, 54, 0.5f, Anchor::LowerCenter);
    line("versionData", fmt::format("App Ver:{}\nVer:{}", AppDefine::APP_VERSION, AppDefine::APP_ANDROID_VERSION_SHORT),
         48, 0.995f, Anchor::LowerRight);
}

void TitleScreen::buildMaintenance(const View& view) {
    startBtn->hide();
    // Hiding the picture alone would leave this area taking presses.
    startRange->setTouchable(false);
    maintenance_ = view.group("maintenance");
    placeAsStart(maintenance_.picture("sign", "button_374_0"));

    const std::string& text = AppFunc::getGameData().m_maintenanceText;
    // Without a text only the sign is shown; textObj and ticker_ stay empty, which onStep checks.
    if (text.empty()) return;
    const Rect bar = view.part({0.5f, tickerHeight / 2}, {tickerWidth, tickerHeight});
    const View ticker = maintenance_.group("ticker", bar).clipped();
    ticker.frame("textBG", "Image/ticker_band");
    textObj = ticker.text("textObj", replaceAll(text, "\n", " "), 50).colored(Palette::white);
    textObj->at(1, 0.5f, Anchor::MiddleLeft);
    // Made after the text, whose measured width sets how far the pass has to go.
    ticker_.emplace(bar.xMax(), view.box().x, view.width(), textObj->width(), nowMs());
}

void TitleScreen::setIdle(bool idle) {
    // Set before the picture is touched, since showStartPressed does nothing unless idle. Going
    // idle therefore resets Start, while leaving idle keeps it as it was.
    idle_ = idle;
    showStartPressed(false);
}

void TitleScreen::onStep() {
    if (!idle_ || !maintenance_) return;
    if (textObj && ticker_) scrollTicker();
    if (DateTime::now() > AppFunc::getGameData().m_maintenanceEDdttm) endMaintenance();
}

void TitleScreen::scrollTicker() {
    // Only x changes; the height is read back from where the line already stands.
    textObj->atPoint({ticker_->step(nowMs()), textObj->bounds().centre().y}, Anchor::MiddleLeft);
}

// Also called by every tap that counts, with or without maintenance, so the sign may not exist.
// Clearing the flag keeps a rebuilt title from showing the sign unless the flag has been set anew.
void TitleScreen::endMaintenance() {
    AppGameData& game = AppFunc::getGameData();
    game.m_maintenanceFlag = false;
    game.m_maintenanceText.clear();
    if (maintenance_) maintenance_.node().destroy();
    ticker_.reset();
    startBtn->show();
    startRange->setTouchable(true);
}

void TitleScreen::OnStartDown() {
    startDown = true;
    showStartPressed(true);
}

void TitleScreen::OnStartUp() {
    startDown = false;
    showStartPressed(false);
}

/// Once Start has been taken its picture stays as it is.
void TitleScreen::showStartPressed(bool pressed) {
    if (!idle_) return;
    startBtn->ChangeTexture(pressed ? 1 : 0);
    // The blink stops while pressed, and its alpha is reset so that the pressed picture is not
    // left half faded.
    blink_->alphaUpdate = !pressed;
    if (pressed) blink_->resetAlpha();
}

void TitleScreen::OnTap(const Action& action) {
    // Both actions of TitleBase go through prepare, which ends the idle state; later taps then
    // stop here and cannot start a second run.
    if (!idle_) return;
    playSE("tap");
    endMaintenance();
    AppFunc::getGameData().m_appUpdateFlag = false;
    action();
}

} // namespace grelo
