#pragma once

#include "engine/io/json.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

class FarmScreen;

/// Sells a vote ticket of the farm contest for diamonds. Open it over a covered farm; closing uncovers it.
class FarmYellRecover final : public ConfirmPopup {
public:
    explicit FarmYellRecover(FarmScreen& farm);

    void setInfo(int contestId, int ticketPrice);

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void OnNo() override;
    void getRequestVoteYellRecover(const Json& reply);

    FarmScreen& parentBase;
    int zazazoId = 0;
    int ticketPrize = 0;
};

} // namespace grelo
