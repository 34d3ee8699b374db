/*
 * Plays the animated show between a draw and its result as a small state machine. A call to play
 * stores the draw, lets setProduction pick the variants and swap the pictures that differ from the
 * last show, and starts the first animation. From then on onStep moves through Start, one or more
 * rounds of Chase, Open and End, and end clears up, settles in Wait and tells the host. A skip
 * joins the same path at End.
 */
#include "game/shop/gacha/gacha_show.h"

#include <fmt/format.h>

#include "engine/scene/random.h"
#include "game/core/anim_control.h"
#include "game/core/animation_staging.h"
#include "game/core/layers.h"
#include "game/data/app_game_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Indexes kNames, kDepths, the rows of stockOf and anims_, so the order has to stay the same in
// all of them.
enum Anim { Start, Chase, Open, Text };
constexpr const char* kNames[] = {"start", "chase", "open", "text"};
constexpr float kDepths[] = {0, -0.1f, -0.2f, -0.4f};
constexpr int kHighRarity = 3;
constexpr const char* kSkipButton = "button_227";
/// The box lottery wins on 1 to 10 of 100, the shine lottery on 1 to 50.
constexpr int kBoxChance = 10;
constexpr int kShineChance = 50;

// The prefix carries the first digit and the variant adds the second: "ma_box_0" with 1 gives
// "ma_box_01_M_MIX". The result has to match a name stocked for that animation.
std::string material(const char* prefix, int variant) {
    return fmt::format("{}{}_M_MIX", prefix, variant);
}

/// The glow of a chase step: the steps above SR share SR's.
int halfOf(int chaseProgress) {
    // 0, 1 and 2 pass through and 3 gives 2, the last of the three half pictures.
    return chaseProgress >= 3 ? chaseProgress - 1 : chaseProgress;
}

/// Every variant that a slot may take, so that any of them can be put in later.
const std::vector<std::string>& stockOf(int anim) {
    static const std::vector<std::vector<std::string>> stocks = {
        {"ma_box_00_M_MIX", "ma_box_01_M_MIX"},
        {"ma_box_00_M_MIX", "ma_box_01_M_MIX", "ma_long_00_M_MIX", "ma_long_01_M_MIX", "ma_long_02_M_MIX",
         "ma_half_00_M_MIX", "ma_half_01_M_MIX", "ma_half_02_M_MIX"},
        {"ma_empty_00_M_MIX", "ma_empty_01_M_MIX", "ma_shine_00_M_MIX", "ma_shine_01_M_MIX", "ma_long_00_M_MIX",
         "ma_long_01_M_MIX", "ma_long_02_M_MIX", "ma_long_03_M_MIX"},
        {"ma_text_00_M_MIX", "ma_text_01_M_MIX", "ma_text_02_M_MIX", "ma_text_03_M_MIX"},
    };
    return stocks.at(static_cast<std::size_t>(anim));
}

} // namespace

GachaShow::GachaShow(Host host) : host_(std::move(host)) {}

void GachaShow::readAhead() {
    const std::string path = RESOURCE_PATH;
    readAnimationsAhead({path + kNames[Start], path + kNames[Chase], path + kNames[Open], path + kNames[Text]});
    readPicturesAhead({kSkipButton});
}

// Rarities of 1, 3 and 4 with a guaranteed 1 give a chase from step 1, a best rarity of 3 and a
// roll in both lotteries. Without items the best rarity stays 0.
GachaShow::Variants GachaShow::choose(const std::vector<GachaResultInfo>& items, int lowestRarity, int rateId) {
    Variants chosen{.rateId = rateId, .chaseProgress = lowestRarity >= 3 ? lowestRarity - 1 : lowestRarity};
    int high = 0;
    for (const GachaResultInfo& item : items) {
        const int rarity = static_cast<int>(item.rarity);
        chosen.bestRarity = std::max(chosen.bestRarity, rarity);
        if (rarity >= kHighRarity) ++high;
    }
    // Brings a rarity of 4 down to 3, the last long picture that the open animation stocks.
    if (high > 0) chosen.bestRarity = kHighRarity;
    // The count is tested before the roll, so a draw without high items takes nothing from the
    // shared dice, one high item takes one roll and two or more take two.
    if (high >= 1 && dice().range(1, 101) <= kBoxChance) chosen.box = 1;
    if (high >= 2 && dice().range(1, 101) <= kShineChance) chosen.shine = 1;
    return chosen;
}

// A single item can win the box lottery but not the shine one, which needs two high items.
std::vector<GachaResultInfo> GachaShow::itemsOfRarity(int rarity) {
    GachaResultInfo item;
    item.itemKind = ItemKind::Avatar;
    item.rarity = static_cast<Raritykind>(std::clamp(rarity, 0, 4));
    return {item};
}

// Makes the animation on first use, with all its variants stocked at once, and returns the kept
// one afterwards.
AnimControl& GachaShow::holder(int index) {
    Handle<AnimControl>& anim = anims_[static_cast<std::size_t>(index)];
    if (!anim) {
        AnimeObjBuilder builder = AnimeObjBuilder::aboveScreens(node(), std::string(RESOURCE_PATH) + kNames[index]);
        builder.LayerNum = LayerName::GUI;
        Node& made = builder.buildHolder();
        made.name = kNames[index];
        made.position.z = kDepths[index];
        anim = made.get<AnimControl>();
        for (const std::string& name : stockOf(index)) anim->StockMaterial(name);
    }
    return *anim;
}

void GachaShow::play(const std::vector<GachaResultInfo>& items, int showId, int lowest, int rate) {
    items_ = items;
    gachaShowId = showId;
    lowestRarity = lowest;
    rateId = rate;
    buildView();
    appManager().loadMaskActive(false);
    appManager().clearTips();
    scene_ = Scene::Start;
    fadeFrame = 30;
    fadeAlpha = 0;
    animeFrameNow = 0;
    // Needs the draw's fields stored above, and runs before anything plays so that the first frame
    // already has the right pictures.
    setProduction();
    if (host_.showMenu) host_.showMenu(false);
    stopBGM();
    playBGM("gachaStart", 0, false);
    holder(Start).node().setActive(true);
    holder(Text).node().setActive(true);
    holder(Chase).node().setActive(false);
    holder(Open).node().setActive(false);
    holder(Start).Play(0, 0, 0, 1);
    holder(Text).LoopPlay(0, 0, 0);
    // The scene gives way 15 frames before the animation's end, while the banner loops on until
    // end stops it.
    animeEndFrame = static_cast<float>(holder(Start).GetEndFrame() - 15);
}

void GachaShow::buildView() {
    AppFunc::getGameData().m_naviKind = NaviKind::Gacha;
    // A show started before the last one ended still has its view. The animations hang outside it
    // and survive.
    if (view_) view_.node().destroy();
    view_ = View(node()).group("View");
    skipBtn = view_.button("skipBtn", kSkipButton, bind(&GachaShow::OnSkip)).scaled(1.5f);
    skipBtn->at(1, 1, Anchor::UpperRight).depth(-1).layer(LayerName::GUI);
    // Once the box opens, a tap on the fade skips too.
    fadeObj = view_.button("fadeObj", "white", bind(&GachaShow::OnSkip)).sized(View(node()).size()).at(0.5f, 0.5f);
    fadeObj->depth(-0.3f).layer(LayerName::GUI).tinted({1, 1, 1, 0}).hide();
}

void GachaShow::replace(AnimControl& anim, const std::string& name, int slot) {
    anim.ReplaceMaterial(name, slot);
}

// Swaps only what differs from shown_, whose initial -1 values make the first show set every
// picture. The box variant spans three animations, so they change together.
void GachaShow::setProduction() {
    const Variants next = choose(items_, lowestRarity, rateId);
    chaseProgress = next.chaseProgress;
    bestRarity = next.bestRarity;
    if (next.rateId != shown_.rateId) replace(holder(Text), material("ma_text_0", next.rateId), 12);
    if (next.box != shown_.box) {
        replace(holder(Start), material("ma_box_0", next.box), 12);
        replace(holder(Chase), material("ma_box_0", next.box), 12);
        replace(holder(Open), material("ma_empty_0", next.box), 12);
    }
    if (next.shine != shown_.shine) replace(holder(Open), material("ma_shine_0", next.shine), 152);
    if (next.chaseProgress != shown_.chaseProgress) {
        replace(holder(Chase), material("ma_long_0", next.chaseProgress), 132);
        replace(holder(Chase), material("ma_half_0", halfOf(next.chaseProgress)), 72);
    }
    if (next.bestRarity != shown_.bestRarity) replace(holder(Open), material("ma_long_0", next.bestRarity), 52);
    shown_ = next;
}

void GachaShow::playChase() {
    stopBGM();
    playBGM("gachaChase", 0, false);
    holder(Chase).Play(0, 0, 0, 1);
}

// Each scene tests the frame noted on the step before. A change of scene sets it back to 0, so
// that the next scene does not act on the old animation's frame.
void GachaShow::onStep() {
    switch (scene_) {
    case Scene::Start:
        if (animeFrameNow > animeEndFrame) {
            animeFrameNow = 0;
            holder(Start).Pause();
            holder(Start).node().setActive(false);
            holder(Chase).node().setActive(true);
            playChase();
            scene_ = Scene::Chase;
        } else {
            animeFrameNow = static_cast<float>(holder(Start).GetFrame());
        }
        break;
    case Scene::Chase: {
        AnimControl& chase = holder(Chase);
        if (animeFrameNow >= static_cast<float>(chase.GetEndFrame()) && !chase.root()->isPlaying()) {
            animeFrameNow = 0;
            ++chaseProgress;
            chase.Pause();
            // Folds the best rarity as choose folds the guaranteed one, so both count in the same
            // steps. From a guaranteed 1 to a best of 3 the target is 2: the chase plays at 1 and
            // at 2, then 3 passes the target and the box opens. The chase plays at least once, as
            // the test comes after it.
            const int target = bestRarity >= 3 ? bestRarity - 1 : bestRarity;
            if (chaseProgress > target) {
                chase.node().setActive(false);
                holder(Open).node().setActive(true);
                stopBGM();
                playBGM("gachaOpen", 0, false);
                holder(Open).Play(0, 0, 0, 1);
                scene_ = Scene::Open;
                animeEndFrame = static_cast<float>(holder(Open).GetEndFrame() - 20);
                fadeObj->show();
            } else {
                replace(chase, material("ma_long_0", chaseProgress), 132);
                replace(chase, material("ma_half_0", halfOf(chaseProgress)), 72);
                // Records the climb, so that the next show puts its own starting picture back.
                // After a climb to 2, a show starting at 1 would otherwise find its old value
                // unchanged and keep the picture of 2.
                shown_.chaseProgress = chaseProgress;
                playChase();
            }
        } else {
            animeFrameNow = static_cast<float>(chase.GetFrame());
        }
        break;
    }
    case Scene::Open:
        // With an end frame of 100 the fade begins once the noted frame passes 70, and adds a
        // thirtieth on each step until it is full.
        if (animeFrameNow > animeEndFrame - fadeFrame) {
            fadeAlpha = std::min(1.0f, fadeAlpha + 1 / fadeFrame);
            fadeObj->tinted({1, 1, 1, fadeAlpha});
        }
        if (animeFrameNow > animeEndFrame) {
            animeFrameNow = 0;
            scene_ = Scene::End;
            holder(Open).Pause();
        } else {
            animeFrameNow = static_cast<float>(holder(Open).GetFrame());
        }
        break;
    case Scene::End: end(); break;
    case Scene::Wait: break;
    }
}

void GachaShow::OnSkip() {
    if (scene_ == Scene::Wait || scene_ == Scene::End) return;
    playSE("tap");
    // Only marks the end and leaves the clearing up to the next step, since end destroys the view
    // that holds the tapped button.
    scene_ = Scene::End;
}

void GachaShow::end() {
    // Set before the host is called, because its callback may start another show, whose Start must
    // not be overwritten. The ended call comes last for the same reason: the lines above it would
    // tear down the new show's view.
    scene_ = Scene::Wait;
    // The animations stay for the next show, rewound and hidden.
    for (Handle<AnimControl>& anim : anims_) {
        if (!anim) continue;
        anim->Stop();
        anim->SetFrame(0);
        anim->node().setActive(false);
    }
    if (view_) view_.node().destroy();
    view_ = {};
    playBGM("marriage");
    if (host_.showMenu) host_.showMenu(true);
    if (host_.ended) host_.ended();
}

} // namespace grelo
