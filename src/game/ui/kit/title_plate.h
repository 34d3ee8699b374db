#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

/// The head of a full-height window: a plate, a title, and a sprig at each end of the title.
class TitlePlate final : public Component {
public:
    TitlePlate(const View& view, std::string title, int fontSize);

    void setTitle(std::string title);

private:
    Handle<GUI3DTextBase> titleText_;
    Handle<GUI3DTextureBase> titleDeco0_;
    Handle<GUI3DTextureBase> titleDeco1_;
};

} // namespace grelo
