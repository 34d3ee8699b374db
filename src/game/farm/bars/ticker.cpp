/*
 * Moves one text at a time from the strip's right edge until it has left the screen on the left,
 * then starts a pass with the source's next text.
 */
#include "game/farm/bars/ticker.h"

#include "engine/scene/world.h"
#include "game/notices/telop.h"

namespace grelo {
namespace {

constexpr double secondsPerScreen = 8;

} // namespace

Ticker::Ticker(const View& view, Telop& source) : source_(source), screen_(view.box()) {
    auto& strip = view.frame("textBG", "Image/ticker_band", view.part({0.5f, 0.125f}, {1.05f, 0.05f}));
    textObj = view.text("textObj", "", 50).colored(Palette::white).on(strip, 1, 0.5f, Anchor::MiddleLeft);
    basePosX = strip.bounds().xMax();
    startPass(source.rewind());
}

void Ticker::startPass(const std::string& text) {
    node().setActive(!text.empty());
    // The text must be set before its width is measured below.
    textObj->ChangeText(text);
    textObj->node().position.x = basePosX;
    endPosX = screen_.x - textObj->width();
    passStart_ = world().time();
    // Longer texts take longer, so the speed stays about the same: on a screen 600 wide, a text of
    // 300 takes 8 * 900 / 600 = 12 seconds.
    passLength_ = secondsPerScreen * (screen_.width + textObj->width()) / screen_.width;
}

void Ticker::onStep() {
    const auto progress = static_cast<float>((world().time() - passStart_) / passLength_);
    if (progress >= 1) return startPass(source_->advance());
    textObj->node().position.x = glm::mix(basePosX, endPosX, progress);
}

} // namespace grelo
