#pragma once

#include "engine/io/json.h"
#include "game/contests/yell_confirm.h"

namespace grelo {

class FarmScreen;
struct FarmReport;

/// Whom a yell on this farm is for: the couple's index, or the owner's user id.
int yellTarget(const FarmReport& farm);

/// The question before a yell for the farm on show. Open it over a covered farm; closing uncovers it.
class FarmYellConfirm final : public YellConfirm {
public:
    explicit FarmYellConfirm(FarmScreen& farm);

    void setInfo(int ticketNum);

private:
    void OnYes() override;
    void OnNo() override;
    void getRequestVoteUser(const Json& reply);
    void showResult(const Json& reply);

    FarmScreen& parentBase;
};

} // namespace grelo
