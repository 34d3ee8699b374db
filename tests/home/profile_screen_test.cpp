#include "game/data/app_func.h"
#include "game/data/user_status.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class ProfileScreen : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps\ntap userFaceBG0\nwait scene myHome\nwait idle");
    }
};

// The flag follows what was sent, in the player's own record as on the screen, however often it is tapped.
TEST_F(ProfileScreen, TheBirthdayFlagIsWhatWasSent) {
    ASSERT_EQ(AppFunc::player().birthPublic, 1);
    for (const int sent : {0, 1, 0}) {
        play("forget sent\ntap birthPublicBtn\nexpect sent user.set_birth bp=" + std::to_string(sent) + "\nwait idle");
        EXPECT_EQ(AppFunc::player().birthPublic, sent);
        play(sent == 1 ? "expect text 1996/04/18" : "expect no text 1996/04/18\nexpect text 04/18");
    }
    play("server refuse user.set_birth 1\ntap birthPublicBtn\nexpect text myHomeProfile#2833");
    EXPECT_EQ(AppFunc::player().birthPublic, 0) << "a refusal changes nothing";
}

} // namespace
} // namespace grelo
