#include "farm/farm_screen.h"
#include "game/farm/actions/play_video_confirm.h"

namespace grelo {
namespace {

using PlayVideoTest = FarmScreenTest;

// No button of the farm opens it yet. Whichever answer the player gives, no video plays and nothing is sent.
TEST_F(PlayVideoTest, EitherAnswerGivesTheFarmBack) {
    enterFarm();
    for (const char* answer : {"yesBtn", "endBtn"}) {
        SCOPED_TRACE(answer);
        play("wait idle\nexpect no node PlayVideoConfirm/explainObj");
        farm().playVideoConfirm->present();
        play("wait idle\nexpect text PlayVideoConfirm#199\nexpect no node FarmUpGUI/shop");
        EXPECT_FALSE(farm().isTouchEnabled());
        EXPECT_TRUE(farm().CurtainDefault3D.activeSelf());
        play(fmt::format(
            "shot play-video\nforget sent\ntap PlayVideoConfirm/{}\nwait idle\nexpect tappable FarmUpGUI/shop",
            answer));
        play("expect no node PlayVideoConfirm/explainObj\nexpect not sent user.mypage2");
        EXPECT_TRUE(farm().isTouchEnabled());
        EXPECT_FALSE(farm().CurtainDefault3D.activeSelf());
    }
}

} // namespace
} // namespace grelo
