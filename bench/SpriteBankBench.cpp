// The sprite bank's costs per frame and on first use: decoding a character
// animation of 64 frames in 8 directions from its sheet page the first time
// each direction is drawn (the rate counts the sheet's index and alpha bytes,
// "MB" in 10^6 bytes per second), one sweep step over a bank of 500 sprites
// (aimed at under 2 us), and one palette-modifier build (aimed at under 1 us).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "content/sprites/SpriteDocument.h"
#include "context/GameContext.h"
#include "render/sprite/PaletteModifiers.h"
#include "render/sprite/SpriteAnim.h"
#include "render/sprite/SpriteBank.h"

namespace {

namespace fs = std::filesystem;
using namespace tdm::render;

// TDM_SPRITE_BENCH_PACK is <game>/packs/base.
const fs::path kGame = fs::path(TDM_SPRITE_BENCH_PACK).parent_path().parent_path();

void BM_FirstDecodeOf8DirectionAnimation(benchmark::State& state) {
    SpriteAnim::InitDirectory(kGame);
    tdm::content::SpriteDocument document;
    std::string error;
    if (!tdm::content::ReadSpriteDocument(SpriteAnim::Directory(), "crowd", false, document, error, false)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const tdm::content::SpriteDocumentAnimation walk = document.animations.at(0);
    SpriteAnim anim;
    SpriteAnim::Load(anim, tdm::content::SpriteDocumentAnimation(walk), false);
    for (auto _ : state) {
        SpriteAnim::ReleaseFrames(anim);
        for (std::int32_t d = 0; d < anim.directions; ++d) {
            benchmark::DoNotOptimize(SpriteAnim::GetFramePixels(anim, 0, d));
        }
    }
    const double bytes = double(walk.unique_frames) * walk.width * walk.height * 2;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["MB"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FirstDecodeOf8DirectionAnimation)->Unit(benchmark::kMillisecond);

void BM_SweepStepOver500Sprites(benchmark::State& state) {
    SpriteBank bank;
    for (int i = 0; i < 500; ++i) {
        auto sprite = std::make_unique<Sprite>();
        for (int a = 0; a < 4; ++a) {
            auto anim = std::make_unique<SpriteAnim>();
            anim->decoded = true;  // decoded, and in use: nothing to release
            anim->last_used = 1e9f;
            sprite->anims.push_back(std::move(anim));
        }
        bank.sprites.push_back(std::move(sprite));
    }
    bank.sprite_count = 500;
    std::int32_t cursor = 0;
    for (auto _ : state) {
        bank.UpdateSlice(100.0f, cursor);
        benchmark::DoNotOptimize(cursor);
    }
}
BENCHMARK(BM_SweepStepOver500Sprites);

void BM_PaletteModifierBuild(benchmark::State& state) {
    tdm::game::SetPixelFormat(false, nullptr, 0);
    PaletteModifierTable table;
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint16_t>(i * 2654435761u >> 8);
    }
    Sprite sprite;
    sprite.kind = 3;
    sprite.tone_group = 3;
    sprite.palettes.assign(1, std::vector<std::uint16_t>(64, 0x1234));
    SpriteInstance instance(sprite, "bench");
    float s = 1.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PaletteModifiers::BuildWithFlag(table, instance, s, 0.0f, 1));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PaletteModifierBuild);

}  // namespace
