#pragma once

#include "engine/io/json.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Sells a vote ticket of the farm contest for diamonds, over the farm or over a user's card.
class FarmYellRecover final : public ConfirmPopup {
public:
    struct Host {
        /// It has closed, bought or not.
        Action onClose = {};
        /// A ticket has been bought, or the server refused: what is shown must be fetched again.
        Action reload = {};
        /// The ticket count after a purchase.
        Callback<int> afterPurchase = {};
        /// The farm's own layer and depth, or those of the pop-up over which it opens.
        int layer = LayerName::GUI;
        float depth = -5;
    };

    explicit FarmYellRecover(Host host);

    void setInfo(int contestId, int ticketPrice);

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void OnNo() override;
    void getRequestVoteYellRecover(const Json& reply);

    Host host_;
    int zazazoId = 0;
    int ticketPrize = 0;
};

} // namespace grelo
