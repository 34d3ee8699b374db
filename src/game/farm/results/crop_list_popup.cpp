/*
 * Draws a paged list of crops in a popup and leaves the rest of each row to the derived class's
 * fillRow. addList must run before showFirstPage, as it makes the pager and the group that setList
 * empties and refills.
 */
#include "game/farm/results/crop_list_popup.h"

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/ui/kit/pager.h"

namespace grelo {
namespace {

constexpr int rowsPerPage = 3;
constexpr Vec2 rowSize{0.88f, 0.138f};
/// The plates touch, one under another.
constexpr float rowPitch = rowSize.y;

} // namespace

void CropListPopup::addList(std::size_t count, std::string_view plate, float top, float pagerY) {
    plate_ = plate;
    top_ = top;
    listParent = view().group("List");
    pager_ = view().add<Pager>("pager", PagerStyle{.perPage = rowsPerPage, .place = {0.5f, pagerY}},
                               bind(&CropListPopup::setList));
    pager_->setCount(count);
    setList();
}

// Redraws even when the first page is already showing, so changed rows get their new texts.
void CropListPopup::showFirstPage() {
    pager_->setPage(0);
    setList();
}

void CropListPopup::addCrop(const View& row, int cropId, int fontSize) {
    row.text("name", AppFunc::getGameData().getCropData(cropId).name, fontSize)
        .at(textLeft, upperLine, Anchor::MiddleLeft)
        .bold()
        .fitted(0.5f * row.width());
}

void CropListPopup::setList() {
    listParent.clear();
    // The centre of the first row: a top of 0.719 gives centres at 0.65, 0.512 and 0.374.
    float y = top_ - rowSize.y / 2;
    for (std::size_t index = pager_->first(); index < pager_->last(); ++index, y -= rowPitch) {
        const View row = listParent.group("row", listParent.part({0.5f, y}, rowSize));
        row.frame("plate", plate_);
        fillRow(row, index);
    }
}

} // namespace grelo
