/*
 * Requests the prize tiers of the selected ranking and lays them out as blocks in one scrolling
 * column. `InitContent` places the empty list, `loadOwn` fills `rankRewardList` from the reply,
 * and `setList` then rebuilds the column from it. A block is as high as its items' rows together,
 * with the tier's places on the left and the rows on the right.
 */
#include "game/contests/ranking/ranking_prize.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {
namespace {

/// Of the window's width.
constexpr float rowWidth = 0.6f;

} // namespace

// A tier's `rank` is its last place, so the tiers must come in rising order. Ranks 1, 5 and 6 give
// the single first place, then 2 to 5, then 6 alone, as 6 is 5 + 1. The first tier has wordings of
// its own, chosen by whether it ends at place 1.
std::string prizeTierText(int index, int rank, int previousRank) {
    if (index == 0) return T::_(rank == 1 ? "RankingPrizeList#776" : "RankingPrizeList#778", rank);
    if (rank == previousRank + 1) return T::_("RankingPrizeList#767", rank);
    return T::_("RankingPrizeList#771", previousRank + 1, rank);
}

RankingPrize::RankingPrize(RankingScene& root)
    : RankingScreen(root, {.kind = RankingKind::Prize,
                           .listErrorKey = "RankingPrizeList#1259",
                           .titleKey = "RankingPrizeList#305",
                           .titleSize = 58,
                           .periodKey = "RankingPrizeList#317",
                           .periodSize = 40}) {}

Task RankingPrize::loadOwn() {
    // Emptied before the request, so a reply without "reward_list" doesn't leave the tiers of the
    // ranking shown before.
    rankRewardList.clear();
    const Json reply = co_await command("ranking.reward", {selectedRankingField()})
                           .refusal(1, T::_("RankingPrizeList#1319"), wayBack())
                           .otherwise(T::_("RankingPrizeList#1322"), wayBack());
    if (const Json tiers = reply["reward_list"]) setRankingReward(rankRewardList, tiers);
    setList();
}

// Works from the window rather than the list, because `InitContent` needs the height for the call
// that places the list. A picture of 600 by 150 in a window 1000 wide gives 600 * 150 / 600 = 150.
float RankingPrize::rowHeight() const {
    const Vec2 picture = pictures().get("parts_prize_row").size();
    return rowWidth * windowArea().width * picture.y / picture.x;
}

// A mark shows once three tenths of a row lie beyond an edge.
void RankingPrize::InitContent(const View& /*view*/) {
    placeList(windowArea(), 0.3f * rowHeight());
}

/// Back to the standings, always on the player's own tab.
void RankingPrize::OnList() {
    OnRank();
}

void RankingPrize::setList() {
    // The screen may have closed while `loadOwn` waited for its reply.
    if (!isOpen()) return;
    Scroller& column = list();
    column.clear();
    const float width = column.content().width();
    const float rowW = rowWidth * width;
    const float rowH = rowHeight();
    // The rows of a tier stand beside its places, so a tier is one block of the list.
    for (int i = 0; i < static_cast<int>(rankRewardList.size()); ++i) {
        const RankingReward& tier = rankRewardList[i];
        // A tier without items would make a block of no height. It still counts for the next
        // tier's places, which start after its rank.
        if (tier.items.empty()) continue;
        const View block = column.append(fmt::format("tier{}", i), rowH * static_cast<float>(tier.items.size()));
        auto& rankBG = block.picture("listRankBG", "parts_094").at(0, 1, Anchor::UpperLeft);
        rankBG.sized((1 - rowWidth) * width, rankBG.height());
        // The previous rank comes from the list, not from the last block drawn, so skipped tiers
        // don't shift the places.
        block.text("listRank", prizeTierText(i, tier.rank, i == 0 ? 0 : rankRewardList[i - 1].rank), 48).on(rankBG);
        for (int j = 0; j < static_cast<int>(tier.items.size()); ++j) {
            const ItemInfo& item = tier.items[j];
            auto& row = block.picture(fmt::format("listBase{}", j), "parts_prize_row").sized(rowW, rowH);
            // Rows hang from the block's top, each one row height lower; the block's height was
            // reckoned for exactly this many.
            row.at(1, 1, Anchor::UpperRight).moved(0, -rowH * static_cast<float>(j));
            const View plate = row.inside();
            const float frameW = 0.85f * rowH;
            auto& picture = plate.item("listImg", item.kind, item.id).sized(frameW, frameW);
            picture.at(0, 0.5f, Anchor::MiddleLeft);
            CommonFunc::setObjectEffectImageIcon(item.id, EventKind::ObjectHarvest, item.kind, picture,
                                                 "button_up_001_0");
            CommonFunc::setObjectEffectImageIcon(item.id, EventKind::ObjectFAH, item.kind, picture,
                                                 "button_stat_000_0");
            CommonFunc::setObjectEffectImageIcon(item.id, EventKind::ObjectFriendship, item.kind, picture,
                                                 "button_up_000_0");
            const float textLeft = 1.1f * frameW;
            const float textWidth = rowW - textLeft - 12;
            // 0.6 * 0.76 is 45.6% of the column, so a column 1000 wide gives the explanation 456.
            const float explainWidth = std::floor(rowWidth * 0.76f * width);
            plate.text("listName", CommonFunc::getItemNameWithRankUnit(item.kind, item.id), 38)
                .fitted(textWidth)
                .atPoint(plate.box().at({0, 0.85f}) + Vec2{textLeft, 0}, Anchor::MiddleLeft);
            plate.text("listNum", CommonFunc::getItemNum(item.kind, item.num, item.id), 38)
                .fitted(textWidth)
                .atPoint(plate.box().at({0, 0.6f}) + Vec2{textLeft, 0}, Anchor::MiddleLeft);
            // The explanation starts at 0.46 of the row's height and may take 0.44 of it, which
            // keeps it just above the row's lower edge.
            plate.text("listExplain", CommonFunc::getItemExplanation(item.kind, item.id), 38)
                .aligned(TextAlignment::Left)
                .wrapped(explainWidth)
                .fitted(explainWidth, 0.44f * rowH)
                .atPoint(plate.box().at({0, 0.46f}) + Vec2{1.05f * frameW, 0}, Anchor::UpperLeft);
        }
    }
}

} // namespace grelo
