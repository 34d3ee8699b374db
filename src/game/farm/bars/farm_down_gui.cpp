/*
 * Fills the bottom of the farm screen: the ticker on the single farm, and on a visited farm that
 * is in a contest a yell or purchase button with the score under it. `InitView` makes the score
 * plate once per build, while `setInfo` clears and refills the `GUI` group on each refresh.
 * Building a button stores its centre in `yellAt_`, from which the score plate, the purchase
 * effect and the yell's effect take their places. A push then either opens a popup over the
 * covered farm or sends the vote.
 */
#include "game/farm/bars/farm_down_gui.h"

#include "game/contests/farm_yell_confirm.h"
#include "game/contests/farm_yell_recover.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/define_player.h"
#include "game/core/jump.h"
#include "game/core/singleton.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/bars/ticker.h"
#include "game/farm/controller/farm_server.h"
#include "game/farm/controller/main_farm_base.h"

namespace grelo {
namespace {

constexpr float slideDistance = 32;
/// The ticker strip's top edge and the cheer's column, in fractions of the design rectangle.
constexpr float stripTop = 0.15f;
constexpr float yellX = 0.8f;

/// The cheer area as it was last filled, on whichever farm.
struct LastCheer {
    int yellIdx = 0;
    int ticket = 0;
};

} // namespace

FarmDownGUI::FarmDownGUI(MainFarmBase& farm) : FarmBar(farm, {0, slideDistance}) {}

void FarmDownGUI::InitView(const View& view) {
    GUI = view.group("GUI");
    yellCountBG = view.picture("yellCountBG", "parts_189");
    const View plate = yellCountBG->inside();
    yellCountNum = plate.text("yellCountNum", "", 46).at(0.58f, 0.5f).bold().fitted(0.62f * plate.width());
    heart_ = plate.picture("yellHeart", "parts_179").scaled(0.6f).at(0.14f, 0.44f).node().add<Jump>();
}

void FarmDownGUI::setInfo() {
    // `GUI` is empty until the bar first rises, and this public method may be called before that.
    if (!GUI) return;
    GUI.clear();
    yellCountBG->hide();
    const FarmType kind = parentFarm.kind();
    if (kind == FarmType::Single) GUI.add<Ticker>("ticker", *parentFarm.telop);

    const bool isVisit = AppFunc::getGameData().m_selectUserId != AppFunc::getUserData().m_user.id;
    const bool isEntered = parentFarm.farmContestInfo.contestId != -1 && !parentFarm.farmOwnerList.empty();
    if ((kind == FarmType::Friend || kind == FarmType::Couple) && isVisit && isEntered) buildCheer();
}

void FarmDownGUI::onStep() {
    if (heart_) heart_->updateJump();
}

void FarmDownGUI::buildCheer() {
    const FarmContestInfo& contest = parentFarm.farmContestInfo;
    // The button comes first, because building it sets the `yellAt_` that the score plate is
    // placed by.
    const Widget& button = contest.ticket > 0 ? buildYellButton() : buildPurchaseButton();
    // The score hangs under the button.
    yellCountBG->atPoint(yellAt_ - Vec2(0, 0.4f * button.height() + yellCountBG->height() / 2)).show();
    // A score below 0 shows as 0, and one above the limit shows as the limit.
    yellCountNum->ChangeText(std::to_string(std::clamp(contest.score, 0, AppDefine::YELL_SHOW_UPPER_LIMIT_FARM)));

    const LastCheer now{yellTarget(parentFarm), contest.ticket};
    const LastCheer last = std::exchange(Singleton<LastCheer>::Instance(), now);
    // The heart hops when the ticket count has changed on the same target and is below the day's
    // number. With 3 a day, going from 3 to 2 hops; coming from another farm does not, nor does a
    // refill to 3.
    if (now.yellIdx == last.yellIdx && now.ticket != last.ticket && now.ticket < contest.day_ticket)
        heart_->startJump();
}

// Sets the centre 1.72 button heights above the strip's top edge, so a button 100 high has its
// lower edge 122 above it.
Vec2 FarmDownGUI::yellPlace(const Widget& button) {
    yellAt_ = {GUI.at(yellX, 0).x, GUI.at(0, stripTop).y + 1.72f * button.height()};
    return yellAt_;
}

Widget& FarmDownGUI::buildYellButton() {
    const FarmContestInfo& contest = parentFarm.farmContestInfo;
    const Action onYell = bind(&FarmDownGUI::OnYell);
    // At the limit only the name and the picture change; the push goes to `OnYell` either way.
    auto& yell = contest.limit < AppDefine::YELL_LIMIT_COUNT ? barButton(GUI, "yellBtn", "button_405", onYell)
                                                             : barButton(GUI, "yellLockBtn", "button_419", onYell);
    yell.atPoint(yellPlace(yell));

    const std::string tickets = parentFarm.kind() == FarmType::Couple ? T::_("FarmDownGUI#622", contest.ticket)
                                                                      : T::_("FarmDownGUI#588", contest.ticket);
    auto& bubble = GUI.picture("yellBG", "parts_127_1").sized(132, 44).above(yell);
    GUI.text("yellObj", tickets, 50).on(bubble).bold().fitted(bubble.width() - 20);
    return yell;
}

Widget& FarmDownGUI::buildPurchaseButton() {
    auto& buy = barButton(GUI, "yellRecoverBtn", "button_405", bind(&FarmDownGUI::OnBuyTicket));
    // The sprite is hidden and the animation below is drawn in its place, while the button still
    // gives the size, the place and the push.
    buy.atPoint(yellPlace(buy)).sprite().visible = false;
    Node& effect = AnimControl::InstantiateAnimation(PathDefine::ANIM_BUTTON_YELL_RECOVER, GUI.node()).node();
    GUI.adopt(effect).name = "yellRecoverBtnEffect";
    effect.moveTo(yellAt_ + Vec2(0, 0.1f * buy.height()));
    return buy;
}

void FarmDownGUI::OnYell() {
    if (isYellBeginner()) {
        parentFarm.cover();
        FarmYellConfirm& notice = *parentFarm.farmYellConfirm;
        notice.setActive(true);
        notice.setInfo(parentFarm.farmContestInfo.ticket);
        return notice.Rise();
    }
    yellEffectPos = Vec3(yellAt_, node().worldPosition().z);
    // Touch goes off and the curtain up before the vote is sent; nothing in this method takes them
    // back.
    parentFarm.SetTouchEnable(false);
    parentFarm.CurtainDefault3D.setActive(true);
    parentFarm.farmServer.setVoteUser(parentFarm.farmContestInfo.contestId, yellTarget(parentFarm));
}

void FarmDownGUI::OnBuyTicket() {
    parentFarm.cover();
    FarmYellRecover& purchase = *parentFarm.farmYellRecover;
    purchase.setActive(true);
    purchase.setInfo(parentFarm.farmContestInfo.contestId, parentFarm.farmContestInfo.ticketPrice);
    purchase.Rise();
}

} // namespace grelo
