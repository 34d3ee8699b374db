/*
 * Shows the sweepstakes as a row of cards and sends the player's entries. setActive(true) builds
 * the screen and asks for the list; the reply fills sweepInfoList_, from which setSweepstakesList
 * rebuilds the cards. A card's button leads to the gold shop or, through OnApply, to the host's
 * confirmation, which comes back as requestSweepstakes. The entry's reply and the scroll offset
 * are kept in members while the list is fetched again, and the rebuild uses them up.
 */
#include "game/shop/sweepstakes/sweepstakes_main.h"

#include <fmt/format.h>

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/net/command.h"
#include "game/shop/sweepstakes/sweepstakes_rules.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"

namespace grelo {
namespace {

/// A card's share of the screen's width; three stand side by side.
constexpr float cardShare = 0.32f;

std::int64_t heldCurrency(const SweepInfo& sweep) {
    const UserStatus& user = AppFunc::getUserData().m_user;
    return paysInGold(sweep) ? user.gold : user.money;
}

/// Money names its amount in its label, so it has no count of its own.
std::string countText(ItemKind kind, int num) {
    return kind == ItemKind::Money ? std::string() : std::to_string(num);
}

// Money and gold are labelled through their amount, other kinds through the name that belongs to
// the id.
std::string itemLabel(ItemKind kind, int id, int num) {
    if (kind == ItemKind::Money || kind == ItemKind::Gold) return CommonFunc::getItemNum(kind, num, id);
    return CommonFunc::getItemName(kind, id);
}

// The minute is padded to two digits, so 5 becomes "05"; month, day and hour are passed as plain
// numbers.
std::string endText(const std::string& end) {
    const DateParts at = CommonFunc::splitDateTime(end);
    return T::_("SweepstakesMain#712", at.month, at.day, at.hour, fmt::format("{:02}", at.minute));
}

void showPrize(const View& frame, const std::string& name, ItemKind kind, int id, int num, float pictureShare) {
    auto& picture = frame.item(name, kind, id, TextureSizeKind::S);
    // The picture gets a square box measured from the frame's height: a share of 0.55 in a frame
    // 200 high gives a side of 110.
    const float side = pictureShare * frame.height();
    picture.fitted({side, side}).at(0.5f, 0.58f);
    frame.text(name + "Num", countText(kind, num), 40).outlined().on(picture, 1, 0, Anchor::LowerRight).moved(6, -4);
    frame.text(name + "Name", itemLabel(kind, id, num), 34).fitted(0.92f * frame.width()).at(0.5f, 0.14f);
}

} // namespace

// Starts hidden and empty; nothing is built or fetched before setActive(true).
SweepstakesMain::SweepstakesMain(const View& view, Host host) : view_(view), host_(std::move(host)) {
    view_.show(false);
}

void SweepstakesMain::setActive(bool isActive) {
    // The old screen goes first in both cases, so a second call with true rebuilds it instead of
    // laying one over the other. Resetting GUI keeps the next call from destroying the same node
    // again.
    if (GUI) GUI.node().destroy();
    GUI = {};
    view_.show(isActive);
    if (isActive) {
        InitView();
        requestSweepstakesInfoList();
    }
    // Runs on both paths, so the menu buttons are shown after switching off as well.
    uiHooks().showMenuButtons(true);
}

void SweepstakesMain::InitView() {
    GUI = view_.group("GUI");
    GUI.frame("backGround", "window_sweeps_bg");
    GUI.picture("logoObj", "parts_sweeps_logo").scaled(0.9f).at(0.2f, 0.9f);
    // The buttons form a chain from the right edge: each later one is placed to the left of the
    // one before it, 8 apart. Moving farmBtn moves the whole row, and taking one out means
    // anchoring its neighbour anew.
    auto& farmBtn = GUI.button("farmBtn", "button_096", [] { goToOwnFarm(FarmType::Single); }).sound("tap");
    farmBtn.at(0.985f, 0.975f, Anchor::UpperRight);
    auto& marriageBtn = GUI.button("marriageBtn", "button_295", goToFriendList).sound("tap").leftOf(farmBtn, 8);
    auto& diaShopBtn = GUI.button("diaShopBtn", "button_cmd_005", goToGoldShop).sound("tap").leftOf(marriageBtn, 8);
    GUI.button("explainBtn", "button_415", host_.openHowToUse).sound("tap").leftOf(diaShopBtn, 8);

    const Rect area = GUI.part({0.5f, 0.5f}, {1, 0.7f});
    // The slack is tied to the card size: 0.3 of a 0.32 share is 0.096 of the screen's width.
    list_ = GUI.add<Scroller>("listParent", ScrollerStyle{.area = area,
                                                          .axis = Axis::Horizontal,
                                                          .background = "parts_064",
                                                          .markSlack = 0.3f * cardShare * GUI.width()});
}

void SweepstakesMain::requestSweepstakesInfoList() {
    // A refusal is not an empty list: the player is told, and taken back to the shop.
    command("sweep.list", {})
        .afterRefusal([] { goToShop(); })
        .send(bind(&SweepstakesMain::getRequestSweepstakesInfoList));
}

void SweepstakesMain::getRequestSweepstakesInfoList(const Json& reply) {
    // The old rows are dropped before the reply is looked at, so a reply without a "list" leaves
    // no cards instead of outdated ones.
    sweepInfoList_.clear();
    if (const Json rows = reply["list"]) setSweepstakesInfo(sweepInfoList_, rows);
    setSweepstakesList();
}

void SweepstakesMain::setSweepstakesList() {
    // Without a list there is nothing to fill. sweepInfoList_ has already been refilled by then.
    if (!list_) return;
    Scroller& list = *list_;
    // The cards are named card0, card1 and so on at each rebuild, so the earlier ones must go
    // first.
    list.clear();
    const float cardWidth = cardShare * GUI.width();
    // A single card stands in the middle, and there is nothing to scroll.
    const float extent = sweepInfoList_.size() == 1 ? list.content().width() : cardWidth;
    for (std::size_t i = 0; i < sweepInfoList_.size(); ++i) {
        const View column = list.append(fmt::format("card{}", i), extent);
        // Keeps a card the same size in either case. With several cards the extent equals
        // cardWidth and the share is 0.94; a single card of 320 in a content 1000 wide gets 0.32 *
        // 0.94, about 0.3.
        buildCard(column.within(column.part({0.5f, 0.5f}, {cardWidth / extent * 0.94f, 0.95f})), sweepInfoList_[i]);
    }
    // Scrolling waits until the cards have been appended. The exchange empties the stored offset,
    // so it is applied to one rebuild only.
    if (const std::optional<float> kept = std::exchange(beforeApplyListPos, std::nullopt)) list.scrollTo(*kept);
    // Taking the reply out of winReply_ keeps a later rebuild from playing the same win again; a
    // fetch without an entry passes an empty Json.
    playReturnWin(std::exchange(winReply_, Json()));
}

// Positions and sizes are shares of the card. The end date and both prizes get views of their own,
// so their texts and pictures are measured against those smaller boxes.
void SweepstakesMain::buildCard(const View& card, const SweepInfo& sweep) {
    card.frame("listBase", "window_sweeps_flame");

    const View end = card.within(card.part({0.5f, 0.93f}, {0.9f, 0.09f}));
    end.frame("listEndDateFlame", "window_sweep_2");
    end.text("listEndDateTime", endText(sweep.ed_dttm), 32).fitted(0.9f * end.width());

    const View win = card.within(card.part({0.5f, 0.68f}, {0.86f, 0.3f}));
    win.frame("listWinItemFlame", "window_sweep_0");
    showPrize(win, "listWinItem", sweep.win_item_kind, sweep.win_item_id, sweep.win_item_num, 0.55f);
    card.picture("listWinLogo", "parts_185").scaled(0.7f).at(0.5f, 0.835f);
    card.text("listWinNumText", T::_("SweepstakesMain#553", sweep.win_num), 38)
        .colored(Palette::red)
        .bold()
        .at(0.5f, 0.49f);

    const View lose = card.within(card.part({0.27f, 0.33f}, {0.42f, 0.2f}));
    lose.frame("listLoseItemFlame", "window_sweep_1");
    showPrize(lose, "listLoseItem", sweep.lose_item_kind, sweep.lose_item_id, sweep.lose_item_num, 0.5f);
    card.picture("listLoseLogo", "parts_186").scaled(0.5f).at(0.27f, 0.44f);

    // A limit of 0 takes the text that carries no number.
    const std::string limit =
        sweep.apply_num_limit != 0 ? T::_("SweepstakesMain#576", sweep.apply_num_limit) : T::_("SweepstakesMain#572");
    const float rightWidth = 0.46f * card.width();
    card.text("listApplyText", T::_("SweepstakesMain#562", sweep.apply_prize, currencyName(sweep)), 34)
        .fitted(rightWidth)
        .at(0.73f, 0.37f);
    card.text("listApplyLimit", limit, 32).fitted(rightWidth).at(0.73f, 0.29f);

    const std::int64_t offered = ReturnApplyableNumber(heldCurrency(sweep), sweep);
    // OnApply reads the count back from here, so the confirmation offers the number that this
    // card's text and button were worked out from.
    applyableNumbers[sweep.id] = offered;
    const EntryState entry = entryState(sweep, offered);
    card.text("listUserApplyNum", entry.text, 32).fitted(0.9f * card.width()).at(0.5f, 0.185f);

    const bool toShop = entry.button == EntryState::Button::GoldShop;
    // The tap carries the id and not the record, because sweepInfoList_ may be refilled while the
    // card stands.
    const Action tap = toShop ? Action(goToGoldShop) : bind(&SweepstakesMain::OnApply, sweep.id);
    auto& button = card.button("listApplyBtn", toShop ? "button_b001" : "button_417", tap).sound("tap");
    button.scaled(0.85f).at(0.5f, 0.085f);
    if (entry.disabled) {
        button.setEnabled(false);
        // The gold shop stays in reach even when the limit is reached.
        if (toShop) button.setTouchable(true);
    }
}

void SweepstakesMain::OnApply(int id) {
    // Looks the id up in the current list. A sweepstakes that is no longer there ends the tap
    // without opening anything.
    const auto sweep = std::ranges::find(std::as_const(sweepInfoList_), id, &SweepInfo::id);
    if (sweep == sweepInfoList_.end() || !list_) return;
    // Taken before the confirmation opens; setSweepstakesList scrolls back to it once the entry
    // has rebuilt the cards.
    beforeApplyListPos = list_->offset();
    host_.openConfirm(*sweep, applyableNumbers[id]);
}

// Codes 1 to 5 have a message each, and other refusals share the one in otherwise. After a refusal
// the player is led to the sweepstakes scene, while an accepted entry stays on this screen and
// refreshes the list.
void SweepstakesMain::requestSweepstakes(int id, std::int64_t num) {
    command("sweep.apply", {{"id", id}, {"num", num}})
        .refusal(1, T::_("SweepstakesMain#1259"))
        .refusal(2, T::_("SweepstakesMain#1262"))
        .refusal(3, T::_("SweepstakesMain#1265"))
        .refusal(4, T::_("SweepstakesMain#1268", AppDefine::MONEY_NAME()))
        .refusal(5, T::_("SweepstakesMain#1271", AppDefine::GOLD_NAME()))
        .otherwise(T::_("SweepstakesMain#1274"))
        .afterRefusal(goTo("Sweepstakes"))
        .send(bind(&SweepstakesMain::getRequestSweepstakes));
}

void SweepstakesMain::getRequestSweepstakes(const Json& reply) {
    // The come-back win plays once the list stands again.
    winReply_ = reply;
    showMessage(T::_("SweepstakesMain#1247"));
    requestSweepstakesInfoList();
}

} // namespace grelo
