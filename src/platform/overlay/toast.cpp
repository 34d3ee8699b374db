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
/// Low on the screen, over the status bar, where no pop-up keeps its buttons.
constexpr float heightAboveEdge = 34;
constexpr float shownSeconds = 3.5f;
constexpr float fadeSeconds = 0.3f;

/// A line on a plate that fades away by itself.
class Toast final : public Component {
public:
    explicit Toast(const std::string& text)
        : plate_(node().add<Sprite>()), label_(node().spawn<Label>("text", text, fontSize)) {
        const Vec2 size = label_.size() + padding;
        plate_.show(drawPanel(size, size.y / 2, palette::cream));
        label_.color = palette::outline;
        node().position = {0, heightAboveEdge - screen().size.y / 2, depth::toast};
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

void showToast(const std::string& text) {
    if (Node* earlier = overlay().child(nodeName)) earlier->destroy();
    overlay().spawn<Toast>(nodeName, text);
}

} // namespace grelo::platform
