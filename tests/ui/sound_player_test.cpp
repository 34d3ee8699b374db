/*
 * Plays effects and music by name on a silent output and checks volumes, fades and what the on and
 * off switches remember. Only the audio and its baked resources are set up, and time passes only
 * in run, frame by frame, so fades can be checked at exact points.
 */
#include "game/ui/sound_player.h"

#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/io/resources.h"
#include "support/folders.h"

namespace grelo {
namespace {

class Sounds : public testing::Test {
protected:
    Sounds() { world_.provide<Audio>(world_.provide<Resources>(bakedContentFolder()), Audio::Output::Silent); }

    void run(int frames) {
        while (frames-- > 0) world_.runFrame();
    }

    World world_;
};

TEST_F(Sounds, EffectsPlayByNameWhileSwitchedOn) {
    for (const Sound sound : std::initializer_list<Sound>{"tap", "gachaRareSS", "levelup", "marriage", "shutter"}) {
        EXPECT_TRUE(playSE(sound)) << sound.name();
    }
    soundPlayer().setVolumeSE(false);
    EXPECT_FALSE(playSE("tap"));
}

TEST_F(Sounds, MusicCrossFadesAndTheSameMusicGoesOn) {
    SoundPlayer& player = soundPlayer();
    playBGM("greloOne");
    run(1);
    playBGM("greloOne");
    EXPECT_EQ(player.currentTrack()->volume(), 1);
    EXPECT_FALSE(player.fadingTrack());

    // The fade takes one second, or 30 frames. The 40 frames spent paused do not count, so 10 + 5
    // frames give a volume of 15 / 30 = 0.5.
    playBGM("marriage", 1.0f);
    run(10);
    player.pauseBGM();
    run(40);
    player.playBGM();
    run(5);
    EXPECT_NEAR(player.currentTrack()->volume(), 0.5f, 0.01f);
    EXPECT_FALSE(player.fadingTrack()->isPlaying());
    run(16);
    EXPECT_TRUE(player.currentTrack()->isPlaying());

    // A stop is final: pausing and playing again must not bring the music back.
    stopBGM();
    player.pauseBGM();
    player.playBGM();
    run(1);
    EXPECT_FALSE(player.currentTrack());
    EXPECT_FALSE(player.fadingTrack());
}

TEST_F(Sounds, SwitchingMusicOnPlaysWhatWasLastWanted) {
    SoundPlayer& player = soundPlayer();
    player.setVolumeBGM(false);
    // Nothing plays while music is off, but the name is kept for when it is switched on.
    playBGM("greloCouple");
    EXPECT_FALSE(player.currentTrack());
    player.setVolumeBGM(true);
    ASSERT_TRUE(player.currentTrack());
    EXPECT_EQ(player.currentTrack()->volume(), 1);

    stopBGM();
    player.setVolumeBGM(false);
    player.setVolumeBGM(true);
    EXPECT_FALSE(player.currentTrack());
}

} // namespace
} // namespace grelo
