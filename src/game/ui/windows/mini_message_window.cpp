#include "game/ui/windows/mini_message_window.h"

#include "engine/base/fault.h"
#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"

namespace grelo {
namespace {

constexpr std::size_t maxLines = 3;
/// Units a frame.
constexpr float slideStep = 200;
/// In front of the error pop-ups, whose layer it shares.
constexpr float depth = -21;

/// The heights of one, two and three lines above the middle of the text, in line steps.
constexpr float lineOffsets[maxLines][maxLines] = {{0}, {0.6f, -0.6f}, {1, 0, -1}};

} // namespace

MiniMessageWindow::MiniMessageWindow() {
    node().setActive(false);
}

void MiniMessageWindow::ChangeExplain(std::string text, int line) {
    at(lines_, line).text = std::move(text);
    InitView();
}

void MiniMessageWindow::ChangeTextColor(Color color, int line) {
    at(lines_, line).color = color;
    InitView();
}

bool MiniMessageWindow::AddExplain(std::string text) {
    if (lines_.size() == maxLines) return false;
    lines_.push_back({std::move(text)});
    InitView();
    return true;
}

void MiniMessageWindow::changeColor(Color color) {
    plateColor_ = color;
    InitView();
}

void MiniMessageWindow::Rise(float closeTime) {
    closeTime_ = closeTime;
    node().setActive(true);
    InitView();
    motion_.stop();
    motion_ = start(play());
}

void MiniMessageWindow::Hide() {
    motion_.stop();
    elapsedTime_ = 0;
    node().setActive(false);
    node().destroyChildren();
    lines_.resize(1);
    lines_.front().color = Palette::ink;
}

void MiniMessageWindow::fitToScreen() {
    if (elapsedTime_ <= 0 || lines_.front().text.empty()) return Hide();
    // Only the first line comes through, on a plain plate, as if newly raised.
    lines_.resize(1);
    lines_.front().color = Palette::ink;
    plateColor_ = whitePlate;
    Rise(closeTime_);
}

void MiniMessageWindow::InitView() {
    if (!node().activeSelf()) return;
    node().destroyChildren();
    node().layer = LayerName::Error;
    node().position.z = depth;

    const ScreenGeometry& geometry = screenGeometry();
    const Vec2 design = geometry.m_screenRect.size();
    const float top = (CommonFunc::isPortrait() ? geometry.m_screen_height : design.y) / 2;
    plateHeight_ = 0.23125f * std::min(design.x, design.y);
    const View view(node(), {-design.x / 2, top - plateHeight_, design.x, plateHeight_});

    view.frame("parentPopBG", "window_003_1").tinted(plateColor_);
    const auto count = lines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        view.text(fmt::format("explain{}", i), lines_[i].text, 42)
            .at(0.5f, 0.75f + lineOffsets[count - 1][i] / 6.6f)
            .colored(lines_[i].color)
            .fitted(0.94f * view.width(), 0.48f * view.height());
    }
    // The front camera is touched first, so this one area shields every layer below.
    view.touchArea("cameraCurtainMiniWindow", view.part({0.5f, 0.65f}, {0.7f, 0.7f}),
                   bind([this] { elapsedTime_ = 0; }));
}

Task MiniMessageWindow::play() {
    float& y = node().position.y;
    for (y = plateHeight_; y >= 0; y -= slideStep) co_await nextFrame();
    y = 0;
    for (elapsedTime_ = closeTime_; elapsedTime_ > 0; elapsedTime_ -= world().deltaTime()) co_await nextFrame();
    for (; y < plateHeight_; y += slideStep) co_await nextFrame();
    Hide();
}

} // namespace grelo
