/*
 * Shows the prizes of a gacha as a paged list in two columns, with a second popup for the rate of
 * each rarity. Prizes and rates arrive together through setInfo, which sorts the prizes, counts
 * the pages and draws the first one; turning a page only changes the page number and draws again.
 * Cells carry an index into the sorted list, so taps and long presses look the prize up at that
 * moment. The rates popup gets its data when it is opened, and hands control back through a
 * callback that shows the list again.
 */
#include "game/shop/gacha/gacha_prize.h"

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/data/object_effects.h"
#include "game/shop/gacha/gacha_item_detail.h"
#include "game/shop/gacha/gacha_rules.h"
#include "game/ui/device_messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// The window is half open: a prize is new from the very second of newStDttm, and no longer new at
// newEdDttm itself.
bool isNew(const GachaPrizeInfo& prize, const DateTime& now) {
    return CommonFunc::setDateTime(prize.newStDttm) <= now && now < CommonFunc::setDateTime(prize.newEdDttm);
}

// Limits only the number shown; the stored count is untouched.
int capped(int count) {
    return std::min(count, AppDefine::tunables().WAREHOUSE_ITEM_COUNT_MAX);
}

} // namespace

// Gives the name and the held count that a cell shows. An empty held text means that no count is
// drawn, as for money or diamonds, whose amount takes the place of the name. OnListTap and
// OnListHeld use the same name, so a change here also reaches the detail plate and the copied
// text.
GachaPrize::Cell GachaPrize::cellTexts(const GachaPrizeInfo& prize) {
    using enum ItemKind;
    const auto name = [&] { return CommonFunc::getItemName(prize.kind, prize.id); };
    const auto count = [&] { return CommonFunc::getItemNum(prize.kind, prize.num, prize.id); };
    const auto held = [](int n) { return std::to_string(capped(n)); };
    switch (prize.kind) {
    case Crop: return {name() + AppDefine::CROP_RANK_SEED_UNIT(), held(prize.haveNum)};
    case Object:
    case Avatar:
    case Item:
    case GachaTicket:
    case Interior: return {name(), held(prize.haveNum)};
    case Money:
    case Gold:
    case PaidDiamond: return {count(), ""};
    // The ranked crops look the held count up by kind and id, where the plain crop above takes it
    // from the prize record.
    case CropB: return {name() + AppDefine::CROP_RANK_B_UNIT(), held(CommonFunc::getHaveItemNum(prize.kind, prize.id))};
    case CropA: return {name() + AppDefine::CROP_RANK_A_UNIT(), held(CommonFunc::getHaveItemNum(prize.kind, prize.id))};
    case CropS: return {name() + AppDefine::CROP_RANK_S_UNIT(), held(CommonFunc::getHaveItemNum(prize.kind, prize.id))};
    // Both ticket kinds share one name and one balance, which comes from the user data and not
    // from the prize.
    case GratuitousAlgt:
    case OnerousAlgt: return {AppDefine::All_GACHA_TICKET_NAME(), held(AppFunc::getUserData().m_algt)};
    case ItemSet: return {name(), "0"};
    case Gold_Chip: return {name(), ""};
    case ResortFarm: return {name() + count(), ""};
    default: return {"", "0"};
    }
}

std::string GachaPrize::getGachaPrizeExplain(ItemKind kind, int id, int num) {
    const std::string category = CommonFunc::getItemKindName(kind, id);
    switch (kind) {
    case ItemKind::Object: {
        // The value is in tenths of a percent: 15 is shown as 1.5%UP. Zero means no effect, and
        // leaves the category alone.
        const int percent = CommonFunc::getObjectHarvestPercent(id);
        if (percent == 0) return category;
        return fmt::format("{} {}{}", category, static_cast<double>(percent) / 10, percent > 0 ? "%UP" : "%DOWN");
    }
    case ItemKind::Item:
    case ItemKind::GachaTicket:
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt:
    case ItemKind::Gold_Chip: return category + CommonFunc::getItemNum(kind, num, id);
    default: return category;
    }
}

GachaPrize::GachaPrize(GachaScreen& base)
    : Popup({.size = {0.90394f, 0.95291f}, .frame = "window_008", .depth = 5, .hidesMenuView = true}),
      parentBase(base) {}

void GachaPrize::InitView(const View& view) {
    view.picture("title", "parts_131").at(0.5f, 0.92f);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.3f, 0.11f).sound("back");
    view.button("rateBtn", "button_266", bind(&GachaPrize::OnExplain)).at(0.7f, 0.11f).sound("tap");
    // Builds the hold handler for one direction. It turns a page on frame 0, pauses, then repeats
    // on frames 9, 12, 15 and so on, so a short press moves one page and a long one runs through
    // them.
    const auto repeat = [this](int step) {
        return [this, step](int frames) {
            if (frames == 0 || (frames >= 9 && frames % 3 == 0)) onBtnPage(step);
        };
    };
    // The paging controls start hidden, since the number of pages is not known until setList
    // draws.
    prevBtn = view.button("prevBtn", "button_141").at(0.08f, 0.55f).silent().whileHeld(bind(repeat(-1))).hidden();
    nextBtn = view.button("nextBtn", "button_142").at(0.92f, 0.55f).silent().whileHeld(bind(repeat(1))).hidden();
    pagePlate = view.picture("pagePlate", "parts_127_1").at(0.85f, 0.92f).hidden();
    pageText = view.text("pageText", "0/0", 54).on(*pagePlate).hidden();
    cells_ = view.group("list");
}

void GachaPrize::setInfo(std::vector<GachaPrizeInfo> prizes, std::vector<GachaRarityInfo> rarities,
                         const GachaInfo& /*gacha*/) {
    gachaPrizeInfo = std::move(prizes);
    gachaRarityInfo = std::move(rarities);
    // Sorting has to come before setList, because the cells refer to prizes by their position in
    // the sorted list.
    setGachaPriseNewSort(gachaPrizeInfo, CommonFunc::getServerRequestTime());
    nowPageNum = 0;
    // Rounds up, so one prize beyond a full page opens another page. An empty list gives 0 pages,
    // which hides the page plate and stops onBtnPage.
    maxPageNum = static_cast<int>((gachaPrizeInfo.size() + listMax - 1) / listMax);
    setList();
}

// Puts the new prizes before all others, whatever their rarity. Within each group the higher
// rarity comes first, then the higher priority, then the lower number.
void GachaPrize::setGachaPriseNewSort(std::vector<GachaPrizeInfo>& list, const DateTime& now) {
    const auto order = [](const GachaPrizeInfo& x, const GachaPrizeInfo& y) {
        if (x.rarity != y.rarity) return x.rarity > y.rarity;
        if (x.priority != y.priority) return x.priority > y.priority;
        return x.no < y.no;
    };
    std::vector<GachaPrizeInfo> fresh, rest;
    // The prizes are moved out, so the list holds only emptied records until it is refilled below.
    for (GachaPrizeInfo& prize : list) (isNew(prize, now) ? fresh : rest).push_back(std::move(prize));
    std::ranges::sort(fresh, order);
    std::ranges::sort(rest, order);
    list = std::move(fresh);
    list.insert(list.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
}

void GachaPrize::onBtnPage(int step) {
    // With no pages the remainder below would divide by zero.
    if (maxPageNum < 1) return;
    playSE("tap");
    // Wraps at both ends. The inner remainder can be negative in C++, hence the added maxPageNum:
    // one step back from page 0 of 3 gives -1, then 2, the last page.
    nowPageNum = ((nowPageNum + step) % maxPageNum + maxPageNum) % maxPageNum;
    setList();
}

void GachaPrize::setList() {
    // Without the cell group there is nothing to draw on; the prizes and page numbers stay stored.
    if (!cells_) return;
    cells_.clear();
    pageText->ChangeText(fmt::format("{}/{}", nowPageNum + 1, maxPageNum));
    prevBtn->shown(maxPageNum > 1);
    nextBtn->shown(maxPageNum > 1);
    pagePlate->shown(maxPageNum >= 1);
    pageText->shown(maxPageNum >= 1);
    // The time is read anew for each drawing, so the new mark can vanish while the order from
    // setInfo stays.
    const DateTime now = CommonFunc::getServerRequestTime();
    for (int k = 0; k < listMax; ++k) {
        const std::size_t i = static_cast<std::size_t>(nowPageNum * listMax + k);
        if (i >= gachaPrizeInfo.size()) break;
        const GachaPrizeInfo& prize = gachaPrizeInfo[i];
        auto& cell = cells_.button(fmt::format("listBase{}", k), "parts_prize_cell", bind(&GachaPrize::OnListTap, i))
                         .silent()
                         .whileHeld(bind(&GachaPrize::OnListHeld, i));
        const float w = cell.width(), h = cell.height();
        // Even k goes left and odd k right, and each pair moves one cell height down: k = 3 is the
        // right cell of the second row.
        cell.atPoint({cells_.box().centre().x + (k % 2 == 0 ? -w / 2 : w / 2),
                      cells_.box().y + 0.78f * cells_.height() - h * static_cast<float>(k / 2)});
        const View inside = cell.inside();
        auto& frame = inside.picture("listRareRrame", "item_s").sized(0.8f * h, 0.8f * h).at(0.1223f, 0.5f);
        auto& picture = inside.item("listImg", prize.kind, prize.id).on(frame).sized(frame.size() * 0.9f);
        const Cell texts = cellTexts(prize);
        inside.text("listNum", texts.held, 34).on(picture, 0.8891f, 0.1581f, Anchor::MiddleRight).outlined();
        inside.text("listName", texts.name, 42).fitted(0.7f * w).at(0.5971f, 0.6753f);
        inside.text("listRate", getGachaPrizeExplain(prize.kind, prize.id, prize.num), 42)
            .fitted(0.7f * w)
            .at(0.5971f, 0.3116f);
        // The clamp keeps the picture name between gacha_rarity_0 and gacha_rarity_4.
        inside.picture("listRarity", fmt::format("gacha_rarity_{}", std::clamp(static_cast<int>(prize.rarity), 0, 4)))
            .scaled(0.7f)
            .at(0.96f, 0.5f, Anchor::MiddleRight);
        inside.picture("listNew", "icon_014").scaled(0.6f).on(frame, 1, 1, Anchor::UpperRight).shown(isNew(prize, now));
    }
}

void GachaPrize::OnListTap(std::size_t index) {
    // Reading the flag also clears it, so the tap that ends a long press is swallowed and the next
    // one counts again.
    if (std::exchange(isLongHold, false) || index >= gachaPrizeInfo.size()) return;
    playSE("tap");
    const GachaPrizeInfo& prize = gachaPrizeInfo[index];
    // The plate names the prize as its cell does.
    parentBase.itemDetail->show(prize.kind, prize.id, prize.rarity, "GachaPrize#1122", false,
                                GachaItemDetail::kOverPrizes, cellTexts(prize).name);
}

void GachaPrize::OnListHeld(std::size_t index, int frames) {
    if (index >= gachaPrizeInfo.size()) return;
    // A press that rests 0.7 s copies the name once, and then is no tap.
    const float frame = 1.0f / static_cast<float>(world().targetFrameRate);
    // The frame count starts at 0, hence the added one. At 60 frames a second, frame 29 makes 0.5
    // s and does nothing yet.
    const float held = static_cast<float>(frames + 1) * frame;
    if (held < 0.7f || isLongHold) return;
    // Stops the copy from repeating on later frames of the same press, and tells OnListTap to
    // ignore the release.
    isLongHold = true;
    playSE("tap");
    const GachaPrizeInfo& prize = gachaPrizeInfo[index];
    CommonFunc::setClipBoard(cellTexts(prize).name, true);
}

void GachaPrize::OnExplain() {
    GachaPrizeRate& rates = *parentBase.gachaPrizeRate;
    rates.setActive(true);
    rates.setInfo(gachaRarityInfo);
    // Set before the list hides itself, as this callback is what brings the list back when the
    // rates close. It captures this popup, which must therefore outlive the wait.
    rates.afterRates = [this] { node().setActive(true); };
    rates.Rise();
    node().setActive(false);
}

GachaPrizeRate::GachaPrizeRate()
    : Popup({.size = {0.95535f, 0.50291f},
             .frame = "window_008",
             .depth = 4,
             // Stands for the prize list's curtain, which goes with the list's node while this is open.
             .hidesMenuView = true}) {}

void GachaPrizeRate::InitView(const View& view) {
    auto& plate = view.picture("explainBG", "parts_133").scaled(1.2f).at(0.5f, 0.65f);
    explainObj = view.text("explainObj", "", 52).aligned(TextAlignment::Left).on(plate);
    view.button("endBtn", "button_193", bind(&Popup::Hide)).at(0.5f, 0.2f).sound("back");
}

// Returns an empty text when the rarity is absent or its rate is blank, and setInfo then leaves
// the line out.
std::string GachaPrizeRate::getRareInfo(const std::vector<GachaRarityInfo>& rarities, Raritykind rarity) {
    const auto found = std::ranges::find(rarities, rarity, &GachaRarityInfo::rarity);
    if (found == rarities.end() || found->rate.empty()) return "";
    switch (rarity) {
    case Raritykind::URare: return T::_("GachaPrizeRate#271", found->rate);
    case Raritykind::SSRare:
        // The SSR line has two wordings, chosen by whether its rate already includes UR.
        return T::_(found->isContainsURinSSR ? "GachaPrizeRate#276" : "GachaPrizeRate#280", found->rate);
    case Raritykind::SRare: return T::_("GachaPrizeRate#284", found->rate);
    case Raritykind::Rare: return T::_("GachaPrizeRate#287", found->rate);
    case Raritykind::Normal: return T::_("GachaPrizeRate#290", found->rate);
    }
    return "";
}

// Lists the rarities from UR down to Normal, whatever order the data has. The text object made in
// InitView must exist by now.
void GachaPrizeRate::setInfo(const std::vector<GachaRarityInfo>& rarities) {
    std::string text = T::_("GachaPrizeRate#43");
    for (const Raritykind rarity :
         {Raritykind::URare, Raritykind::SSRare, Raritykind::SRare, Raritykind::Rare, Raritykind::Normal}) {
        // The catalogue holds no text that starts with a line break, so the break that begins each line is added here.
        if (std::string line = getRareInfo(rarities, rarity); !line.empty()) text += "\n" + line;
    }
    explainObj->ChangeText(text);
}

void GachaPrizeRate::onClosed() {
    // The callback is taken out before it runs, so it fires once per opening and may itself set a
    // new one.
    if (const Action then = std::exchange(afterRates, {})) then();
}

} // namespace grelo
