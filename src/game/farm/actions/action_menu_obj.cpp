/*
 * Lists the decorations the player holds, by size, or the held fountains alone, depending on which
 * of the two open methods was called. Both set the Fountain flag and the tabs before opening, and
 * the view, the row selection and the empty text then follow that flag. collect asks rows_ for
 * what matches the category and the keyword, and fillCell draws one row and keeps its thumbnail.
 * Once a page is shown, the kept thumbnails go to a task that downloads missing pictures and then
 * sets the textures.
 */
#include "game/farm/actions/action_menu_obj.h"

#include <array>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/soil.h"
#include "game/net/download/download_controller.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"

namespace grelo {
namespace {

/// By tab, which is by ObjectCategoryEnum.
constexpr std::array cellsCovered{1, 2, 4, 6, 9};
// Shared by the sort and keyword buttons, so that they stay in one line.
constexpr float toolsY = 0.88f;

// Gives the first caution that applies, or an empty text. The farm's kind is tested before the
// requirement, so a couple-only decoration on a single farm never mentions inte. With needInte 30,
// a player at 29 is cautioned and one at 30 is not.
std::string cautionFor(const AppObject& object, FarmType farm) {
    if (object.coupleFarmOnlyFlag) {
        if (farm == FarmType::Single) return T::_("ActionMenuObj#1697");
        if (farm == FarmType::Resort) return T::_("ActionMenuObj#1719");
        if (farm == FarmType::Friend) return T::_("ActionMenuObj#1707");
    }
    if (AppFunc::getUserData().m_user.inte < object.needInte) return T::_("ActionMenuObj#1733", AppDefine::INTE_NAME());
    return {};
}

} // namespace

// No tabs are given here, because they differ between the two ways of opening.
ActionMenuObj::ActionMenuObj(MainFarmBase& farm)
    : ActionMenu(farm, {.rowMajor = true, .pagesRepeat = true, .pagePlace = {0.1255f, 0.955f}, .pageSpread = 0.092f}) {}

void ActionMenuObj::openFor(Soil& soil) {
    Fountain = false;
    // The tabs must stand in the order of ObjectCategoryEnum, since collect casts the tab's index
    // to it and emptyText looks up cellsCovered with it.
    setTabs({{{"Size1_1", "tab_029"}, "parts_000_4"},
             {{"Size1_2", "tab_030"}, "parts_000_5"},
             {{"Size2_2", "tab_031"}, "parts_000_6"},
             {{"Size2_3", "tab_032"}, "parts_000_7"},
             {{"Size3_3", "tab_033"}, "parts_000_8"}});
    openWith(soil.bind(&Soil::OnObjectYes), soil.bind(&Soil::OnBackBtn));
    addHeaderButton("plowBtn", "button_l_plow", soil.bind(&Soil::OnPlowBtn));
}

void ActionMenuObj::openForFountain(Action onYes, Action onEnd, Action onExplain) {
    Fountain = true;
    setTabs({{{"Size3_3", "tab_033"}, "parts_000_4"}});
    openWith(std::move(onYes), std::move(onEnd));
    addHeaderButton("ecplanationFountainBtn", "fountain_explain_button", std::move(onExplain));
}

void ActionMenuObj::InitView(const View& view) {
    ActionMenu::InitView(view);
    // Each new view starts unfiltered, which matches the plain face that the keyword button gets
    // below.
    keyword.clear();
    // The sort button stands off the corner by fractions of the height.
    sortBtn = view.button("sortBtn", rows_.sortPicture(), bind(&ActionMenuObj::OnSort))
                  .at(0.14f * view.height() / view.width(), toolsY);
    sortBtn->sound("tap").shown(!Fountain);
    keywordBtn = view.button("keywordBtn", "button_408_2", bind(&ActionMenuObj::OnKeyword)).at(0.17f, toolsY);
    keyBoard = view.add<KeyboardInput>("keyBoard");
}

std::size_t ActionMenuObj::collect() {
    // A fountain menu has a single tab at index 0, which does not stand for its size, so the
    // category is fixed instead of being cast from the tab.
    const auto category = Fountain ? ObjectCategoryEnum::Size3_3 : static_cast<ObjectCategoryEnum>(selectedTab());
    itemList = rows_.select(category, Fountain, keyword);
    return itemList.size();
}

void ActionMenuObj::fillCell(GUI3DTextureBase& cell, std::size_t index) {
    const UserHaveObjectEx& row = itemList[index];
    // Kept until onPageShown hands the page's pictures to the download task.
    thumbnails_.emplace_back(showThing(cell, ItemKind::Object, row.objectId, row.num, {0.8052f, 0.09f}));
    addMarks(cell, row);
    cell.onTap(bind(&ActionMenuObj::OnListTap, row.objectId));
}

void ActionMenuObj::addMarks(GUI3DTextureBase& cell, const UserHaveObjectEx& row) const {
    if (row.harvestUp > 0) {
        const View card = cell.inside();
        // Our plate is shorter than the one the bonus was laid out on; it must reach past the middle.
        auto& badge = card.picture("harvestUp", "parts_thumbnail01");
        // The bonus ends at the card's middle and may take 0.6 of the plate, which is 0.36 of the
        // card. It therefore runs from 0.14 to 0.5 of the card's width, inside a plate that
        // reaches 0.6.
        badge.sized(0.6f * card.width(), badge.height()).at(0, 1, Anchor::UpperLeft);
        // The bonus is held in tenths of a percent: 25 is shown as 2.5%.
        const std::string bonus = fmt::format("{:.1f}%", static_cast<float>(row.harvestUp) / 10);
        auto& text = card.text("harvestUpText", bonus, 34).at(0.5f, 1 - 0.115f, Anchor::MiddleRight);
        text.colored(Palette::white).bold().fitted(0.6f * badge.width());
    }

    constexpr std::array<std::pair<EventKind, const char*>, 3> marks{{
        {EventKind::ObjectHarvest, "button_up_001_0"},
        {EventKind::ObjectFAH, "button_stat_000_0"},
        {EventKind::ObjectFriendship, "button_up_000_0"},
    }};
    for (const auto& [effect, picture] : marks) {
        CommonFunc::setObjectEffectImageIcon(row.objectId, effect, ItemKind::Object, cell, picture).scaled(0.7f);
    }
}

std::string ActionMenuObj::emptyText() const {
    // This has to come before the lookup, as index 0 would give 1 cell for a fountain.
    if (Fountain) return T::_("ActionMenuObj#1036");
    const int cells = at(cellsCovered, selectedTab());
    const std::string kind = AppDefine::ITEM_KIND_OBJECT_NAME();
    return keyword.empty() ? T::_("ActionMenuObj#989(2)", T::_("ActionMenuObj#989(1)", cells, kind))
                           : T::_("ActionMenuObj#994(2)", T::_("ActionMenuObj#994(1)", cells, kind));
}

void ActionMenuObj::onPageShown() {
    // The exchange leaves thumbnails_ empty, so the next page gathers only its own cells. The task
    // owns the list it was given and is not disturbed when the page changes.
    start(fetchPictures(std::exchange(thumbnails_, {})));
}

Task ActionMenuObj::fetchPictures(std::vector<Handle<GUI3DTextureBase>> pictures) {
    const bool animated = AppFunc::getGameData().m_animationSetting.animationFlag == 1;
    downloads().clearCheckResouceId();
    for (const auto& picture : pictures) {
        downloads().setCheckResouceData(ItemKind::Object, picture->id,
                                        animated ? FileCategory::Animation : FileCategory::Middle);
    }
    // Nothing was left to fetch, so the textures are not set again.
    if (downloads().m_check_resource_data.empty()) co_return;
    co_await downloads().getDLData();
    for (const auto& picture : pictures) {
        // The page may have been turned during the download, so a handle is tested before it is
        // used again.
        if (picture) picture->setObjectTexture(picture->id, TextureSizeKind::S);
    }
}

void ActionMenuObj::onTabSelected() {
    // Without a keyword there is nothing to cancel, and the message would be wrong.
    if (keyword.empty()) return;
    keyword.clear();
    keywordBtn->changeFaces("button_408_2");
    showMessage(AppDefine::CANCEL_KEYWORD_MESSAGE_TEXT(), 3.5f);
}

void ActionMenuObj::OnListTap(int objectId) {
    const AppObject& object = AppFunc::getGameData().getObjectData(objectId);
    // Noted on the tap, before the player answers the offer. The caution is passed along as text
    // and does not stop the offer here.
    parentBase.batch.selectActionObjectId = objectId;
    // The requirement is told even when it is 0, as the shop tells it.
    offer({ItemKind::Object, objectId, object.explanation,
           T::_("ActionMenuObj#1722", AppDefine::ITEM_KIND_OBJECT_NAME(), AppDefine::INTE_NAME(), object.needInte),
           cautionFor(object, parentBase.kind())});
}

void ActionMenuObj::OnSort() {
    rows_.nextSort();
    sortBtn->changeFaces(rows_.sortPicture());
    // A page number from the old order means nothing in the new one, so the list restarts at the
    // first page.
    pager->setPage(0);
    setList();
}

void ActionMenuObj::OnKeyword() {
    keyBoard->open(keyword, bind(&ActionMenuObj::setKeyword));
}

void ActionMenuObj::setKeyword(const std::string& text) {
    // Unchanged text keeps the page the player was on. An empty text removes the filter and
    // restores the plain face.
    if (text == keyword) return;
    keyword = text;
    keywordBtn->changeFaces(keyword.empty() ? "button_408_2" : "button_408_1");
    pager->setPage(0);
    setList();
}

} // namespace grelo
