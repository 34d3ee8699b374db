// The whole game as the prepared player with the largest, fullest farm. The budgets are in docs/performance.md.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/frame_builder.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_walk.h"
#include "engine/io/image.h"
#include "game/farm/controller/main_farm_base.h"

namespace grelo {
namespace {

constexpr int width = 1136, height = 640;
constexpr const char* toTheTitle = "wait scene Start\n reach Title tapping logoMask\n wait idle";
constexpr const char* toTheFarm = "include common/farm.steps";

using Milliseconds = std::chrono::duration<double, std::milli>;

template <class Work>
double millisecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

double residentMegabytes() {
    malloc_trim(0);
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

class VeteranGame {
public:
    VeteranGame() {
        play("player veteran");
        play(toTheFarm);
        renderer().screenshot(); // opens the OpenGL context
        glGenRenderbuffers(1, &pixels_);
        glBindRenderbuffer(GL_RENDERBUFFER, pixels_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &surface_);
        glBindFramebuffer(GL_FRAMEBUFFER, surface_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pixels_);
    }

    void play(const std::string& lines) {
        std::istringstream script(lines);
        drive::ScriptPlayer(session, {}).play(script, "benchmark", GRELO_JOURNEYS);
    }

    void draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, surface_);
        renderer().draw(width, height, {0, 0, width, height});
        glFinish();
    }

    /// Step, sort and batch: everything but the rasterising.
    void ownFrame() {
        world().runFrame([this] { builder_.build(activeCameras(), width, height, {0, 0, width, height}); });
    }

    double longestOwnFrameOf(const std::string& lines) {
        double longest = 0;
        session.runFrame = [&] { longest = std::max(longest, millisecondsOf([this] { ownFrame(); })); };
        play(lines);
        session.runFrame = nullptr;
        return longest;
    }

    drive::Session session{{.start = startGame}};

private:
    FrameBuilder builder_;
    GLuint pixels_ = 0, surface_ = 0;
};

void gameOwnFrame(benchmark::State& state) {
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) game.ownFrame();
}
BENCHMARK(gameOwnFrame)->Iterations(900)->Unit(benchmark::kMillisecond);

void gameWholeFrame(benchmark::State& state) {
    VeteranGame game;
    game.draw();
    for ([[maybe_unused]] auto run : state) world().runFrame([&] { game.draw(); });
    state.counters["drawCalls"] = static_cast<double>(renderer().stats().drawCalls);
    state.counters["residentMB"] = residentMegabytes();
}
BENCHMARK(gameWholeFrame)->Iterations(700)->UseRealTime()->Unit(benchmark::kMillisecond);

/// The longest frame while the heaviest pop-ups of the farm open for the second time.
void gamePopups(benchmark::State& state) {
    const std::pair<const char*, const char*> tours[] = {
        {"settings", "include common/settings.steps\n tap ShortMenuSetting/endBtn\n tap MENU/closeBtn"},
        {"visitList", "tap friendList\n wait idle\n tap ActionMenuFriendList/endBtn\n wait idle"},
        {"warehouse", "tap houseCollider_396\n tap warehouseBtn\n tap AddWarehouseWnd/endBtn"},
    };
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) {
        for (const auto& [name, lines] : tours) {
            game.longestOwnFrameOf(lines);
            state.counters[std::string(name) + "Ms"] = game.longestOwnFrameOf(lines);
        }
    }
}
BENCHMARK(gamePopups)->Iterations(1)->Unit(benchmark::kMillisecond);

void gameStartToFarm(benchmark::State& state) {
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) {
        game.play(std::string("restart\n") + toTheTitle);
        state.counters["longestFrameMs"] = game.longestOwnFrameOf(toTheFarm);
    }
}
BENCHMARK(gameStartToFarm)->Iterations(1)->Unit(benchmark::kMillisecond);

void gameFirstFrame(benchmark::State& state) {
    for ([[maybe_unused]] auto run : state) {
        drive::Session session({.start = startGame});
        session.step(2);
        renderer().screenshot();
    }
}
BENCHMARK(gameFirstFrame)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void gameReloads(benchmark::State& state) {
    VeteranGame game;
    const auto reload = [&game] {
        MainFarmBase::current()->reload();
        game.play("wait idle\n forget sent");
        game.draw();
    };
    for (int i = 0; i < 10; ++i) reload();
    const double before = residentMegabytes();
    for ([[maybe_unused]] auto run : state) reload();
    state.counters["growthMB"] = residentMegabytes() - before;
}
BENCHMARK(gameReloads)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo
