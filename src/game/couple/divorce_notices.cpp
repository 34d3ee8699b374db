/*
 * Builds two pop-ups, one for a divorce that has taken effect and one for a long-absent spouse.
 * The first keeps the sum for its text and the pressed button for the opener to read; the second
 * gets its name filled in afterwards, through a handle to its text. Both hide the global menu as
 * their view is built, and neither brings it back.
 */
#include "game/couple/divorce_notices.h"

#include "game/core/define_names.h"
#include "game/menu/short_menu_func.h"

namespace grelo {

DivorceEnacted::DivorceEnacted() : Popup({.size = {0.6f, 0.87291f}}) {}

void DivorceEnacted::show(std::int64_t compensation) {
    // Stored before open, because InitView writes the sum into the text.
    money = compensation;
    open();
}

void DivorceEnacted::InitView(const View& view) {
    ShortMenuFunc::setShortMenuActive(false);
    const float width = 0.88f * view.width();
    view.text("title", T::_("DivorceEnacted#181"), 56).at(0.5f, 0.95f, Anchor::UpperCenter);
    view.text("explain0", T::_("DivorceEnacted#197"), 50).at(0.5f, 0.8f, Anchor::UpperCenter).wrapped(width);
    view.text("explain1", T::_("DivorceEnacted#213"), 46).at(0.5f, 0.5f, Anchor::UpperCenter).colored(Palette::red);
    view.text("explain2", T::_("DivorceEnacted#228", AppDefine::MONEY_NAME()), 46)
        .at(0.5f, 0.38f, Anchor::UpperCenter)
        .colored(Palette::red)
        .ChangeText(T::_("DivorceEnacted#280", money, AppDefine::MONEY_NAME()));
    view.button("noBtn", "button_cmd_009", bind(&DivorceEnacted::choose, Choice::CommonBoard))
        .at(0.25f, 0.12f)
        .sound("tap");
    view.button("yesBtn", "button_cmd_013", bind(&DivorceEnacted::choose, Choice::FriendSearch))
        .at(0.75f, 0.12f)
        .sound("tap");
}

void DivorceEnacted::choose(Choice choice) {
    // Recorded before Hide, so that an opener that acts on the closing reads the new choice.
    choice_ = choice;
    Hide();
}

DivorceNeglect::DivorceNeglect() : Popup({.size = {0.47535f, 0.57291f}}) {}

void DivorceNeglect::setinfo(const std::string& name) {
    // explain0 is set in InitView, so the view must be built before this call.
    explain0->ChangeText(T::_("DivorceNeglect#225", name));
}

void DivorceNeglect::InitView(const View& view) {
    ShortMenuFunc::setShortMenuActive(false);
    view.text("title", "", 56).at(0.5f, 0.92f);
    explain0 =
        view.text("explain0", T::_("DivorceNeglect#189"), 52).at(0.5f, 0.55f).verbatim().wrapped(0.88f * view.width());
    view.button("yesBtn", "button_022", bind(&Popup::Hide)).at(0.5f, 0.2f).sound("tap");
}

} // namespace grelo
