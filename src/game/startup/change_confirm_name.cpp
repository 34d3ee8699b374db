/*
 * Takes a new name, has a second popup confirm the price, and sends the name to the server. OnYes
 * lets a filled field through to ChangeNamePopup, whose pay action is requestChangeName; that
 * reads the name from the field again. An accepted change comes back to getRequestChangeName,
 * which resets the fields, shows a message and plays the win from the reply.
 */
#include "game/startup/change_confirm_name.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/startup/change_name_popup.h"
#include "game/startup/name_refusal.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"

namespace grelo {

// The base is built before the members, so its node can already take the price popup as a child.
// That popup gets the request as its action and needs to know nothing of the name.
ChangeConfirmName::ChangeConfirmName()
    : Popup({.size = {0.55535f, 0.98291f}, .layer = LayerName::ShortMenu, .depth = 7, .curtain = Curtain::Clear}),
      changeNamePopup_(node().spawn<ChangeNamePopup>("ChangeNamePopup", bind(&ChangeConfirmName::requestChangeName))) {}

void ChangeConfirmName::InitView(const View& view) {
    view.text("title", T::_("ChangeConfirmName#241"), 60).at(0.5f, 0.93f);
    view.text("nameTitleNow", T::_("ChangeConfirmName#256"), 53).at(0.5f, 0.85f);
    // Lower than our field picture, so that the labels above the frames stay clear of them.
    constexpr float frameHeight = 50;
    auto& frame = view.picture("nameTextBGNow", "parts_024");
    frame.sized(frame.width(), frameHeight).at(0.5f, 0.78f);
    // Created empty; setInfo at the end of this method puts the name in.
    nameTextNow_ = view.text("nameTextNow", "", 50).on(frame).verbatim().fitted(0.9f * frame.width());
    view.text("explain", T::_("ChangeConfirmName#293"), 46).at(0.5f, 0.72f, Anchor::UpperCenter);
    view.text("nameTitleNew", T::_("ChangeConfirmName#306"), 56).at(0.5f, 0.47f);
    // The server judges the new name, so the field keeps the whole entry: a refusal leaves what was typed to mend.
    nameNew_ = view.add<KeyboardField>("nameTextBGNew",
                                       KeyboardFieldStyle{.area = Rect::around(view.at(0.5f, 0.4f), frame.size()),
                                                          .hint = T::_("ChangeConfirmName#67"),
                                                          .rules = {.keepsCancelled = true},
                                                          .fontSize = 50});
    view.button("yesBtn", "button_rename_002", bind(&ChangeConfirmName::OnYes)).at(0.5f, 0.27f).sound("tap");
    view.button("noBtn", "button_193", bind(&ChangeConfirmName::Hide)).at(0.5f, 0.12f).sound("back");
    // Has to come last, because it writes to the text and the field created above.
    setInfo();
}

void ChangeConfirmName::setInfo() {
    nameTextNow_->ChangeText(AppFunc::getUserData().m_user.name);
    // Clears what was typed. This happens when the popup is built and after an accepted change,
    // but not after a refusal.
    nameNew_->setText("");
}

void ChangeConfirmName::OnYes() {
    // Only an empty field is stopped here, before the price is shown; other checks of the name
    // come back as refusals of the request.
    if (nameNew_->text().empty()) return showWarning(T::_("ChangeConfirmName#521"));
    changeNamePopup_->open();
}

void ChangeConfirmName::requestChangeName() {
    const std::string failure = T::_("ChangeConfirmName#767");
    // An invalid name is explained by one of several texts, with the general failure as the
    // fallback; that same failure serves codes that have no entry here.
    command("user.change_name", {{"name", nameNew_->text()}})
        .onRefusal(NameCode::invalid, explainNameError({T::_("ChangeConfirmName#749"), T::_("ChangeConfirmName#752"),
                                                        T::_("ChangeConfirmName#755")},
                                                       failure))
        .refusal(NameCode::taken, T::_("ChangeConfirmName#761"))
        .refusal(4, T::_("ChangeConfirmName#764"))
        .otherwise(failure)
        .send(bind(&ChangeConfirmName::getRequestChangeName));
}

void ChangeConfirmName::getRequestChangeName(const Json& reply) {
    setInfo();
    showMessage(T::_("ChangeConfirmName#719"));
    playReturnWin(reply);
}

} // namespace grelo
