#include "support/file_size_limit.h"
#include "support/game_test.h"

namespace grelo {
namespace {

struct Moment {
    const char* name;
    /// Played while there is still room, and once there is none.
    const char* before;
    const char* after;
    const char* message;
};

class FullDisk : public GameTest, public testing::WithParamInterface<Moment> {};

TEST_P(FullDisk, GetsAMessageAndTheGameGoesOnOnceThereIsRoom) {
    launch();
    play(GetParam().before);
    {
        const FileSizeLimit full(0);
        play(GetParam().after);
        play(fmt::format("wait text {}", GetParam().message));
    }
    play("find farm");
}

constexpr Moment moments[] = {
    {"DeviceId", "wait tappable startRange", "tap startRange", "Storage#full"},
    {"Package", "tap startRange\ntap DownloadModeConfirm/yesBtn", "tap DownloadStartConfirm/yesBtn",
     "DownloadController#267"},
    // A newcomer's tutorial brings its master data along; the others fetch them.
    {"MasterData",
     "server patch login {\"tutorial\":false}\ntap startRange\ntap DownloadModeConfirm/yesBtn\ntap "
     "DownloadStartConfirm/yesBtn\nwait sent data.get_data",
     "", "Storage#full"},
    {"Constants",
     "tap startRange\ntap DownloadModeConfirm/yesBtn\ntap DownloadStartConfirm/yesBtn\nwait sent data.get_const", "",
     "Storage#full"},
};

// The game's own server cannot write its world: the words of a full device, and the game goes on once it can.
TEST_F(GameTest, AServerWhoseWorldCannotBeWrittenHasTheGameSayTheDeviceIsFull) {
    launch();
    play("server refuse login -507\ntap startRange\nwait text Storage#full");
    play("find farm");
}

INSTANTIATE_TEST_SUITE_P(At, FullDisk, testing::ValuesIn(moments), [](const auto& info) { return info.param.name; });

} // namespace
} // namespace grelo
