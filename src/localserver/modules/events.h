#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// The kinds that the server acts on. The first three are the protocol's; the time windows have commands of their own.
enum class EventKind {
    ApPercent = 0,
    HarvestUp = 60,
    CostDown = 61,
    ComebackWindow = -1,
    HarvestWindow = -2,
};

struct Event {
    int id = -1;
    /// A percentage for `ApPercent`; thousandths for the harvest and cost effects.
    int effect = 0;
    int notice = 0;
    Time start = 0;
    Time end = 0;

    explicit operator bool() const { return id >= 0; }
};

/// The event of this kind that runs now, or a blank one.
Event runningEvent(Call& call, EventKind kind);

/// In a come-back window the caller may win back the gold just spent, which the reply tells by "is_win_ReturnSP".
void drawComebackRefund(Call& call, int gold);

} // namespace grelo::server
