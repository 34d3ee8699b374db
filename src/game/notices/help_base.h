#pragma once

#include "game/menu/list_scene.h"

namespace grelo {

class Agreement;
class HelpDetail;

/// The root of the scene "Help". It opens on the page that `m_helpSelectId` names, if any.
class HelpBase final : public ListScene {
private:
    void onStart() override;
    void OnAgreement();

    Handle<HelpDetail> helpDetail;
    Handle<Agreement> agreement;
};

} // namespace grelo
