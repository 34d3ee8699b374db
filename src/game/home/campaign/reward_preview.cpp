/*
 * Shows one reward of a list at a time, with its picture, name, number and explanation. The
 * constructor builds the widgets once, and OnArrow then moves pageNow, updates the arrows and has
 * setItem fill the widgets for that page. pageNow stays within the list, or at 0 when the list is
 * empty.
 */
#include "game/home/campaign/reward_preview.h"

#include "game/core/define_names.h"
#include "game/data/master/item_texts.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {
namespace {

/// Crops carry the word of their rank after the name.
std::string rewardName(const ItemInfo& item) {
    std::string name = CommonFunc::getItemName(item.kind, item.id);
    switch (item.kind) {
    case ItemKind::Crop: return name + AppDefine::CROP_RANK_SEED_UNIT();
    case ItemKind::CropB: return name + AppDefine::CROP_RANK_B_UNIT();
    case ItemKind::CropA: return name + AppDefine::CROP_RANK_A_UNIT();
    case ItemKind::CropS: return name + AppDefine::CROP_RANK_S_UNIT();
    default: return name;
    }
}

} // namespace

RewardPreview::RewardPreview(const View& view, std::vector<ItemInfo> rewards)
    : view_(view), rewards_(std::move(rewards)) {
    itemBase = view.picture("itemBase", "parts_reward").scaled(0.75f).at(0.5f, 0.63f);
    // Measured after the frame has been scaled and placed, because everything below is laid out
    // from these bounds.
    const Rect frame = itemBase->bounds();
    // In a frame 600 wide and 200 high the picture is 180 square. The texts begin 198 from the
    // left edge, a gap of 18, and have 402 left for their width.
    const float side = 0.9f * frame.height;
    picture_ = view.group("itemPicture", Rect{frame.x, frame.y + 0.05f * frame.height, side, side});
    const float textX = frame.x + 1.1f * side;
    const float textWidth = frame.width - 1.1f * side;
    itemName = view.text("itemName", "", 38)
                   .atPoint({textX, frame.y + 0.85f * frame.height}, Anchor::MiddleLeft)
                   .fitted(textWidth);
    itemNum = view.text("itemNum", "", 38)
                  .atPoint({textX, frame.y + 0.6f * frame.height}, Anchor::MiddleLeft)
                  .fitted(textWidth);
    itemExplain = view.text("itemExplain", "", 38)
                      .atPoint({textX, frame.y + 0.4625f * frame.height}, Anchor::UpperLeft)
                      .wrapped(textWidth)
                      .fitted(textWidth, 0.42f * frame.height);
    const float aside = 0.43f * view.width();
    const Vec2 centre = frame.at({0.5f, 0.5f});
    pageDown = view.button("pageDown", "button_141", bind(&RewardPreview::OnArrow, -1))
                   .atPoint(centre - Vec2(aside, 0))
                   .sound("tap");
    pageUp = view.button("pageUp", "button_142", bind(&RewardPreview::OnArrow, 1))
                 .atPoint(centre + Vec2(aside, 0))
                 .sound("tap");
    pageObj = view.text("pageObj", "", 42).at(0.93f, 0.55f, Anchor::UpperCenter);
    // A step of 0 fills in the first page. It comes last because it uses all the widgets made
    // above.
    OnArrow(0);
}

void RewardPreview::OnArrow(int step) {
    const int count = pageCount();
    // With 3 rewards, a step forward from page 2 stays at 2. An empty list makes count - 1
    // negative, and the max turns that into 0.
    pageNow = std::clamp(pageNow + step, 0, std::max(0, count - 1));
    pageDown->show(count > 1 && pageNow > 0);
    pageUp->show(count > 1 && pageNow < count - 1);
    // A single reward needs no page number, and neither does an empty list, whose text would read
    // "1/0".
    pageObj->show(count > 1);
    pageObj->ChangeText(std::to_string(pageNow + 1) + "/" + std::to_string(count));
    setItem();
}

void RewardPreview::setItem() {
    // The group is emptied for each page; otherwise the new picture would be added on top of the
    // last one.
    picture_.clear();
    const bool any = !rewards_.empty();
    itemBase->show(any);
    if (!any) {
        for (GUI3DTextBase* text : {&*itemName, &*itemNum, &*itemExplain}) text->ChangeText("");
        // Leaves before the lookup below, since `at` throws on an empty list even for page 0.
        return;
    }
    const ItemInfo& item = rewards_.at(static_cast<std::size_t>(pageNow));
    auto& image = picture_.picture("itemImage", "item_s").sized(picture_.size()).at(0.5f, 0.5f);
    image.setItemImageTexture("", item.kind, item.id, TextureSizeKind::S);
    CommonFunc::setObjectEffectImageIcon(item.id, EventKind::ObjectHarvest, item.kind, image, "button_up_001_0");
    CommonFunc::setObjectEffectImageIcon(item.id, EventKind::ObjectFAH, item.kind, image, "button_stat_000_0");
    itemName->ChangeText(rewardName(item));
    itemNum->ChangeText(CommonFunc::getItemNum(item.kind, item.num, item.id));
    itemExplain->ChangeText(CommonFunc::getItemExplanation(item.kind, item.id));
}

} // namespace grelo
