#pragma once

#include "engine/scene/world.h"

namespace grelo {

class Node;

/// The wait overlay as the exchanges with the servers share it: the last of them to end takes it down.
/// It is left alone once the scene is changing or has changed, since the next scene lowers it when it is ready.
class CommandOverlay final : public Service {
public:
    enum class Claim {
        Whole,
        Added, ///< only what was not up already is taken down again
    };

    /// Keeps the overlay up through a task of several steps. It comes down in the frame after the task has ended.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

    void begin(Claim claim);
    void end() { --users_; }
    /// Takes it down now, unless another exchange still needs it.
    void lower();
    /// Someone else will take it down.
    void handOver();
    /// Puts it back after a pop-up, if an exchange still needs it.
    void resume();

private:
    void beginFrame() override;
    void raise(Claim claim);

    Handle<Node> scene_;
    int users_ = 0;
    bool ownsCircle_ = false;
    bool ownsMask_ = false;
    bool holdEnded_ = false;
};

CommandOverlay& commandOverlay();

} // namespace grelo
