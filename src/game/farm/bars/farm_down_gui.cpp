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
/// In fractions of the design rectangle.
constexpr Vec2 yellPlace{0.785f, 0.235f};
constexpr float scoreDrop = 54;

/// The cheer area as it was last filled, on whichever farm.
struct LastCheer {
    int yellIdx = 0;
    int ticket = 0;
};

} // namespace

FarmDownGUI::FarmDownGUI(MainFarmBase& farm) : FarmBar(farm, {0, slideDistance}) {}

void FarmDownGUI::InitView(const View& view) {
    GUI = view.group("GUI");
    yellCountBG = view.picture("yellCountBG", "parts_189").at(yellPlace.x, yellPlace.y).moved(0, -scoreDrop);
    const View plate = yellCountBG->inside();
    yellCountNum = plate.text("yellCountNum", "", 46).at(0.6f, 0.5f).bold().fitted(0.62f * plate.width());
    heart_ = plate.picture("yellHeart", "parts_179").scaled(0.6f).at(0.15f, 0.5f).node().add<Jump>();
}

void FarmDownGUI::setInfo() {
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
    contest.ticket > 0 ? buildYellButton() : buildPurchaseButton();
    yellCountBG->show();
    yellCountNum->ChangeText(std::to_string(std::clamp(contest.score, 0, AppDefine::YELL_SHOW_UPPER_LIMIT_FARM)));

    const LastCheer now{yellTarget(parentFarm), contest.ticket};
    const LastCheer last = std::exchange(Singleton<LastCheer>::Instance(), now);
    if (now.yellIdx == last.yellIdx && now.ticket != last.ticket && now.ticket < contest.day_ticket)
        heart_->startJump();
}

void FarmDownGUI::buildYellButton() {
    const FarmContestInfo& contest = parentFarm.farmContestInfo;
    const Action onYell = bind(&FarmDownGUI::OnYell);
    auto& yell = contest.limit < AppDefine::YELL_LIMIT_COUNT ? barButton(GUI, "yellBtn", "button_405", onYell)
                                                             : barButton(GUI, "yellLockBtn", "button_419", onYell);
    yell.at(yellPlace.x, yellPlace.y);

    const std::string tickets = parentFarm.kind() == FarmType::Couple ? T::_("FarmDownGUI#622", contest.ticket)
                                                                      : T::_("FarmDownGUI#588", contest.ticket);
    auto& bubble = GUI.picture("yellBG", "parts_127_1").sized(132, 44).above(yell, 2);
    GUI.text("yellObj", tickets, 42).on(bubble).bold().fitted(bubble.width() - 20);
}

void FarmDownGUI::buildPurchaseButton() {
    auto& buy = barButton(GUI, "yellRecoverBtn", "button_405", bind(&FarmDownGUI::OnBuyTicket));
    buy.at(yellPlace.x, yellPlace.y).sprite().visible = false;
    Node& effect = AnimControl::InstantiateAnimation(PathDefine::ANIM_BUTTON_YELL_RECOVER, GUI.node()).node();
    GUI.adopt(effect, yellPlace.x, yellPlace.y).name = "yellRecoverBtnEffect";
}

void FarmDownGUI::OnYell() {
    if (isYellBeginner()) {
        parentFarm.cover();
        FarmYellConfirm& notice = *parentFarm.farmYellConfirm;
        notice.setActive(true);
        notice.setInfo(parentFarm.farmContestInfo.ticket);
        return notice.Rise();
    }
    yellEffectPos = Vec3(GUI.at(yellPlace.x, yellPlace.y), node().worldPosition().z);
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
