#include <benchmark/benchmark.h>

#include "drive/session.h"
#include "engine/gfx/frame_builder.h"
#include "engine/gfx/scene_walk.h"
#include "game/core/define_farm.h"
#include "game/core/main_camera.h"
#include "support/farm_stage.h"

#include <fmt/format.h>

namespace grelo {
namespace {

constexpr int width = 1136, height = 640;
constexpr int highestLevel = 29;

/// A reply with every cell in use. Four plots in five bear a crop of their own, half of them ripe; the rest are
/// decorated.
std::string fullFarmReply(const FarmLayout& layout, int season) {
    constexpr int cellsInPlot = 9, crops = 26, smallDecorations = 14;
    std::string land, sown, placed;
    const auto append = [](std::string& rows, const std::string& row) { rows += (rows.empty() ? "" : ",") + row; };
    for (const AppField& field : layout.land()) {
        const int plot = field.id / cellsInPlot + season;
        const bool ploughed = plot % 5 != 4;
        append(land, fmt::format(R"({{"field_id":{},"status":{:d}}})", field.id, ploughed));
        if (ploughed) {
            append(sown,
                   fmt::format(
                       R"({{"field_id":{},"crop_id":{},"growth":{},"growth_max":1000,"water":2000,"worm_breed":[]}})",
                       field.id, plot % crops + 1, field.id % 2 ? 1000 : 700));
        } else {
            append(placed,
                   fmt::format(R"({{"field_id":{},"object_id":{}}})", field.id, field.id % smallDecorations + 1));
        }
    }
    return fmt::format(R"({{"farm":{{"land":[{}],"crop":[{}],"object":[{}]}}}})", land, sown, placed);
}

void show(FarmStage& farm, const std::string& reply) {
    farm.user.setFarmData(Json::parse(reply));
    farm.cells->setData();
}

/// Step, sort and batch at the widest zoom, without the driver. The budget is 1 ms and 50 draw calls.
void farmSteadyFrame(benchmark::State& state) {
    const drive::Session session({});
    FarmStage farm(FarmType::Single, highestLevel, state.range() != 0);
    show(farm, fullFarmReply(farm.cells->layout(), 0));
    farm.cells->isActiveUpdateFlag = true;
    MainCamera::GetMainCamera().halfHeight = height / 2 * AppDefine::FARM_MY_ZOOM_MAX_MUL_22;

    FrameBuilder builder;
    std::size_t drawCalls = 0;
    const auto draw = [&] {
        drawCalls = builder.build(activeCameras(), width, height, {0, 0, width, height}).batches().size();
    };
    for ([[maybe_unused]] auto run : state) world().runFrame(draw);
    state.counters["drawCalls"] = static_cast<double>(drawCalls);
}
BENCHMARK(farmSteadyFrame)->ArgName("animated")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

/// From the text of a reply in which every cell has changed to the end of the next frame. The budget is 33 ms.
void farmRebuild(benchmark::State& state) {
    const drive::Session session({});
    FarmStage farm(FarmType::Single, highestLevel);
    std::array replies{fullFarmReply(farm.cells->layout(), 0), fullFarmReply(farm.cells->layout(), 1)};
    for (const std::string& reply : replies) show(farm, reply);
    for ([[maybe_unused]] auto run : state) {
        show(farm, replies[0]);
        world().runFrame();
        std::swap(replies[0], replies[1]);
    }
}
BENCHMARK(farmRebuild)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo
