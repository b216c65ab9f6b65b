// One rain frame at the largest screen: 64,000 drops at 3840 x 2160 (target
// under 1 ms per frame). The frame lives in huge pages, as the world buffer
// of the renderer does.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/GameRandom.h"
#include "weather/Weather.h"
#include "weather/fakes/FakeWeatherServices.h"

namespace {

using namespace tdm;

void BM_DrawRainThunderstorm4K(benchmark::State& state) {
    weather::fakes::WeatherWorld world;
    world.view.width = 3840;
    world.view.height = 2160;
    world.frame.Resize(3840, 2160);
    foundation::GameSrand(1);
    std::unique_ptr<weather::Weather> weather = weather::Weather::Construct(std::string(TDM_WEATHER_FIXTURE_DIR) + "/good");
    weather->state = weather::kThunderstorm;
    for (auto _ : state) {
        weather->DrawRain();
        benchmark::DoNotOptimize(world.frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * weather::RainDropCount(weather->state, 3840, 2160));
    weather::Weather::Destruct(std::move(weather));
}
BENCHMARK(BM_DrawRainThunderstorm4K)->Unit(benchmark::kMicrosecond);

}  // namespace
