#pragma once

#include "engine/io/json.h"
#include "game/debug/debug_kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;
class Stepper;

/// The developer page: who is playing, the server's developer flags, an empty list panel and the way back to the
/// title. It sends nothing but "debug.get_status" and changes no game state.
class DebugMain final : public Component {
public:
    struct Host {
        /// Replays one animation of the draw presentation, by show id and rarity.
        Callback<int, int> replayGacha = {};
    };

    DebugMain(const View& view, Host host);

    /// True builds the page and fetches the flags; false throws the page away.
    void setActive(bool isActive);

    const DebugFlags& flags() const { return flags_; }

private:
    void InitView();
    void getRequestDebugStatus(const Json& reply);
    void setList();
    void buildReplay(const View& panel);
    void showReplayValues();

    View view_;
    Host host_;
    View GUI;
    Handle<Scroller> list_;
    DebugFlags flags_;
    Handle<Stepper> showId_;
    Handle<Stepper> rare_;
    Handle<GUI3DTextBase> showIdText_;
    Handle<GUI3DTextBase> rareText_;
    int chosenShowId_ = 0;
    int chosenRare_ = 0;
};

} // namespace grelo
