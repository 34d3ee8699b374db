#pragma once

#include <cstddef>

#include "game/ui/kit/popup.h"

namespace grelo {

class Pager;

/// Where a row's parts stand, in fractions of its plate.
struct CropRowLayout {
    /// The crop's picture before its name.
    bool picture = true;
    /// Where the texts begin and end.
    float textLeft = 0.19f, textRight = 0.95f;
    float upperLine = 0.7f, lowerLine = 0.3f;
};

/// A result that lists crops, three to a page.
class CropListPopup : public Popup {
protected:
    using Popup::Popup;

    /// `top` and `pagerY` are fractions of the window's height.
    void addList(std::size_t count, std::string_view plate, float top, float pagerY, CropRowLayout rows = {});
    void showFirstPage();
    /// Draws the crop's name on its row, and its picture when the layout has one.
    void addCrop(const View& row, int cropId, CropRankEnum rank, int fontSize) const;
    virtual void fillRow(const View& row, std::size_t index) = 0;

    const CropRowLayout& rows() const { return rows_; }

private:
    void setList();

    Handle<Pager> pager_;
    View listParent;
    std::string plate_;
    float top_ = 0;
    CropRowLayout rows_;
};

} // namespace grelo
