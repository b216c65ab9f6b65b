// Reading an island's two 4096 x 4096 layers into the image cache beside
// stb_image decoding the same two PNG files; ours should be no slower.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "render/IslandImages.h"

namespace {

const std::filesystem::path kFixture = TDM_ISLAND_MAP_DIR;

// Two islands in turn, as a player moving between maps reads them: each read
// replaces the island before.
void LoadIslandImages(benchmark::State& state) {
    tdm::render::InitIslandImageDir(kFixture);
    bool isle = false;
    for (auto _ : state) {
        isle = !isle;
        if (!tdm::render::LoadIslandImages(isle ? "data/Scenario/Isle/Isle.biz" : "data/Scenario/Other/Other.biz")) {
            state.SkipWithError(tdm::render::IslandImagesLastError().c_str());
            break;
        }
    }
    state.SetLabel("target: no slower than StbLoad");
    tdm::render::ReleaseIslandImages();
}

void StbLoad(benchmark::State& state) {
    const std::filesystem::path maps = kFixture / "packs" / "base" / "maps";
    bool isle = false;
    for (auto _ : state) {
        isle = !isle;
        const std::string colour = (maps / (isle ? "isle" : "other") / "color.png").string();
        const std::string depth = (maps / (isle ? "isle" : "other") / "depth.png").string();
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* rgb = stbi_load(colour.c_str(), &w, &h, &n, 3);
        stbi_us* gray = stbi_load_16(depth.c_str(), &w, &h, &n, 1);
        if (rgb == nullptr || gray == nullptr) {
            state.SkipWithError("stb_image could not read the layers");
        }
        benchmark::DoNotOptimize(rgb);
        benchmark::DoNotOptimize(gray);
        stbi_image_free(rgb);
        stbi_image_free(gray);
    }
}

}  // namespace

BENCHMARK(LoadIslandImages)->Unit(benchmark::kMillisecond);
BENCHMARK(StbLoad)->Unit(benchmark::kMillisecond);
