#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

class HomeScreen;

/// The player's room: the avatar, the banner board, the television and the ways to the other home screens.
class myHomeRoom final : public Component {
public:
    explicit myHomeRoom(HomeScreen& home);

    /// Builds the room and fetches what it shows.
    void open();
    /// Tears the room down.
    void close();

private:
    [[maybe_unused]] HomeScreen& home_;
    View view_;
};

} // namespace grelo
