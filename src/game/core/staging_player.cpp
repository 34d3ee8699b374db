/*
 * One coroutine plays the queue through, checking the current show each frame and hiding it once
 * it has finished.
 */
#include "game/core/staging_player.h"

namespace grelo {

void StagingPlayer::ClearStagingList() {
    for (const auto& item : std::exchange(queue_, {})) item->Hide();
}

void StagingPlayer::PlayStagings() {
    if (!std::exchange(running_, true)) start(run());
}

Task StagingPlayer::run() {
    while (!queue_.empty()) {
        playing_ = std::move(queue_.front());
        queue_.pop_front();
        playing_->Play();
        while (!playing_->IsFinished()) co_await nextFrame();
        std::exchange(playing_, nullptr)->Hide();
    }
    // Lowered before the end action is called, so that the action can start a new run.
    running_ = false;
    std::exchange(endAction_, {})();
}

} // namespace grelo
