/*
 * Shows the man at one sixth and the woman at five sixths of the width, each with a button nearer
 * the middle. A tap both stores the sex and opens the birthday screen, so there is no next button.
 * The stored sex also decides which outfit registration sends.
 */
#include "game/startup/entry/user_entry_sex_select.h"

#include "game/core/define_names.h"

namespace grelo {

void UserEntrySexSelect::InitView(const View& view) {
    addAvatar("avatarMan", parentBase.userWearMan, 0.5f - 1.0f / 3);
    addAvatar("avatarWmn", parentBase.userWearWom, 0.5f + 1.0f / 3);

    auto& plate = view.picture("commentBG", "parts_024").at(0.5f, 0.9f);
    view.text("comment", T::_("UserEntrySexSelect#193", AppDefine::SEX_NAME()), 56).on(plate);

    view.button("manBtn", "button_104", bind(&UserEntrySexSelect::OnBtn, SexEnum::Man)).at(0.4f, 0.5f).sound("ok");
    view.button("wmnBtn", "button_105", bind(&UserEntrySexSelect::OnBtn, SexEnum::Woman)).at(0.6f, 0.5f).sound("ok");
    addBackButton("button_162", handOverTo(parentBase.userEntryInputName));
}

void UserEntrySexSelect::OnBtn(SexEnum sex) {
    parentBase.userSex = sex;
    handOverTo(parentBase.userEntryBirthday)();
}

} // namespace grelo
