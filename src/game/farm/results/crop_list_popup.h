#pragma once

#include <cstddef>

#include "game/ui/kit/popup.h"

namespace grelo {

class Pager;

/// A result that lists crops, three to a page.
class CropListPopup : public Popup {
protected:
    using Popup::Popup;

    /// `top` and `pagerY` are fractions of the window's height.
    void addList(std::size_t count, std::string_view plate, float top, float pagerY);
    void showFirstPage();
    /// Draws the crop's name on its row; the rows of every crop list carry their texts alone, no picture.
    static void addCrop(const View& row, int cropId, int fontSize);
    virtual void fillRow(const View& row, std::size_t index) = 0;

    /// Where a row's texts begin and end, and its two lines.
    static constexpr float textLeft = 0.05f, textRight = 0.95f, upperLine = 0.75f, lowerLine = 0.25f;

private:
    void setList();

    Handle<Pager> pager_;
    View listParent;
    std::string plate_;
    float top_ = 0;
};

} // namespace grelo
