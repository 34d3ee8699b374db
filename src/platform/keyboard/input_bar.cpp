#include "platform/keyboard/input_bar.h"

#include "engine/gfx/mask.h"
#include "engine/gfx/sprite.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/io/strings.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "platform/clipboard.h"
#include "platform/overlay/overlay.h"
#include "platform/texts.h"

namespace grelo::platform {
namespace {

constexpr float barHeight = 84;
constexpr float maxBarWidth = 1000;
constexpr float gap = 14;
constexpr float barRadius = 26;
constexpr float fieldRadius = 14;
constexpr Vec2 buttonSize{112, 56};
constexpr Vec2 caretSize{2.5f, 32};
constexpr float pressDepth = 2;
constexpr Color pressedTint{0.85f, 0.85f, 0.85f, 1};
constexpr double blinkSeconds = 1.1;
constexpr TextStyle lineStyle{.fontSize = 52, .richText = false};
constexpr TextStyle captionStyle{.fontSize = 48, .bold = true};

/// A pill that sinks while it is pressed.
class BarButton final : public Component {
public:
    BarButton(Vec2 place, const char* caption, Color fill, Action action)
        : face_(node().spawn<Sprite>("face", drawPill(buttonSize, fill))) {
        node().position = {place, -1};
        Label& label = face_.node().spawn<Label>("caption");
        label.text = caption;
        label.style = captionStyle;
        label.outlineWidth = 2;
        label.node().position.y = pressDepth;

        TouchHandlers& handlers = node().add<Collider>(Rect::around({0, 0}, buttonSize)).handlers;
        handlers.onDown = bind(&BarButton::setPressed, true);
        handlers.onUp = handlers.onExit = bind(&BarButton::setPressed, false);
        handlers.onUpAsButton = std::move(action);
    }

private:
    void setPressed(bool pressed) {
        face_.color = pressed ? pressedTint : Color{};
        face_.node().position.y = pressed ? -pressDepth : 0;
    }

    Sprite& face_;
};

float widthOf(std::string_view text) {
    return measureText(text, lineStyle).x;
}

Label& addLine(Node& parent, const char* name, Color color) {
    Label& label = parent.spawn<Label>(name);
    label.style = lineStyle;
    label.anchor = Anchor::MiddleLeft;
    label.color = color;
    return label;
}

Sprite& addBlock(Node& parent, const char* name, Color color) {
    Sprite& block = parent.spawn<Sprite>(name, Picture::white(), caretSize);
    block.pivot.x = 0;
    block.color = color;
    return block;
}

} // namespace

InputBar::InputBar(TextEntry& entry, KeyboardLayout layout)
    : entry_(entry), layout_(layout), editor_(entry.text, layout), lastEditTime_(world().time()) {
    node().position.z = depth::inputBar;
    keys().onKey = bind(&InputBar::onKey);
    build();
    refresh();
}

void InputBar::onLateStep() {
    if (cancelled_ && entry_) entry_->status = KeyboardStatus::Canceled;
    if (!entry_ || !entry_->visible()) return node().destroy();
    if (builtFor_ != screen().size) build();
    refresh();
}

void InputBar::onDestroy() {
    if (!keyboard().visible()) keys().textInputArea.reset();
}

void InputBar::build() {
    builtFor_ = screen().size;
    node().destroyChildren();
    // A stray click must neither reach the game nor throw the text away.
    node().spawn<Collider>("curtain", Rect::around({0, 0}, builtFor_)).node().position.z = 1;

    const Vec2 size{std::min(maxBarWidth, builtFor_.x - 2 * gap), barHeight};
    Node& bar = node().spawn<Sprite>("bar", drawPanel(size, barRadius, palette::cream)).node();
    bar.position.y = gap + (barHeight - builtFor_.y) / 2;

    const Vec2 donePlace{(size.x - buttonSize.x) / 2 - gap, 0};
    const Vec2 cancelPlace = donePlace - Vec2(buttonSize.x + gap, 0);
    bar.spawn<BarButton>("doneBtn", donePlace, texts::done, palette::leaf, bind(&InputBar::finish));
    bar.spawn<BarButton>("cancelBtn", cancelPlace, texts::cancel, palette::coral, bind(&InputBar::cancel));
    buildField(bar, Rect::between(gap - size / 2.0f, {cancelPlace.x - buttonSize.x / 2 - gap, size.y / 2 - gap}));
}

void InputBar::buildField(Node& bar, Rect area) {
    Node& field = bar.spawn<Sprite>("field", drawPanel(area.size(), fieldRadius, Color{}, palette::wood)).node();
    field.position = {area.centre(), -1};
    TouchHandlers& handlers = field.add<Collider>().handlers;
    handlers.onDown = handlers.onDrag = bind(&InputBar::onFieldTouched);

    const float width = area.width - 2 * gap;
    Node& line = field.spawn<Clip>("line", Rect{0, -area.height / 2, width, area.height}).node();
    line.position.x = -width / 2;
    textArea_ = Rect::around(Vec2(field.worldPosition()), {width, area.height});
    selection_ = addBlock(line, "selection", palette::sky.withAlpha(0.6f));
    highlight_ = addBlock(line, "composition", palette::gold.withAlpha(0.5f));
    hint_ = addLine(line, "hint", palette::wood.withAlpha(0.55f));
    hint_->text = layout_ != KeyboardLayout::Default ? texts::enterNumber : texts::enterText;
    hint_->node().position.x = 2 * caretSize.x;
    text_ = addLine(line, "text", palette::outline);
    caret_ = addBlock(line, "caret", palette::coral);
}

void InputBar::refresh() {
    const std::string line = replaceAll(editor_.text(), "\n", " ");
    const std::string before = line.substr(0, editor_.caret());
    text_->text = before + composition_ + line.substr(editor_.caret());
    hint_->visible = text_->text.empty();

    const float compositionStart = widthOf(before);
    const float caretX = compositionStart + widthOf(composition_);
    const float room = std::max(0.0f, textArea_.width - caretSize.x);
    scroll_ = std::min(std::clamp(scroll_, caretX - room, caretX), text_->size().x - room);
    scroll_ = std::max(scroll_, 0.0f);

    text_->node().position.x = -scroll_;
    highlight_->node().position.x = compositionStart - scroll_;
    highlight_->size.x = caretX - compositionStart;
    caret_->node().position.x = caretX - scroll_;
    const float selectionStart = widthOf(line.substr(0, editor_.selectionStart()));
    selection_->node().position.x = selectionStart - scroll_;
    selection_->size.x = widthOf(line.substr(0, editor_.selectionEnd())) - selectionStart;
    selection_->visible = composition_.empty() && !editor_.selected().empty();
    caret_->visible = std::fmod(world().time() - lastEditTime_, blinkSeconds) < blinkSeconds / 2;

    const Vec2 corner = textArea_.min() + builtFor_ / 2.0f + Vec2(compositionStart - scroll_, 0);
    keys().textInputArea = Rect::between(corner, corner + Vec2(caretSize.x, textArea_.height));
}

void InputBar::onKey(const KeyEvent& event) {
    if (!entry_ || !entry_->visible() || cancelled_) return;
    lastEditTime_ = world().time();
    if (event.kind == KeyEvent::Kind::Composition) {
        composition_ = event.text;
    } else if (event.kind == KeyEvent::Kind::Text) {
        composition_.clear();
        editor_.insert(event.text);
    } else if (composition_.empty()) {
        // While the input method is composing, these keys choose among its candidates.
        edit(event);
    }
    entry_->text = editor_.text();
}

void InputBar::edit(const KeyEvent& event) {
    using enum KeyEvent::Kind;
    switch (event.kind) {
    case Enter: finish(); break;
    case Escape: cancel(); break;
    case Backspace: editor_.eraseBefore(); break;
    case Delete: editor_.eraseAfter(); break;
    case Left: editor_.moveLeft(event.extend); break;
    case Right: editor_.moveRight(event.extend); break;
    case Home: editor_.moveToStart(event.extend); break;
    case End: editor_.moveToEnd(event.extend); break;
    case Paste: editor_.insert(clipboard().text()); break;
    case SelectAll: editor_.selectAll(); break;
    case Copy:
    case Cut:
        // Copying nothing leaves the clipboard as it was, as desktop fields do.
        if (editor_.selected().empty()) break;
        clipboard().setText(std::string(editor_.selected()));
        if (event.kind == Cut) editor_.eraseAfter();
        break;
    default: break;
    }
}

void InputBar::onFieldTouched() {
    if (!composition_.empty()) return;
    lastEditTime_ = world().time();
    float distance = touches().pointer().x - builtFor_.x / 2 - textArea_.x + scroll_;
    editor_.moveToStart();
    for (const std::string_view character : characters(editor_.text())) {
        const float width = widthOf(character);
        if (distance < width / 2) break;
        distance -= width;
        editor_.moveRight();
    }
}

void InputBar::finish() {
    if (!entry_ || cancelled_) return;
    editor_.insert(std::exchange(composition_, {}));
    entry_->text = editor_.text();
    entry_->status = KeyboardStatus::Done;
}

void InputBar::cancel() {
    if (entry_ && entry_->visible() && !std::exchange(cancelled_, true)) keyboard().onCancel();
}

} // namespace grelo::platform
