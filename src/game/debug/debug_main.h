#pragma once

#include "engine/io/json.h"
#include "game/debug/debug_kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// The developer page: who is playing, the developer commands with the server's flags beside them, and the way back
/// to the title. It sends nothing but "debug.get_status" and changes no game state.
class DebugMain final : public Component {
public:
    explicit DebugMain(const View& view);

    /// True builds the page and fetches the flags; false throws the page away.
    void setActive(bool isActive);

    const DebugFlags& flags() const { return flags_; }

private:
    void InitView();
    void getRequestDebugStatus(const Json& reply);
    void setList();

    View view_;
    View GUI;
    Handle<Scroller> list_;
    DebugFlags flags_;
};

} // namespace grelo
