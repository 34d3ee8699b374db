/*
 * Replays one draw animation: `setInfo` chooses it, `startShow` builds a fresh view and plays it,
 * and `end` tears the view down and calls the owner back. `onStep` and the skip button both lead
 * to `end`, with `running_` ensuring that it runs once for each replay.
 */
#include "game/debug/debug_gach_show.h"

#include <array>

#include <fmt/format.h>

#include "engine/anim/animations.h"
#include "game/core/anim_control.h"
#include "game/core/animation_staging.h"
#include "game/core/layers.h"
#include "game/shop/gacha/gacha_show.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr std::array<const char*, 4> sharedPhases{"start", "chase", "open", "text"};

} // namespace

DebugGachShow::DebugGachShow(const View& view, Action ended) : ended_(std::move(ended)), page_(view) {}

std::string DebugGachShow::resourcePath(int showId, int rare) {
    if (showId >= 0 && showId < static_cast<int>(sharedPhases.size())) {
        return std::string(GachaShow::RESOURCE_PATH) + sharedPhases[static_cast<std::size_t>(showId)];
    }
    // Show 12 with rarity 3 gives "Animation/Gacha/gacha_0012/assets/gacha_0012_3_ssa".
    return fmt::format("Animation/Gacha/gacha_{0:04}/assets/gacha_{0:04}_{1}_ssa", showId, rare);
}

void DebugGachShow::setInfo(int showId, int rare) {
    gachaShowId = showId;
    gachaRare = rare;
}

bool DebugGachShow::startShow() {
    const std::string path = resourcePath(gachaShowId, gachaRare);
    // Checked before anything is touched, so a miss leaves the view and the music as they were.
    if (!animations().find(path)) return false;
    if (view_) view_.node().destroy();
    view_ = page_.group("GUI");
    AnimeObjBuilder builder = AnimeObjBuilder::aboveScreens(view_.node(), path);
    builder.LayerNum = LayerName::GUI;
    Node& holder = builder.buildHolder();
    holder.setActive(true);
    m_sprite = holder.get<AnimControl>();
    auto& skipBtn = view_.button("skipBtn", "button_227", bind(&DebugGachShow::OnSkip)).scaled(1.5f).sound("tap");
    skipBtn.at(1, 1, Anchor::UpperRight).moved(-12, -12).depth(-1).layer(LayerName::GUI);
    stopBGM();
    m_sprite->Play(0, 0, 0, 1);
    running_ = true;
    return true;
}

bool DebugGachShow::isPlaying() const {
    return running_;
}

void DebugGachShow::onStep() {
    // An animation object that has gone away counts as finished, otherwise the menu would never
    // return.
    if (running_ && (!m_sprite || !m_sprite->isPlaying())) end();
}

/// Skipping ends the replay at once rather than waiting for the animation.
void DebugGachShow::OnSkip() {
    if (running_) end();
}

void DebugGachShow::end() {
    running_ = false;
    if (view_) view_.node().destroy();
    view_ = {};
    m_sprite = {};
    playBGM("marriage");
    // Comes last, when the state is already reset, so the callback may start another replay.
    ended_();
}

} // namespace grelo
