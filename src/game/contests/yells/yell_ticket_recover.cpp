/*
 * Offers tickets for a price and carries out the purchase. setInfo has to come before the player
 * answers, since OnYes uses the id and the price it stored. OnYes compares the price with the
 * player's gold and sends the command, whose answer ends in getRequestVoteYellRecover or in
 * refused. The kind picks the wording, and it also decides where a refusal leads and whether the
 * stored No action runs.
 */
#include "game/contests/yells/yell_ticket_recover.h"

#include "game/core/define_names.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum YellTicketRecover::Kind;

struct Texts {
    const char* initialPrice;
    const char* note;
    const char* shortage;
    const char* bought;
    // The first four answer the refusal codes 1 to 4, so code 3 shows refusals[2]; the last is for
    // the remaining failures.
    const char* refusals[5];
};

const Texts& textsOf(YellTicketRecover::Kind kind) {
    static const Texts ranking{
        "RankingVoteYellRecover#204",
        "RankingVoteYellRecover#220",
        "RankingVoteYellRecover#289",
        "RankingVoteYellRecover#492",
        {"RankingVoteYellRecover#506", "RankingVoteYellRecover#509", "RankingVoteYellRecover#512",
         "RankingVoteYellRecover#515", "RankingVoteYellRecover#518"}};
    static const Texts interior{"InteriorYellRecover#196",
                                "InteriorYellRecover#213",
                                "InteriorYellRecover#283",
                                "InteriorYellRecover#439",
                                {"InteriorYellRecover#469", "InteriorYellRecover#472", "InteriorYellRecover#475",
                                 "InteriorYellRecover#478", "InteriorYellRecover#481"}};
    return kind == Ranking ? ranking : interior;
}

std::string initialPrice(YellTicketRecover::Kind kind) {
    return kind == Ranking ? T::_(textsOf(kind).initialPrice, AppDefine::GOLD_NAME())
                           : T::_(textsOf(kind).initialPrice, AppDefine::GOLD_UNIT());
}

} // namespace

// The base is built before kind_ and host_, so its arguments have to read the parameter `kind`:
// kind_ holds nothing yet at that point.
YellTicketRecover::YellTicketRecover(Kind kind, Host host, bool hidesMenu)
    : ConfirmPopup({.size = {0.65535f, 0.70291f},
                    .layer = LayerName::PopUp,
                    .depth = kind == Ranking ? -5.0f : -10.0f,
                    .hidesMenu = hidesMenu},
                   {{"explain1", initialPrice(kind), 58, 0.85f, Anchor::UpperCenter},
                    {"explain2", T::_(textsOf(kind).note), 58, 0.4f, Anchor::UpperCenter}}),
      kind_(kind),
      host_(std::move(host)) {}

Handle<YellTicketRecover> YellTicketRecover::spawnRanking(Node& root, Host host) {
    return root.spawn<YellTicketRecover>("RankingVoteYellRecover", Ranking, std::move(host));
}

void YellTicketRecover::InitView(const View& view) {
    ConfirmPopup::InitView(view);
    // It sounds only once the player turns out to have enough.
    buttons.yesBtn->silent();
}

void YellTicketRecover::setInfo(int contestId, int price, const std::string& contestName) {
    zazazoId = contestId;
    ticketPrize = price;
    titleText = contestName;
    setText({kind_ == Ranking ? T::_("RankingVoteYellRecover#273", contestName, price, AppDefine::GOLD_NAME())
                              : T::_("InteriorYellRecover#269", price, AppDefine::GOLD_NAME())});
}

void YellTicketRecover::OnNo() {
    // For the room contest the host's action takes the place of Hide, so nothing here closes the
    // pop-up then; without an action it closes itself.
    if (kind_ == Interior && noAction_) return noAction_();
    Hide();
}

void YellTicketRecover::OnYes() {
    const Texts& texts = textsOf(kind_);
    // A balance equal to the price is enough: 5 gold for a price of 5 goes on, while 4 shows the
    // shortage message and sends nothing. The pop-up is not hidden in that case.
    if (AppFunc::getUserData().m_user.gold < ticketPrize)
        return showMessage(T::_(texts.shortage, AppDefine::GOLD_NAME()));
    playSE("ok");
    command("contest.buy_ticket", {{"id", zazazoId}})
        .refusal(1, T::_(texts.refusals[0]))
        .refusal(2, T::_(texts.refusals[1]))
        .refusal(3, T::_(texts.refusals[2]))
        .refusal(4, T::_(texts.refusals[3], AppDefine::GOLD_NAME()))
        .otherwise(T::_(texts.refusals[4]))
        .afterRefusal(bind(&YellTicketRecover::refused))
        .send(bind(&YellTicketRecover::getRequestVoteYellRecover));
}

void YellTicketRecover::refused() {
    // The host's action replaces both defaults, Hide included.
    if (host_.afterRefusal) return host_.afterRefusal();
    if (kind_ == Ranking) return goToRankings();
    Hide();
}

void YellTicketRecover::getRequestVoteYellRecover(const Json& reply) {
    // Stays empty when the reply has no count, so that the host can tell this from a count of 0.
    std::optional<int> ticket;
    if (const Json count = reply["ticket"]) ticket = count.asInt(0);
    playReturnWin(reply);
    host_.afterPurchase(ticket);
    Hide();
    showMessage(kind_ == Ranking ? T::_(textsOf(kind_).bought, titleText) : T::_(textsOf(kind_).bought));
    // The No action runs last, once the host has its count and the pop-up has been told to hide.
    if (kind_ == Interior && noAction_) noAction_();
}

} // namespace grelo
