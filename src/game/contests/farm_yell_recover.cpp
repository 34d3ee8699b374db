/*
 * Offers a contest ticket at a price, tests the player's gold before asking the server, and passes
 * the new ticket count to the host after a purchase. setInfo() must run before the yes, since it
 * sets both the contest id that is sent and the price that is tested.
 */
#include "game/contests/farm_yell_recover.h"

#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {

FarmYellRecover::FarmYellRecover(Host host)
    : ConfirmPopup({.size = {0.65535f, 0.70291f}, .layer = LayerName::GUI, .curtain = Curtain::Clear},
                   {{"explain1", T::_("FarmYellRecover#195", AppDefine::GOLD_UNIT()), 58, 0.85f, Anchor::UpperCenter},
                    {"explain2", T::_("FarmYellRecover#212"), 58, 0.4f, Anchor::UpperCenter}}),
      host_(std::move(host)) {
    // Replaces the layer given to the base above. The values are read from host_, because the
    // parameter has been moved from by now.
    style.layer = host_.layer;
    style.depth = host_.depth;
}

void FarmYellRecover::InitView(const View& view) {
    ConfirmPopup::InitView(view);
    // It sounds only once the player turns out to have enough.
    buttons.yesBtn->silent();
}

void FarmYellRecover::setInfo(int contestId, int ticketPrice) {
    zazazoId = contestId;
    ticketPrize = ticketPrice;
    setText({T::_("FarmYellRecover#268", ticketPrice, AppDefine::GOLD_NAME())});
}

void FarmYellRecover::OnNo() {
    Hide();
    host_.onClose();
}

void FarmYellRecover::OnYes() {
    // The exact price is enough: at a price of 10, 10 gold goes on to the server, while 9 brings
    // only the message and leaves the pop-up open.
    if (AppFunc::getUserData().m_user.gold < ticketPrize) {
        return showMessage(T::_("FarmYellRecover#282", AppDefine::GOLD_NAME()));
    }
    playSE("ok");
    command("contest.buy_ticket", {{"id", zazazoId}})
        .refusal(1, T::_("FarmYellRecover#463"))
        .refusal(2, T::_("FarmYellRecover#466"))
        .refusal(3, T::_("FarmYellRecover#469"))
        .refusal(4, T::_("FarmYellRecover#472", AppDefine::GOLD_NAME()))
        .otherwise(T::_("FarmYellRecover#475"))
        .afterRefusal(bind([this] {
            Hide();
            host_.reload();
        }))
        .send(bind(&FarmYellRecover::getRequestVoteYellRecover));
}

void FarmYellRecover::getRequestVoteYellRecover(const Json& reply) {
    showMessage(T::_("FarmYellRecover#431"));
    playReturnWin(reply);
    // Closes by the same path as a no, so the host hears of the closing before it gets the count
    // and the reload.
    OnNo();
    host_.afterPurchase(reply["ticket"].asInt(0));
    host_.reload();
}

} // namespace grelo
