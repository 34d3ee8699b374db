/*
 * Takes the player's name through three checks before the sex selection opens: an empty field and
 * unsuitable characters are stopped on the device, and the command "check_name" leaves the rest to
 * the server. The field is filled from the record, so a name survives leaving and reopening the
 * screen. When registration itself has refused the name, the screen shows another comment and no
 * back button.
 */
#include "game/startup/entry/user_entry_input_name.h"

#include "game/core/text.h"
#include "game/startup/name_refusal.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

void UserEntryInputName::InitView(const View& view) {
    const bool again = parentBase.onceAgainInputNameFlag;
    view.picture("tutor", "parts_086").at(0.2f, 0.5f);
    auto& balloon = view.picture("balloon", "parts_085").at(0.5f, 0.75f);
    view.text("comment", again ? T::_("UserEntryInputName#204") : T::_("UserEntryInputName#203"), 56)
        .on(balloon, 0.5f, 0.5f)
        .spaced(1.3f);

    constexpr Vec2 fieldSize{420, 64};
    nameBG = view.add<KeyboardField>("nameBG", KeyboardFieldStyle{.area = Rect::around(view.at(0.5f, 0.35f), fieldSize),
                                                                  .hint = T::_("UserEntryInputName#47"),
                                                                  .rules = {.maxLength = longestName},
                                                                  .fontSize = 56});
    nameBG->setText(parentBase.userName);

    addBackButton("button_338", handOverTo(parentBase.userEntryAgreement)).shown(!again);
    addNextButton("button_182", bind(&UserEntryInputName::OnNext));
}

void UserEntryInputName::OnNext() {
    if (nameBG->text().empty()) {
        playSE("error");
        return showMessage(T::_("UserEntryInputName#327"));
    }
    // The record takes the name before the remaining checks, so even a refused one is in the field
    // when the screen is next built.
    parentBase.userName = nameBG->text();
    if (refuseHiddenName(parentBase.userName, T::_("UserEntryInputName#457"))) return;
    // The stops above play the error sound themselves, so this one waits until they are passed.
    playSE("ok");
    const std::string failure = T::_("UserEntryInputName#470");
    // None of these refusals names a follow-up action, so the player stays here and can correct
    // the name.
    command("check_name", {{"name", parentBase.userName}})
        .onRefusal(NameCode::invalid, explainNameError({T::_("UserEntryInputName#454"), T::_("UserEntryInputName#457"),
                                                        T::_("UserEntryInputName#460")},
                                                       failure))
        .refusal(NameCode::taken, T::_("UserEntryInputName#466"))
        .otherwise(failure)
        .send(bind(&UserEntryInputName::getRequestUserName));
}

// The name in the reply replaces the typed one, so the later screens show and send the server's
// form of it.
void UserEntryInputName::getRequestUserName(const Json& reply) {
    parentBase.userName = reply["name"].asText();
    handOverTo(parentBase.userEntrySexSelect)();
}

} // namespace grelo
