#pragma once

#include <gmock/gmock.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "engine/net/http_client.h"
#include "engine/scene/clock.h"
#include "engine/scene/screen.h"
#include "platform/recording.h"
#include "platform/services.h"
#include "support/folders.h"
#include "support/stub_server.h"

namespace grelo::platform {

/// A world with the recording services, whose game is one button as large as the screen.
class PlatformTest : public testing::Test {
protected:
    PlatformTest() {
        world_.provide<Folders>(temporary_.path());
        world_.provide<Clock, SteppedClock>(Clock::Time{std::chrono::milliseconds{1'747'224'000'000}});
        world_.provide<HttpClient>();
        world_.provide<Touches>();
        provideRecordingServices(server.url());
        world_.scene().spawn<Camera>("camera", 1u).clearColor = Color::fromHex(0x8FD3F4);
        Collider& game = world_.scene().spawn<Collider>("game", Rect::around({0, 0}, screen().size));
        game.handlers.onUpAsButton = [this] { ++gameTaps; };
    }

    void runFrames(int count) {
        for (int i = 0; i < count; ++i) world_.runFrame();
    }

    /// At a screen point.
    void tap(Vec2 point) {
        touches().press(0, point);
        touches().release(0, point);
        runFrames(3);
    }

    /// Leaves a picture to look at.
    Image shot(const std::string& name) {
        Image image = renderer().screenshot();
        writeFile(shotsFolder() / (name + ".png"), encodePng(image), Flush::Later);
        return image;
    }

    StubServer server;
    int gameTaps = 0;

private:
    TemporaryFolder temporary_;
    World world_;
};

} // namespace grelo::platform
