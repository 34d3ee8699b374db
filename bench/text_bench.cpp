#include <benchmark/benchmark.h>

#include "engine/text/line_breaks.h"
#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

// Descriptions and messages as long as the game's, of every kind of phrase.
constexpr std::string_view texts[] = {
    "白白胖胖的好彩頭。一分鐘就能收成，最適合新手。",
    "閃閃發光的稻穗，連腳下的泥土都變得不一樣。",
    "一層包著一層，清晨採收的最清甜。",
    "安裝在噴泉預定地，投入金幣許願就會產生許願幣。",
    "據說是流星落在田裡長出來的珍奇果實。",
    "輸入錯誤太多次，暫時無法兌換，請稍後再試。",
    "作物、裝飾、家具、服飾的倉庫空間各增加10格",
    "間隔時間還沒到，\n但只要花費200點體力，\n現在就能送出禮物。\n要送嗎？",
};

/// Where each text may break; a label asks it once for every size that it tries.
void findLineBreakPlaces(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string_view text : texts) benchmark::DoNotOptimize(lineBreakPlaces(text));
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(texts));
}
BENCHMARK(findLineBreakPlaces)->Unit(benchmark::kMicrosecond);

/// Each text broken in a box of nine characters, as a purchase or a sale shows a description.
void breakIntoLines(benchmark::State& state) {
    const TextStyle style{.fontSize = 40};
    for (auto _ : state) {
        for (const std::string_view text : texts) benchmark::DoNotOptimize(breakLines(text, style, 9 * style.em()));
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(texts));
}
BENCHMARK(breakIntoLines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace grelo
