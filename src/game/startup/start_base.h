#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// The scene "Start": the maker's logo fades in, holds and fades out. A tap skips it.
class StartBase final : public Component {
private:
    void onStart() override;
    Task showLogo();
    Task fadeMask(float from, float to);
    void leave();

    Handle<GUI3DTextureBase> logoMask;
};

} // namespace grelo
