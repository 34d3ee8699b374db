/*
 * Takes a user id and a code, checks them on the device and sends them to the server as a
 * transfer. Once the server accepts, the user file of this device is deleted and the success
 * window replaces the form. That window leads only to the title, which logs in again.
 */
#include "game/startup/take_over_input.h"

#include "engine/io/parse.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/net/command.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/startup/login.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr Vec2 fieldSize{0.74f, 0.1f};

/// What is wrong with the entries; empty when they may be sent.
std::string objection(const std::string& id, const std::string& code) {
    // The empty checks come first so that a blank field gets its own message. An id "abc" with a
    // code passes both and fails as a number; for the code, being filled in is enough.
    if (id.empty()) return T::_("TakeOverInput#485");
    if (code.empty()) return T::_("TakeOverInput#492");
    return parseInt(id) ? "" : T::_("TakeOverInput#502");
}

} // namespace

// The empty action is never called: this window has no back button.
TakeOverSuccess::TakeOverSuccess() : TakeOverPopup({}) {
    style.curtain = Curtain::Dim;
}

void TakeOverSuccess::InitView(const View& view) {
    addTitle(view, T::_("TakeOverSuccess#234"));
    addParagraph(view, "explain", T::_("TakeOverSuccess#249"), 52, 0.70f);
    view.button("endBtn", "button_193", goTo("Title")).at(0.5f, 0.15f).sound("back");
}

// Needs a parent node, because the success window is spawned there as a sibling. As a child it
// would belong to the form that is hidden just before it opens.
TakeOverInput::TakeOverInput(Action backToSettings)
    : TakeOverPopup(std::move(backToSettings)),
      takeOverSuccess(node().parent()->spawn<TakeOverSuccess>("TakeOverSuccess")) {}

void TakeOverInput::InitView(const View& view) {
    addTitle(view, T::_("TakeOverInput#251"));
    addParagraph(view, "explain", T::_("TakeOverInput#342"), 46, 0.85f);

    view.text("idTitle", T::_("TakeOverInput#266"), 50).at(0.5f, 0.69f);
    // Kept as typed, so that a mistyped id is named as such instead of being sent short.
    idBtn = view.add<KeyboardField>("idBtn", KeyboardFieldStyle{.area = view.part({0.5f, 0.61f}, fieldSize),
                                                                .hint = T::_("TakeOverInput#80"),
                                                                .rules = {platform::KeyboardLayout::NumberPadAsTyped}});
    view.text("codeTitle", T::_("TakeOverInput#305"), 50).at(0.5f, 0.51f);
    codeBtn = view.add<KeyboardField>(
        "codeBtn", KeyboardFieldStyle{.area = view.part({0.5f, 0.43f}, fieldSize), .hint = T::_("TakeOverInput#81")});

    addParagraph(view, "explain2", T::_("TakeOverInput#355"), 44, 0.36f);
    view.button("yesBtn", "button_197", bind(&TakeOverInput::OnYes)).at(0.75f, 0.13f);
    addBackButton(view, "noBtn").at(0.25f, 0.13f);
}

void TakeOverInput::OnYes() {
    if (const std::string message = objection(idBtn->text(), codeBtn->text()); !message.empty()) {
        // Nothing is sent and the form stays open, so the entries can be corrected.
        playSE("error");
        return showMessage(message);
    }
    playSE("ok");
    command("transfer", {{"id", idBtn->text()}, {"code", codeBtn->text()}})
        .refusal(1, T::_("TakeOverInput#741"))
        .refusal(2, T::_("TakeOverInput#744"))
        .otherwise(T::_("TakeOverInput#747"))
        .send(bind([this] { getRequestTransfer(); }));
}

// Runs only after the server has accepted, so a refusal leaves the user file as it was.
void TakeOverInput::getRequestTransfer() {
    DLAlertHideController& warnings = dlAlertHideCtrl();
    warnings.hideElement.takeOver = true;
    warnings.hideElement.beginer = false;
    warnings.save();
    // A receipt kept on this device stays: it names the account it was bought under, and goes there at the next start.
    CommonFunc::deleteUserFile();
    markDevicePlayed();

    // Hide and not goBack, which would also bring back the settings list.
    Hide();
    takeOverSuccess.open();
}

} // namespace grelo
