/*
 * Leads a player through asking for a divorce, and sells a lower divorce count. The explanation
 * hands its No action on to the confirmation, so a no at either step runs the same action. The
 * confirmation's yes sends the request; success and refusal both close it and end in the host's
 * sceneStep, but only success writes to the player's data. The pop-up for the count stands apart:
 * it checks the gold and leaves the request to its opener.
 */
#include "game/couple/divorce/divorce_apply.h"

#include <algorithm>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {

DivorceConfirm::DivorceConfirm(DivorceHost host)
    : Popup({.size = {0.55535f, 0.47291f}, .depth = 3, .hidesMenu = true}), host_(std::move(host)) {}

void DivorceConfirm::open(Action onNo) {
    onNo_ = std::move(onNo);
    Popup::open();
}

void DivorceConfirm::InitView(const View& view) {
    view.text("title", T::_("DivorceConfirm#249"), 70).at(0.5f, 0.8f).colored(Palette::red).bold();
    view.text("explainObj", T::_("DivorceConfirm#264"), 60)
        .at(0.5f, 0.6f, Anchor::UpperCenter)
        .colored(Palette::red)
        .wrapped(0.88f * view.width());
    // The yes stands on the left here, where the explanation had its no.
    view.button("yesBtn", "button_022", bind(&DivorceConfirm::OnYes)).at(0.25f, 0.25f).sound("ok");
    view.button("noBtn", "button_023", bind([this] {
                    Hide();
                    onNo_();
                }))
        .at(0.75f, 0.25f)
        .sound("back");
}

void DivorceConfirm::OnYes() {
    // Refusals 1 to 3 have their own texts and the rest share one.
    command("couple.apply_divorce")
        .refusal(1, T::_("DivorceConfirm#530"))
        .refusal(2, T::_("DivorceConfirm#534"))
        .refusal(3, T::_("DivorceConfirm#538"))
        .otherwise(T::_("DivorceConfirm#542"))
        .afterRefusal(bind(&DivorceConfirm::afterRefusal))
        .send(bind(&DivorceConfirm::getRequestCoupleDivorce));
}

void DivorceConfirm::getRequestCoupleDivorce(const Json& reply) {
    // The player's data is updated before sceneStep, so that the scene it brings up finds the date
    // and the player as the one who applied.
    UserStatus& player = AppFunc::getUserData().m_user;
    player.divorceDttm = reply["divorce_dttm"].asText("");
    player.divorceUserId = player.id;
    Hide();
    showMessage(T::_("DivorceConfirm#472"));
    host_.sceneStep();
}

void DivorceConfirm::afterRefusal() {
    Hide();
    host_.sceneStep();
}

void DivorceConfirm::toFriendList() {
    // The kind is set first, because the scene change carries no argument for it.
    AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

void DivorceConfirm::toHomeProfile() {
    goToProfile(0, profileKindOf(AppFunc::getGameData().m_friendKind));
}

DivorceApply::DivorceApply(Handle<DivorceConfirm> confirm)
    : Popup({.size = {0.55535f, 0.87291f}, .depth = 3, .hidesMenu = true}), confirm_(confirm) {}

void DivorceApply::open(Action onNo) {
    onNo_ = std::move(onNo);
    // Set anew at each opening, because a yes leaves it false and menuReturns reads it.
    shortMenuActiveFlag = true;
    Popup::open();
}

void DivorceApply::openFromCard(const Offer& offer) {
    // A no here puts back the card that made the offer.
    open(offer.putCardBack);
}

void DivorceApply::InitView(const View& view) {
    const float width = 0.86f * view.width();
    // The tunable is in seconds: the built-in 259200 gives 72 hours, and a part of an hour is
    // dropped.
    const int hours = AppDefine::tunables().PROPOSE_INTERVAl / 3600;
    view.text("title", T::_("DivorceApply#253"), 60).at(0.5f, 0.91f).bold();
    view.text("explainText1", T::_("DivorceApply#269"), 50).at(0.275f, 0.83f).wrapped(0.5f * view.width());
    view.text("explainText2", T::_("DivorceApply#283", AppDefine::FRIENDSHIP_NAME(), hours), 40)
        .at(0.5f, 0.5f)
        .colored(Palette::red)
        .aligned(TextAlignment::Left)
        .wrapped(width);
    view.text("explainObj", T::_("DivorceApply#320"), 46).at(0.5f, 0.25f, Anchor::UpperCenter).wrapped(width);
    view.yesNo(0.115f, bind(&DivorceApply::OnYes), bind(&DivorceApply::OnNo));
}

void DivorceApply::OnYes() {
    // The confirmation comes in as this slides out, so the menu stays hidden between them.
    shortMenuActiveFlag = false;
    Hide();
    // onNo_ goes along so that a no in the confirmation still brings back what this pop-up
    // covered. Without a confirmation the yes only closes.
    if (confirm_) confirm_->open(onNo_);
}

void DivorceApply::OnNo() {
    Hide();
    onNo_();
}

DivorcePopups DivorcePopups::spawn(Node& popups, DivorceHost host) {
    DivorcePopups made;
    // The confirmation comes first, since the explanation is built with its handle.
    made.confirm = popups.spawn<DivorceConfirm>("DivorceConfirm", std::move(host));
    made.apply = popups.spawn<DivorceApply>("DivorceApply", made.confirm);
    return made;
}

myHomeDivorceDecrease::myHomeDivorceDecrease(Action decrease)
    : Popup({.size = {0.55535f, 0.70291f}, .depth = 5, .hidesMenu = true}), decrease_(std::move(decrease)) {}

void myHomeDivorceDecrease::open(int price, int divorceNum) {
    // Both figures are stored before the opening, as InitView writes them into the texts.
    m_prize = price;
    divorceNum_ = divorceNum;
    Popup::open();
}

void myHomeDivorceDecrease::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.text("explain1", T::_("myHomeDivorceDecrease#192", AppDefine::GOLD_UNIT()), 58)
        .at(0.5f, 0.85f, Anchor::UpperCenter)
        .wrapped(width)
        .ChangeText(T::_("myHomeDivorceDecrease#273", m_prize, AppDefine::GOLD_UNIT()));
    // A count of 0 cannot go lower; the server has the last word.
    view.text("explain2", T::_("myHomeDivorceDecrease#276", divorceNum_, std::max(divorceNum_ - 1, 0)), 58)
        .at(0.5f, 0.6f, Anchor::UpperCenter);
    view.text("explain4", T::_("myHomeDivorceDecrease#221"), 58).at(0.5f, 0.35f, Anchor::UpperCenter).wrapped(width);
    const View::YesNo buttons = view.yesNo(0.15f, bind(&myHomeDivorceDecrease::OnYes), bind(&Popup::Hide));
    // The button makes no sound of its own, because OnYes plays one only when the gold suffices.
    buttons.yesBtn->silent();
}

void myHomeDivorceDecrease::OnYes() {
    // Gold equal to the price is enough: at a price of 100, a player with 100 goes on and one with
    // 99 gets only the message.
    if (AppFunc::getUserData().m_user.gold < m_prize)
        return showMessage(T::_("myHomeDivorceDecrease#291", AppDefine::GOLD_NAME()));
    playSE("ok");
    decrease_();
}

} // namespace grelo
