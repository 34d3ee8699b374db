#include "game/friends/weddings/friend_bless.h"

#include "game/core/text.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"

namespace grelo {

FriendBless::FriendBless() : Popup({.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = true}) {}

void FriendBless::setInfo(int coupleIdx, std::string name0, std::string name1) {
    couple_idx_ = coupleIdx;
    name0_ = std::move(name0);
    name1_ = std::move(name1);
}

void FriendBless::InitView(const View& view) {
    const float width = 0.9f * view.width();
    view.text("title", T::_("FriendBless#189"), 60).at(0.5f, 0.92f).bold();
    // The couple's names are players' own, so the general wording gives way to them as they stand.
    view.text("nameText0", T::_("FriendBless#204"), 52)
        .at(0.5f, 0.8f)
        .verbatim()
        .fitted(width)
        .ChangeText(T::_("FriendBless#312", name0_));
    view.text("nameText1", T::_("FriendBless#217"), 52)
        .at(0.5f, 0.75f)
        .verbatim()
        .fitted(width)
        .ChangeText(T::_("FriendBless#314", name1_));
    view.text("nameText2", T::_("FriendBless#230"), 52).at(0.5f, 0.7f).fitted(width);
    view.text("explain0", T::_("FriendBless#244"), 48).at(0.5f, 0.5f).spaced(1.2f).wrapped(width);
    view.text("explainObj", T::_("FriendBless#258"), 46).at(0.5f, 0.3f).spaced(1.2f).wrapped(width);
    // Either button answers, so both sound alike.
    view.yesNo(0.15f, bind(&FriendBless::OnYes, 1), bind(&FriendBless::OnYes, 0)).noBtn->sound("ok");
}

// The notice ends with the reply, not with the tap: until then the wait overlay keeps a second answer from being sent.
void FriendBless::OnYes(int answer) {
    bless_ = answer;
    command("friend.attend_wedding", {{"couple", couple_idx_}, {"bless", bless_}})
        .refusal(1, T::_("FriendBless#484"))
        .refusal(2, T::_("FriendBless#487"))
        .refusal(3, T::_("FriendBless#490"))
        .otherwise(T::_("FriendBless#493"))
        .afterRefusal(bind([this] {
            afterClose = {};
            Hide();
            CommonFunc::changeScene("Title");
        }))
        .send(bind(&FriendBless::getRequestBlessWedding));
}

void FriendBless::getRequestBlessWedding(const Json&) {
    Hide();
    if (bless_ == 1) showMessage(T::_("FriendBless#472"));
}

} // namespace grelo
