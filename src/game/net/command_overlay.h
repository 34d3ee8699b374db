#pragma once

#include "engine/base/handle.h"

namespace grelo {

class Node;

/// Raises the wait overlay, and remembers how much of it is its own to lower again.
class CommandOverlay {
public:
    enum class Claim {
        Whole,
        Added, ///< only what was not up already
    };

    void raise(Claim claim);
    /// Does nothing once the scene is changing or has changed: the next scene lowers the overlay when it is ready.
    void lower();
    /// Someone else will lower it.
    void handOver();

private:
    Handle<Node> scene_;
    bool ownsCircle_ = false;
    bool ownsMask_ = false;
};

} // namespace grelo
