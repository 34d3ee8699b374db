// The whole game as the prepared player with the largest, fullest farm. The budgets are in docs/performance.md.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <fmt/format.h>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(name) static_cast<void>(name)
#endif

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/frame_builder.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/scene_walk.h"
#include "engine/io/image.h"
#include "engine/scene/worker.h"
#include "game/farm/controller/main_farm_base.h"
#include "localserver/test_control.h"

namespace grelo {
namespace {

constexpr int width = 1136, height = 640;
constexpr const char* toTheTitle = "wait scene Start\n reach Title tapping logoMask\n wait idle";
constexpr const char* toTheFarm = "include common/farm.steps";
const bool logsFrames = std::getenv("GRELO_FRAMES") != nullptr;
/// Only the first visits' arrivals, for a profile of them.
const bool firstVisitsOnly = std::getenv("GRELO_FIRST_VISITS") != nullptr;

using Milliseconds = std::chrono::duration<double, std::milli>;

template <class Work>
double millisecondsOf(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return Milliseconds(std::chrono::steady_clock::now() - start).count();
}

/// Of this thread only, so that other work on the machine does not count. Run with LP_NUM_THREADS=0 to have the
/// rasteriser work on this thread too.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double residentMegabytes() {
    malloc_trim(0);
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return static_cast<double>(resident * sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

class VeteranGame {
public:
    explicit VeteranGame(const std::string& preset = "veteran", const std::string& before = "") {
        play("player " + preset);
        play(before);
        play(toTheFarm);
        // As the game's window does, so that the driver makes its second context beside the first capture, not beside
        // the first live frames.
        renderer().expectLiveFrames();
        renderer().screenshot();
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

    /// Once the scene change's picture has faded out, as a player sees the farm: an undrawn walk never drew it, so
    /// counted while it fades, memory would hold it or not by whether its last frames had room to upload it.
    void settle() {
        play("wait no node transitionImage");
        drawSettled();
    }

    /// Live frames until every picture drawn is there, so that what is measured next holds no pixels on their way.
    void drawSettled() {
        draw();
        for (int frame = 0; renderer().picturesOnTheWay() > 0 && frame < 600; ++frame) {
            worker().wait();
            world().runFrame([this] { draw(); });
        }
    }

    /// Step, sort and batch: everything but the rasterising.
    void ownFrame() {
        world().runFrame([this] { builder_.build(activeCameras(), width, height, {0, 0, width, height}); });
    }

    double longestOwnFrameOf(const std::string& lines) {
        double longest = 0;
        longestThreadMs = 0;
        session.runFrame = [&] {
            const double started = threadMilliseconds();
            longest = std::max(longest, millisecondsOf([this] { ownFrame(); }));
            longestThreadMs = std::max(longestThreadMs, threadMilliseconds() - started);
        };
        play(lines);
        session.runFrame = nullptr;
        return longest;
    }

    /// The same, rasterising included: what the player waits for. Both keep in `longestThreadMs` the most processor
    /// time that one of their frames took on this thread. With GRELO_FRAMES set, each frame is logged under `name`;
    /// under callgrind (`--instr-atstart=no`), only these frames are counted, one dump a frame.
    double longestWholeFrameOf(const std::string& lines, const std::string& name = "") {
        double longest = 0;
        longestThreadMs = 0;
        int frame = 0;
        session.runFrame = [&] {
            const double started = threadMilliseconds();
            CALLGRIND_START_INSTRUMENTATION;
            const double ms = millisecondsOf([this] { world().runFrame([this] { draw(); }); });
            CALLGRIND_STOP_INSTRUMENTATION;
            const double threadMs = threadMilliseconds() - started;
            const std::string frameName = fmt::format("{}, frame {}", name, frame++);
            CALLGRIND_DUMP_STATS_AT(frameName.c_str());
            if (logsFrames)
                fmt::print(stderr, "  {}: {:.1f} ms, {:.1f} ms of the main thread\n", frameName, ms, threadMs);
            longest = std::max(longest, ms);
            longestThreadMs = std::max(longestThreadMs, threadMs);
        };
        play(lines);
        session.runFrame = nullptr;
        framesCounted = frame;
        return longest;
    }

    double longestThreadMs = 0;
    /// By the last `longestWholeFrameOf`.
    int framesCounted = 0;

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

/// Part of a walk. Steps without a name are only walked; those with `once` only on the first, cold walk.
struct Leg {
    const char* name;
    const char* lines;
    bool once = false;
};

/// Walks the legs once to warm the pictures, then again, timing the longest frame of each named leg.
void walkTwice(VeteranGame& game, benchmark::State& state, std::initializer_list<Leg> legs) {
    for (const Leg& leg : legs) game.play(leg.lines);
    for (const Leg& leg : legs) {
        if (leg.once) continue;
        if (leg.name == nullptr) {
            game.play(leg.lines);
        } else {
            state.counters[leg.name] = game.longestOwnFrameOf(leg.lines);
            // "threadOpenMs" and "threadOpenCpuMs": the second is of the main thread, which a loaded machine hardly
            // changes.
            const std::string name = leg.name;
            state.counters[name.substr(0, name.size() - 2) + "CpuMs"] = game.longestThreadMs;
        }
    }
}

constexpr const char* backToTheFarm = "scene MainFarm\n wait scene MainFarm\n wait idle";

/// The catalogue has fewer kinds of clothes than a warehouse of this many, so the server's list repeats them.
constexpr std::size_t heldClothes = 5000;

void repeatClothes(const std::string&, std::string& reply) {
    nlohmann::json json = nlohmann::json::parse(reply);
    nlohmann::json& rows = json["avatar_item"];
    if (!rows.is_array() || rows.empty()) return;
    for (std::size_t i = 0; rows.size() < heldClothes; ++i) rows.push_back(rows[i]);
    reply = json.dump();
}

void walkTheWarehouse(VeteranGame& game, benchmark::State& state, const std::string& prefix) {
    const auto name = [&](const char* what) { return prefix.empty() ? std::string(what) : prefix + what; };
    const std::string open = name("warehouseOpenMs"), page = name("warehousePageMs"), sort = name("warehouseSortMs");
    walkTwice(game, state,
              {
                  {nullptr, "tap menuBtn\n tap MENU/roomBtn\n wait scene myHome\n wait idle"},
                  {open.c_str(), "tap warehouseBtn\n wait idle\n tap tab2\n wait idle"},
                  {page.c_str(), "tap pager/nextBtn\n wait idle\n tap pager/nextBtn\n wait idle"},
                  {sort.c_str(), "tap sortBtn\n wait idle"},
                  {nullptr, backToTheFarm},
              });
}

/// The longest frame of opening and moving through the longest lists of the prepared veteran.
void gameLongLists(benchmark::State& state) {
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) {
        walkTheWarehouse(game, state, "");
        game.session.server().inject(
            "user.get_item",
            {.kind = server::Mishap::Kind::Patch, .times = server::Mishap::always, .edit = repeatClothes});
        walkTheWarehouse(game, state, "held5000");
        game.session.server().heal();
        walkTwice(game, state,
                  {
                      {"friendListOpenMs", "tap menuBtn\n tap MENU/marriageBtn\n wait scene Friend\n wait idle"},
                      {"friendListScrollMs",
                       "drag FriendList/List by 0 -400 10\n wait idle\n tap FriendList/rightBtn\n wait idle\n"
                       " drag FriendList/List by 0 -400 10\n wait idle"},
                      {nullptr, backToTheFarm},
                  });
        walkTwice(game, state,
                  {
                      {nullptr,
                       "tap menuBtn\n tap MENU/bbsBtn\n wait scene BBS\n wait idle\n tap BBSMain/listBase1\n"
                       " wait tappable BBSMainListPop/replyListBtn"},
                      {"threadOpenMs", "tap BBSMainListPop/replyListBtn\n wait idle"},
                      {"threadScrollMs",
                       "drag BBSReply/List3D by 0 700 10\n wait idle\n"
                       " drag BBSReply/List3D by 0 700 10\n wait idle"},
                      {nullptr, backToTheFarm},
                  });
        walkTwice(game, state,
                  {
                      {nullptr,
                       "tap menuBtn\n tap MENU/livingChatBtn\n wait scene Living\n"
                       " wait tappable LivingChatFirstPop/endBtn\n tap LivingChatFirstPop/endBtn\n wait idle\n"
                       " scene MainFarm\n wait scene MainFarm\n wait idle",
                       true},
                      {"chatOpenMs", "tap menuBtn\n tap MENU/livingChatBtn\n wait scene Living\n wait idle"},
                      {"chatScrollMs",
                       "drag 570 150 by 0 420 10\n wait idle\n drag 570 150 by 0 420 10\n wait idle\n"
                       " drag 570 150 by 0 420 10\n wait idle"},
                      {nullptr, backToTheFarm},
                  });
    }
}
BENCHMARK(gameLongLists)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The shows, rasterising included: every frame of them must keep the full rate. The walk to a show is drawn too, so
/// that a show's figure is not a scene's first drawing, which uploads that scene's pages; those are counted apart.
void gameShows(benchmark::State& state) {
    for ([[maybe_unused]] auto run : state) {
        {
            VeteranGame veteran;
            const char* toTheGacha = "tap menuBtn\n tap MENU/gachaBtn\n wait scene Gacha\n wait idle";
            const char* draw =
                "tap gachaBtn0\n wait tappable GachaConfirm/yesBtn_0\n wait idle\n"
                " tap GachaConfirm/yesBtn_0\n wait node GachaResult/receiveBtn\n wait idle";
            const char* keep = "tap GachaResult/receiveBtn\n wait scene myHome\n wait idle";
            state.counters["gachaSceneMs"] = veteran.longestWholeFrameOf(toTheGacha);
            state.counters["gachaSceneThreadMs"] = veteran.longestThreadMs;
            state.counters["gachaFirstShowMs"] = veteran.longestWholeFrameOf(draw);
            veteran.longestWholeFrameOf(keep);
            veteran.longestWholeFrameOf(toTheGacha);
            state.counters["gachaShowMs"] = veteran.longestWholeFrameOf(draw);
        }

        // A veteran is married already; a farmer is proposed to, and the wedding follows the answer.
        VeteranGame farmer("farmer", "server set proposal_from 42");
        farmer.longestWholeFrameOf(
            "tap FarmRightGUI/friendList\n tap ActionMenuFriendList/face42\n wait idle\n"
            " wait no node transitionImage\n tap FarmUpGUI/profile\n wait scene myHome\n wait idle\n"
            " tap propApplyRequestBtn\n wait tappable ProposeRequest/yesBtn\n wait idle");
        state.counters["weddingArrivalMs"] =
            farmer.longestWholeFrameOf("tap ProposeRequest/yesBtn\n wait scene Friend\n wait node ProposeShow/skipBtn");
        state.counters["weddingShowMs"] = farmer.longestWholeFrameOf("wait tappable ProposeResult/farmBtn");
    }
}
BENCHMARK(gameShows)->Iterations(1)->Unit(benchmark::kMillisecond);

/// Every scene that a player reaches, other than those of starting up and of the developers.
constexpr const char* everyScene[] = {"myHome", "Interior", "Friend", "Living", "BBS",         "Notice",  "Help",
                                      "Quest",  "Ranking",  "Shop",   "Gacha",  "Sweepstakes", "MainFarm"};

std::string visitLines(const char* scene) {
    return std::string("scene ") + scene + "\n wait scene " + scene + "\n wait idle";
}

void visitEveryScene(VeteranGame& game) {
    for (const char* scene : everyScene) game.play(visitLines(scene));
}

/// The embedded server keeps its database in the process, so its rows are counted apart from the game's growth.
const bool countsDatabase = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 1) == SQLITE_OK;

double databaseMegabytes() {
    return countsDatabase ? static_cast<double>(sqlite3_memory_used()) / (1024 * 1024) : 0;
}

/// The longest whole frame of any scene's arrival, the first visit and a later one, and the scene that took it; also
/// the most processor time of the main thread that such a frame took, which a loaded machine hardly changes.
void timeArrivals(VeteranGame& game, benchmark::State& state) {
    std::pair<double, std::string> longest, longestThread;
    for (int visit = 0; visit < (firstVisitsOnly ? 1 : 2); ++visit) {
        for (const char* scene : everyScene) {
            const std::string name = std::string(scene) + (visit ? "" : ", first visit");
            const double ms = game.longestWholeFrameOf(visitLines(scene), name);
            fmt::print(stderr, "arrival {}: {:.1f} ms, {:.1f} ms of the main thread\n", name, ms, game.longestThreadMs);
            longest = std::max(longest, std::pair(ms, name));
            longestThread = std::max(longestThread, std::pair(game.longestThreadMs, name));
        }
    }
    state.counters["longestArrivalMs"] = longest.first;
    state.counters["longestArrivalThreadMs"] = longestThread.first;
    state.SetLabel(fmt::format("longest arrival: {}; of the main thread: {}", longest.second, longestThread.second));
}

void gameEveryScene(benchmark::State& state) {
    // Drawing every frame would keep every scene's pages, so the arrivals have a game of their own.
    {
        VeteranGame game;
        timeArrivals(game, state);
    }
    if (firstVisitsOnly) {
        for ([[maybe_unused]] auto run : state) {
        }
        return;
    }
    VeteranGame game;
    visitEveryScene(game);
    game.settle();
    state.counters["residentMB"] = residentMegabytes();
    const double before = residentMegabytes(), databaseBefore = databaseMegabytes();
    double halfway = before, databaseHalfway = databaseBefore;
    for (int trip = 1; [[maybe_unused]] auto run : state) {
        visitEveryScene(game);
        game.play("forget sent");
        // Whether it levels off: a cache that fills grows in the first half only.
        if (trip++ == static_cast<int>(state.max_iterations / 2)) {
            halfway = residentMegabytes();
            databaseHalfway = databaseMegabytes();
        }
    }
    game.settle();
    state.counters["growthMB"] = residentMegabytes() - before;
    state.counters["secondHalfGrowthMB"] = residentMegabytes() - halfway;
    state.counters["databaseGrowthMB"] = databaseMegabytes() - databaseBefore;
    state.counters["databaseSecondHalfGrowthMB"] = databaseMegabytes() - databaseHalfway;
}
// GRELO_TRIPS sets fewer round trips for a quick look; the figure is for 1,000.
BENCHMARK(gameEveryScene)
    ->Iterations(std::getenv("GRELO_TRIPS") ? std::atoi(std::getenv("GRELO_TRIPS")) : 1000)
    ->Unit(benchmark::kMillisecond);

void gameStartToFarm(benchmark::State& state) {
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) {
        game.play(std::string("restart\n") + toTheTitle);
        state.counters["longestFrameMs"] = game.longestOwnFrameOf(toTheFarm);
    }
}
BENCHMARK(gameStartToFarm)->Iterations(1)->Unit(benchmark::kMillisecond);

/// The same walk drawn as the player sees it, every frame rasterised: how many frames and how long it takes, since a
/// reply read on the worker is heard a frame later.
void gameStartToFarmDrawn(benchmark::State& state) {
    VeteranGame game;
    for ([[maybe_unused]] auto run : state) {
        game.play(std::string("restart\n") + toTheTitle);
        double longest = 0;
        const double ms = millisecondsOf([&] { longest = game.longestWholeFrameOf(toTheFarm); });
        state.counters["toTheFarmMs"] = ms;
        state.counters["toTheFarmFrames"] = game.framesCounted;
        state.counters["longestFrameMs"] = longest;
    }
}
BENCHMARK(gameStartToFarmDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);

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
