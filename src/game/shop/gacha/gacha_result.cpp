/*
 * Shows the cards of a finished draw and settles that draw with the server. openAfterShow copies
 * the draw from the parent screen and fills the list, then starts a task that reloads the gachas,
 * works out the offer to draw again and builds the list a second time. Leaving and selling both go
 * through sendCommit, which reads saleSelect and parked_, so these are set before it is called and
 * read again when the reply comes. viewScene switches the same cards between plain viewing and
 * choosing what to sell, and setList and setUpButton draw whatever it says.
 */
#include "game/shop/gacha/gacha_result.h"

#include <fmt/format.h>

#include "game/core/animation_staging.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_values.h"
#include "game/net/command.h"
#include "game/net/download/download_controller.h"
#include "game/shop/gacha/gacha_confirm.h"
#include "game/shop/gacha/gacha_lesson.h"
#include "game/shop/gacha/gacha_main.h"
#include "game/shop/gacha/gacha_sale.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Also the measure for the list's slack, 0.3 * 206 = 61.8, and for centring a card that was drawn
// alone.
constexpr float kCardWidth = 206;
constexpr const char* kBackground = "window_028";

// The two best rarities share one card. Normal prizes and values outside the cases get the plain
// parts_063_0, so a card always has a picture.
const char* cardOf(Raritykind rarity) {
    switch (rarity) {
    case Raritykind::Rare: return "parts_063_1";
    case Raritykind::SRare: return "parts_063_2";
    case Raritykind::SSRare:
    case Raritykind::URare: return "parts_063_3";
    default: return "parts_063_0";
    }
}

// Money, gold, diamonds and tickets are refused before the sale tables are asked. Other kinds need
// both a sale value that is not negative and the consent of checkSaleItem; a value of 0 passes the
// first test.
bool sellable(const GachaResultInfo& item) {
    switch (item.itemKind) {
    case ItemKind::Money:
    case ItemKind::Gold:
    case ItemKind::PaidDiamond:
    case ItemKind::GachaTicket:
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return false;
    default:
        return CommonFunc::getItemSaleVale(item.itemKind, item.itemId) >= 0 &&
               CommonFunc::checkSaleItem(item.itemKind, item.itemId);
    }
}

} // namespace

GachaResult::GachaResult(GachaScreen& base)
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 8,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace,
             .hidesMenu = true}),
      parentBase(base) {}

// The names repeat those in InitView: a picture renamed there has to be renamed here too, or the
// wrong one is read ahead.
void GachaResult::readAhead() {
    readPicturesAhead(
        {kBackground, "gacha_result_title", "parts_064", "button_gacha_list", "button_181", "button_241"});
}

void GachaResult::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::Gacha;
    // A window built anew starts outside sale mode, with no sale marked for the next commit.
    viewScene = ViewScene::None;
    saleSelect = SaleSelect::None;
    view.picture("background", kBackground).sized(view.size()).at(0.5f, 0.5f);
    view.picture("title", "gacha_result_title").at(0.19f, 0.93f);
    const Rect panel = view.part({0.5f, 0.5f}, {1, 0.5625f});
    view.picture("parentScrollBG", "parts_064").sized(panel.size()).atPoint(panel.centre());
    list_ = view.add<Scroller>("list",
                               ScrollerStyle{.area = panel, .axis = Axis::Horizontal, .markSlack = 0.3f * kCardWidth});

    // The row is chained from the right edge leftwards, each button placed by the one before it,
    // so the order of these statements matters.
    gachaBtn =
        view.button("gachaBtn", "button_gacha_list", bind(&GachaResult::OnGacha)).at(1, 1, Anchor::UpperRight).silent();
    oneMoreBtn = view.button("oneMoreBtn", "button_181", bind(&GachaResult::OnOneMore)).leftOf(*gachaBtn).silent();
    receiveBtn = view.button("receiveBtn", "button_241", bind(&GachaResult::OnReceive)).leftOf(*oneMoreBtn).silent();
    // allselectBtn and saleBtn are both placed to the left of receiveBtn. They do not clash
    // because setUpButton shows the one in sale mode and the other outside it.
    allselectBtn = view.button("allselectBtn", "button_349", bind(&GachaResult::OnSaleAllSelect)).silent();
    allselectBtn->leftOf(*receiveBtn, 0.5f * allselectBtn->width());
    saleBtn = view.button("saleBtn", "button_348", bind(&GachaResult::OnSaleChange)).silent();
    saleBtn->leftOf(*receiveBtn, 0.5f * saleBtn->width());
    saleYesBtn = view.button("saleYesBtn", "button_350", bind(&GachaResult::OnSaleYes))
                     .atPoint({panel.centre().x + panel.width / 4, panel.y}, Anchor::UpperCenter)
                     .silent();
    saleNoBtn = view.button("saleNoBtn", "button_351", bind(&GachaResult::OnSaleCancel))
                    .atPoint({panel.centre().x - panel.width / 4, panel.y}, Anchor::UpperCenter)
                    .sound("cancel");
    // Everything starts hidden; setUpButton, reached through setList, decides what appears.
    for (auto* button : {&gachaBtn, &oneMoreBtn, &receiveBtn, &allselectBtn, &saleBtn, &saleYesBtn, &saleNoBtn}) {
        (*button)->hide();
    }
    // The lesson's draw has been seen: from here on its arrows lead to keeping it.
    if (GachaLesson::running()) {
        AppFunc::getGameData().m_tutorialGacha = TutorialGacha::Finish;
        GachaLesson::arrow(view, 0.6f, 0, receiveBtn->bounds().at({0.75f, 0}) + Vec2{0, -14})->setActive(true);
    }
}

void GachaResult::openAfterShow() {
    items_ = parentBase.b_resultInfoList;
    // Ascending, so the best card comes last. The stable sort keeps the draw's own order among
    // equals: rarities 2, 0, 2, 1 become 0, 1, 2, 2 with the two 2s in the order they were drawn.
    std::ranges::stable_sort(items_, {}, [](const GachaResultInfo& item) { return static_cast<int>(item.rarity); });
    // An empty offer keeps the draw-again button hidden until the reload has answered; the offer
    // of an earlier draw would otherwise show.
    offer_ = {};
    saleItemInfoList.clear();
    // Filled after the sort, because setList pairs saleItemInfoList[i] with items_[i] by position.
    for (const GachaResultInfo& item : items_) {
        saleItemInfoList.push_back({item.idx, false, sellable(item), item.itemId, item.itemKind});
    }
    setActive(true);
    Rise();
    setList();
    const int best = parentBase.b_resultRare;
    if (best >= 3)
        playSE("gachaRareSS");
    else if (best == 2)
        playSE("gachaRareS");
    else
        playSE("gachaNormal");
    // A reload still waiting from an earlier draw is stopped, so that its late reply cannot change
    // the offer or the cards of this one.
    reloading_.stop();
    reloading_ = start(reloadList());
}

Task GachaResult::reloadList() {
    // A failed reload still commits the draw on its way back to the list.
    const Json reply = co_await command("gacha.get_gacha", {{"id", parentBase.m_gachaConfirmId}})
                           .otherwise(T::_("GachaResult#1936"), bind(&GachaResult::OnGacha));
    // Sets the offer and the buttons before the download, so drawing again need not wait for the
    // files.
    getRequestGachaList(reply);
    downloads().clearCheckResouceId();
    for (const GachaResultInfo& item : items_) GachaScreen::notePrizeFiles(item.itemKind, item.itemId);
    // The lesson's prizes come with the game, so nothing is fetched while the tutorial runs.
    if (!AppFunc::getUserData().m_user.getTutorialFlg()) co_await downloads().getDLData();
    // The cards are made again now that the download is over. A player who has entered sale mode
    // meanwhile keeps it, ticks included, since viewScene and saleItemInfoList are left alone.
    setList();
    appManager().loadMaskActive(false);
}

void GachaResult::getRequestGachaList(const Json& reply) {
    m_gachaInfoList.clear();
    setGachaInfo(m_gachaInfoList, reply["gachas"]);
    AppUserData& user = AppFunc::getUserData();
    // Stored before the offer is worked out, which depends on it. A reply without the field counts
    // as 0 tickets, and then the draws paid with them are not offered again.
    user.m_algt = reply["algt"].asInt(0);
    m_info = GachaScreen::getGachaInfo(parentBase.m_gachaConfirmId, m_gachaInfoList);
    offer_ = GachaRules::repeatOffer(m_info, parentBase.m_gachaBtnKind, user.m_algt);
    setUpButton();
    // The quest and level-up shows that the draw earned play once the list has answered.
    const StagingPlayer& staging = appManager().StagingPlayerObj;
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
}

// Safe to call at any time to bring the buttons in line with viewScene and offer_. One test of
// gachaBtn stands for all seven, as InitView makes them together.
void GachaResult::setUpButton() {
    if (!gachaBtn) return;
    const bool sale = viewScene == ViewScene::SelectSale;
    gachaBtn->show();
    receiveBtn->show();
    saleBtn->shown(!sale);
    oneMoreBtn->shown(!sale && offer_.offered);
    allselectBtn->shown(sale);
    saleYesBtn->shown(sale);
    saleNoBtn->shown(sale);
}

void GachaResult::setList() {
    if (!list_) return;
    list_->clear();
    // The old boxes go with the list, so their handles are dropped here and refilled one per card
    // below.
    listCheckbox.clear();
    setUpButton();
    const bool sale = viewScene == ViewScene::SelectSale;
    const float panelWidth = list_->content().width();
    // A single card is centred by an empty column in front of it: a panel 1030 wide gives (1030 -
    // 206) / 2 = 412. With more cards the row starts at the edge.
    const float lead = items_.size() == 1 ? (panelWidth - kCardWidth) / 2 : 0;
    if (lead > 0) list_->append("lead", lead);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const GachaResultInfo& item = items_[i];
        const View column = list_->append(fmt::format("card{}", i), kCardWidth);
        auto& card = column.picture("listBase", cardOf(item.rarity)).at(0.5f, 0.5f);
        const View inside = card.inside();
        auto& frame = inside.picture("listImgFrame", "item_s").sized(0.45f * card.width(), 0.45f * card.width());
        frame.at(0.5f, 0.9f, Anchor::UpperCenter);
        inside.item("listImg", item.itemKind, item.itemId).on(frame).sized(frame.size() * 0.9f);
        inside.text("listName", GachaRules::nameAndAmount(item.itemKind, item.itemId, item.num), 40)
            .fitted(card.width() * 0.9f, card.height() * 0.3f)
            .at(0.5f, 0.35f, Anchor::UpperCenter);
        inside.picture("listNew", "icon_014").on(frame, 1, 1, Anchor::LowerRight).shown(item.newFlag != 0);
        // A decoration that raises the harvest says by how much, in tenths of a percent.
        const int harvestUp =
            item.itemKind == ItemKind::Object ? AppFunc::getGameData().getObjectData(item.itemId).harvestUp : 0;
        // A harvestUp of 25 reads "2.5%"; 0 draws neither plate nor text.
        if (harvestUp > 0) {
            inside.picture("listHarvestUp", "parts_thumbnail01")
                .scaled(0.75333333f, 0.752809f)
                .on(frame, 0, 1, Anchor::UpperLeft);
            inside.text("listHarvestUpText", fmt::format("{:.1f}%", harvestUp * 0.1), 28)
                .colored(Palette::white)
                .bold()
                .on(frame, 0.5f, 1 - 0.115f, Anchor::MiddleRight);
        }
        // The clamp keeps the name within the five pictures 0 to 4: a rarity of 7 would use
        // gacha_rarity_4.
        inside.picture("listRarity", fmt::format("gacha_rarity_{}", std::clamp(static_cast<int>(item.rarity), 0, 4)))
            .at(0.5f, 0.06f, Anchor::LowerCenter);
        const SaleItemInfo& entry = saleItemInfoList[i];
        // A box is made for every card, even when hidden, so that listCheckbox[i] belongs to
        // items_[i]. The tap carries the card's idx, not its place, because sorting has moved the
        // cards.
        auto& box = inside.button("listCheckbox", "parts_156", bind(&GachaResult::OnListTapCheckBox, item.idx))
                        .at(0, 1, Anchor::UpperLeft)
                        .silent()
                        .shown(sale && entry.sellable);
        listCheckbox.push_back(box);
    }
    // The new boxes know nothing of earlier ticks; this puts them back.
    setCheckBoxView();
}

// The ways out

void GachaResult::commitThen(Action followUp) {
    saleSelect = SaleSelect::None;
    parked_ = std::move(followUp);
    sendCommit({});
}

void GachaResult::commitSale(const std::vector<int>& idxs) {
    saleSelect = SaleSelect::Sale;
    // A sale has no follow-up: its reply opens the sale result window instead.
    parked_ = {};
    sendCommit(idxs);
}

void GachaResult::sendCommit(const std::vector<int>& idxs) {
    Command commit = command("gacha.commit");
    // The field is left out altogether for a commit without a sale, rather than sent as an empty
    // list.
    if (saleSelect == SaleSelect::Sale) commit.with("sell", idxs);
    // Refusal 1 has a message of its own and other failures share one. A refusal drops the parked
    // follow-up, then afterCommitRefusal leads back to the list.
    commit.refusal(1, T::_("GachaResult#1869"))
        .otherwise(T::_("GachaResult#1872"))
        .whenRefused([this] { parked_ = {}; })
        .afterRefusal(bind(&GachaResult::afterCommitRefusal))
        .send(bind(&GachaResult::getRequestGachaCommit));
}

// Plain commits and sales both end here when refused, so the sale confirmation is hidden whichever
// it was.
void GachaResult::afterCommitRefusal() {
    if (parentBase.gachaSaleConfirm) parentBase.gachaSaleConfirm->Hide();
    backToList();
}

void GachaResult::backToList() {
    setActive(false);
    parentBase.gachaMain->reload();
}

void GachaResult::getRequestGachaCommit(const Json& reply) {
    // saleSelect still holds what the commit was sent as, and picks between the sale's result
    // window and the parked follow-up.
    if (saleSelect != SaleSelect::None) {
        parentBase.gachaSaleConfirm->Hide();
        if (allselectBtn) allselectBtn->hide();
        if (receiveBtn) receiveBtn->hide();
        GachaSaleResult& result = *parentBase.gachaSaleResult;
        result.setActive(true);
        // The sum is read as 64 bits, the two counts as int; fields that the reply lacks show as
        // 0.
        result.setInfo(reply["sum"].asInt64(0), reply["sold"].asInt(0), reply["unsold"].asInt(0));
        result.Rise();
        return;
    }
    // parked_ is emptied before the follow-up runs, so it runs once and may itself park another.
    if (const Action followUp = std::exchange(parked_, {})) followUp();
}

void GachaResult::OnGacha() {
    playSE("tap");
    commitThen(bind(&GachaResult::backToList));
}

void GachaResult::OnReceive() {
    playSE("tap");
    commitThen([] {
        AppFunc::getGameData().m_selectUserId = AppFunc::getUserData().m_user.id;
        goToGiftBox();
    });
}

void GachaResult::OnOneMore() {
    playSE("tap");
    // Commits nothing itself. m_info and offer_ were filled by the reload, and the button is shown
    // only when that found an offer.
    GachaConfirm& confirm = *parentBase.gachaConfirm;
    confirm.setActive(true);
    confirm.setInfo(m_info, offer_.products, offer_.steps, offer_.ticket, offer_.algt,
                    GachaConfirm::SceneGachaKind::Result);
    confirm.Rise();
}

// Choosing what to sell

void GachaResult::OnSaleChange() {
    playSE("tap");
    viewScene = ViewScene::SelectSale;
    // Each visit to sale mode starts without ticks. They are cleared before setList, which draws
    // the boxes from them.
    for (SaleItemInfo& entry : saleItemInfoList) entry.isActive = false;
    setList();
}

void GachaResult::OnSaleCancel() {
    viewScene = ViewScene::None;
    for (SaleItemInfo& entry : saleItemInfoList) entry.isActive = false;
    setList();
}

void GachaResult::OnSaleAllSelect() {
    playSE("tap");
    // Copying sellable leaves cards whose box is hidden unticked, so OnSaleYes does not gather
    // them.
    for (SaleItemInfo& entry : saleItemInfoList) entry.isActive = entry.sellable;
    setCheckBoxView();
}

void GachaResult::OnListTapCheckBox(int idx) {
    // Letting go after scrolling the cards must not toggle the box under the finger.
    if (list_ && list_->isDraged()) return;
    const auto entry = std::ranges::find(saleItemInfoList, idx, &SaleItemInfo::idx);
    if (entry == saleItemInfoList.end()) return;
    entry->isActive = !entry->isActive;
    setCheckBoxView();
}

// Brings the pictures in line with the entries, 1 for ticked and 0 for not, without rebuilding the
// list.
void GachaResult::setCheckBoxView() {
    for (std::size_t i = 0; i < listCheckbox.size() && i < items_.size(); ++i) {
        if (!listCheckbox[i]) continue;
        const auto entry = std::ranges::find(saleItemInfoList, items_[i].idx, &SaleItemInfo::idx);
        if (entry != saleItemInfoList.end()) listCheckbox[i]->ChangeTexture(entry->isActive ? 1 : 0);
    }
}

void GachaResult::OnSaleYes() {
    playSE("tap");
    // The three lists run in step: position k in each describes the same card.
    std::vector<int> idxs, ids;
    std::vector<ItemKind> kinds;
    for (const SaleItemInfo& entry : saleItemInfoList) {
        if (!entry.isActive) continue;
        idxs.push_back(entry.idx);
        ids.push_back(entry.itemId);
        kinds.push_back(entry.itemKind);
    }
    // With nothing ticked the player is warned and stays in sale mode.
    if (idxs.empty()) return showWarning(T::_("GachaResult#1442"));
    GachaSaleConfirm& confirm = *parentBase.gachaSaleConfirm;
    confirm.setActive(true);
    confirm.setInfo(idxs, ids, kinds);
    confirm.Rise();
}

} // namespace grelo
