#include "platform/overlay/toast.h"

#include "engine/gfx/sprite.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "platform/overlay/overlay.h"

namespace grelo::platform {
namespace {

constexpr const char* nodeName = "Toast";
constexpr int fontSize = 40;
constexpr Vec2 padding{48, 22};
/// Along the top the plate is slimmer and all but touches the edge, so it ends above a full-height pop-up's rim.
constexpr Vec2 slimPadding{48, 12};
/// From the lower edge to the plate's middle.
constexpr float offLowerEdge = 34;
constexpr float offTopEdge = 2;
constexpr float shownSeconds = 3.5f;
constexpr float fadeSeconds = 0.3f;

/// A line on a plate that fades away by itself.
class Toast final : public Component {
public:
    Toast(const std::string& text, ToastEdge edge)
        : plate_(node().add<Sprite>()), label_(node().spawn<Label>("text", text, fontSize)) {
        const Vec2 size = label_.size() + (edge == ToastEdge::Top ? slimPadding : padding);
        plate_.show(drawPanel(size, size.y / 2, palette::cream));
        label_.color = palette::outline;
        const float half = screen().size.y / 2;
        const float y = edge == ToastEdge::Top ? half - offTopEdge - size.y / 2 : offLowerEdge - half;
        node().position = {0, y, depth::toast};
    }

private:
    void onStep() override {
        remaining_ -= world().deltaTime();
        plate_.color.a = label_.color.a = std::clamp(remaining_ / fadeSeconds, 0.0f, 1.0f);
        if (remaining_ <= 0) node().destroy();
    }

    Sprite& plate_;
    Label& label_;
    float remaining_ = shownSeconds;
};

} // namespace

void showToast(const std::string& text, ToastEdge edge) {
    if (Node* earlier = overlay().child(nodeName)) earlier->destroy();
    overlay().spawn<Toast>(nodeName, text, edge);
}

} // namespace grelo::platform
