#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <fmt/format.h>

#include "engine/io/zip_reader.h"
#include "localserver/core/database.h"
#include "localserver/local_server.h"

// The first start of a world that 135ef0ca ran a month ahead, with thousands of presents waiting in the boxes, whose
// times the start moves onto the world's clock, as it reads them.
namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// The fixture's world, opened at its moment in its zone, as the fixtures' test opens it.
constexpr const char* kFixture = "taipei-ahead-a-month-with-135ef0ca";
constexpr std::int64_t kOpened = 1'799'294'400;

/// A copy of the fixture's world with `presents` more waiting, each with a time of its own behind the walked moment.
void makeWorld(const fs::path& folder, std::int64_t presents) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    const ZipReader zip(fs::path(GRELO_OLDER_WORLDS) / (std::string(kFixture) + ".zip"));
    for (const auto& entry : zip.entries()) {
        if (entry.name != "world.sql") continue;
        Database db(folder / "world.sqlite", false);
        db.script(zip.read(entry).c_str());
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO gifts (user, kind, item, num, message, sent, sender, expiry, kept) "
            "SELECT 1001 + i % 6, 3, 1, 1, '', ?, 1005, ? + i * 60, 0 FROM n",
            {presents, kOpened, kOpened + 60});
    }
}

void BM_FirstStartMovingWaitingPresents(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / fmt::format("grelo-start-bench-{}", getpid());
    const fs::path programs = fs::canonical("/proc/self/exe").parent_path();
    for (auto _ : state) {
        state.PauseTiming();
        makeWorld(folder, state.range(0));
        state.ResumeTiming();
        const LocalServer server({.contentDir = programs.parent_path() / "content",
                                  .dataDir = folder,
                                  .time = kOpened,
                                  .releasedOn = kOpened,
                                  .timeZone = "Asia/Taipei",
                                  .seed = 1});
        benchmark::DoNotOptimize(server.port());
    }
    fs::remove_all(folder);
    state.counters["presents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FirstStartMovingWaitingPresents)
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
