#pragma once

#include <deque>
#include <memory>

#include "engine/scene/component.h"

namespace grelo {

/// One queued show.
class IStagingPlayable {
public:
    virtual ~IStagingPlayable() = default;

    virtual void Play() = 0;
    virtual bool IsFinished() const = 0;
    /// Ends it for good, played or not.
    virtual void Hide() = 0;
};

/// Plays queued shows one after another, above every screen and across scene changes.
class StagingPlayer final : public Component {
public:
    /// A show added during a run is played by that run.
    void AddStagingObj(std::unique_ptr<IStagingPlayable> item) { queue_.push_back(std::move(item)); }
    /// Drops the shows that have not begun.
    void ClearStagingList();
    bool IsEmptyStagingList() const { return queue_.empty() && !playing_; }

    /// Runs once, when the queue has next played out.
    void SetStagingAction(Action action) { endAction_ = std::move(action); }
    /// Starts a run, unless one is in progress.
    void PlayStagings();
    bool IsPlayStage() const { return running_; }

private:
    Task run();

    std::deque<std::unique_ptr<IStagingPlayable>> queue_;
    std::unique_ptr<IStagingPlayable> playing_;
    Action endAction_;
    bool running_ = false;
};

} // namespace grelo
