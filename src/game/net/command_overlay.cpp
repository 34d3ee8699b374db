/*
 * Counts the exchanges that need the wait overlay and remembers which of its two parts they
 * raised, so that the last one to end lowers those and leaves the rest.
 */
#include "game/net/command_overlay.h"

#include "engine/scene/world.h"
#include "game/ui/app_manager.h"

namespace grelo {

CommandOverlay::Hold::Hold() {
    commandOverlay().begin(Claim::Whole);
}

CommandOverlay::Hold::~Hold() {
    commandOverlay().end();
    // The lowering waits for beginFrame, so a Hold taken before then keeps users_ above zero and
    // the overlay does not flicker between two tasks.
    commandOverlay().holdEnded_ = true;
}

void CommandOverlay::begin(Claim claim) {
    ++users_;
    raise(claim);
}

void CommandOverlay::resume() {
    if (users_ > 0) raise(Claim::Whole);
}

void CommandOverlay::raise(Claim claim) {
    AppManager& app = appManager();
    if (!scene_) handOver();
    scene_ = world().scene();
    // Ownership is settled before the overlay is switched on, which would make it look already up.
    // An Added claim cannot undo an earlier Whole one.
    ownsCircle_ |= claim == Claim::Whole || !app.isActiveLoadAndServerObj();
    ownsMask_ |= claim == Claim::Whole || !app.isActiveLoadMask();
    app.loadAndServerObjActive(true);
}

void CommandOverlay::lower() {
    if (users_ > 0) return;
    if (scene_ && !world().loadingScene()) {
        if (ownsCircle_) appManager().loadAndServerObjActive(false);
        if (ownsMask_) appManager().loadMaskActive(false);
    }
    handOver();
}

void CommandOverlay::handOver() {
    ownsCircle_ = false;
    ownsMask_ = false;
}

void CommandOverlay::beginFrame() {
    if (std::exchange(holdEnded_, false)) lower();
}

CommandOverlay& commandOverlay() {
    return world().service<CommandOverlay>();
}

} // namespace grelo
