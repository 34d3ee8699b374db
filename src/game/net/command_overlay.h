#pragma once

#include "engine/base/handle.h"

namespace grelo {

class Node;

/// Remembers how much of the wait overlay is up on behalf of commands, so that no more than that comes down again.
class CommandOverlay {
public:
    /// An ordinary command takes charge of the whole overlay; a parallel one only of what was not up already.
    void raise(bool parallel);
    void parallelEnded();
    /// Does nothing once the scene is changing or has changed: the next scene lowers the overlay when it is ready.
    void lower();
    /// Someone else will lower it.
    void handOver();
    /// Takes everything down, to make way for a pop-up.
    void drop();

private:
    Handle<Node> scene_;
    bool ownsCircle_ = false;
    bool ownsMask_ = false;
    int parallelCommands_ = 0;
};

} // namespace grelo
