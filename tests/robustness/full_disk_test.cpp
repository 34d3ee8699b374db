#include <sys/resource.h>

#include <csignal>

#include "support/game_test.h"

namespace grelo {
namespace {

/// While it lives, no file of this process grows beyond a size: to the game, the disk is full.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : usualHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &usual_);
        const rlimit lowered{bytes, usual_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &usual_);
        std::signal(SIGXFSZ, usualHandler_);
    }

private:
    rlimit usual_{};
    void (*usualHandler_)(int);
};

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

INSTANTIATE_TEST_SUITE_P(At, FullDisk, testing::ValuesIn(moments), [](const auto& info) { return info.param.name; });

} // namespace
} // namespace grelo
