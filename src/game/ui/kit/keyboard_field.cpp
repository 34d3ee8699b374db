/*
 * Runs one keyboard entry at a time and hands its result to a handler. open() keeps the platform's
 * entry, onStep() polls it until the keyboard is gone, and finish() cleans up and decides what is
 * handed over. KeyboardField adds a label, and its entries come back through take().
 */
#include "game/ui/kit/keyboard_field.h"

#include "engine/io/strings.h"
#include "game/core/save_keyboard_text.h"
#include "game/core/screen_geometry.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float curtainDepth = -1;
constexpr float textMargin = 22;

std::string withoutLineFeeds(std::string_view text) {
    return replaceAll(text, "\n", "");
}

} // namespace

void KeyboardInput::open(const std::string& startText, TextHandler onText) {
    if (isOpen()) return;
    playSE("tap");
    SaveKeyBoardText::Instance().reset();
    onText_ = std::move(onText);
    entry_ = platform::keyboard().open(withoutLineFeeds(startText), rules_.layout);
    // Keyboards open on interface layers, which the farm's zoom does not reach: the curtain need only pass the screen.
    curtain_ = view_.curtain("CurtainKeyboard3D", CommonFunc::getScreenCurtain(false)).depth(curtainDepth);
    if (rules_.hidesMenu) uiHooks().showMenuButtons(false);
}

void KeyboardInput::onStep() {
    if (!isOpen()) return;
    if (rules_.keepsCancelled) SaveKeyBoardText::Instance().setSaveText(entry_->text);
    if (!entry_->visible()) finish();
}

void KeyboardInput::finish() {
    // Taken out first, so that isOpen() is already false when onClosed and the handler run.
    const auto entry = std::move(entry_);
    destroy(curtain_);
    if (onClosed) onClosed();
    if (rules_.hidesMenu) uiHooks().showMenuButtons(true);
    std::string saved;
    SaveKeyBoardText::Instance().setInitSaveText(saved);

    const std::string typed = withoutLineFeeds(CommonFunc::ShowKeyBoardInputResult(entry->text, entry->status));
    const bool done = entry->status == platform::KeyboardStatus::Done;
    // A cancel with nothing kept ends here: the handler is not called and tookCancelled_ keeps its
    // earlier value.
    if (!done && saved.empty()) return;
    const std::string& text = done ? typed : saved;
    tookCancelled_ = !done;
    // With a maxLength of 8, ten plain letters are cut to the first eight.
    onText_(rules_.maxLength > 0 ? utf16Left(text, rules_.maxLength) : text);
}

KeyboardField::KeyboardField(const View& view, KeyboardFieldStyle style)
    : KeyboardInput(view, style.rules), hint_(std::move(style.hint)) {
    view.frame("frame", style.picture, style.area).onTap(bind(&KeyboardField::OnEdit));
    label_ = view.within(style.area).text("text", "", style.fontSize).verbatim();
    label_->fitted(style.area.width - 2 * textMargin);
    setText("");
}

// The hint goes only to the label, so text_ stays empty while it is shown. Setting a text from
// code does not run onChange; take() does that.
void KeyboardField::setText(std::string text) {
    text_ = std::move(text);
    label_->ChangeText(text_.empty() ? hint_ : text_);
    label_->ChangeColor(text_.empty() ? Palette::faint : Palette::ink);
}

void KeyboardField::OnEdit() {
    open(text_, bind(&KeyboardField::take));
}

void KeyboardField::take(const std::string& text) {
    setText(text);
    onChange();
}

} // namespace grelo
