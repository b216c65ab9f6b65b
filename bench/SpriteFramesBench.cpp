// Encoding a whole character animation into the engine's run-length frames:
// 8 directions of 64 frames, 64 x 64 pixels each, from one 4096 x 512 sheet
// page written by the fixture generator. The rate counts the sheet's pixel
// bytes (index and alpha) per second, page reading and decoding included;
// the counter "MB" shows it in megabytes (10^6 bytes) per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/sprites/SpriteDocument.h"
#include "content/sprites/SpriteFrames.h"

namespace {

namespace fs = std::filesystem;
using tdm::content::SpriteDocument;

const fs::path kSprites = fs::path(TDM_SPRITE_BENCH_PACK) / "sprites";

void BM_EncodeEveryFrameOf8DirectionAnimation(benchmark::State& state) {
    SpriteDocument document;
    std::string error;
    if (!tdm::content::ReadSpriteDocument(kSprites, "crowd", false, document, error, false)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const tdm::content::SpriteDocumentAnimation& walk = document.animations.at(0);
    tdm::content::EncodedFrames frames;
    frames.offsets.resize(walk.unique_frames);
    for (auto _ : state) {
        frames.bytes.clear();
        if (!tdm::content::EncodeAnimationFrames(kSprites, walk, 0, walk.unique_frames, 0, frames.bytes,
                                                 frames.offsets, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(frames.bytes.data());
    }
    const double pixel_bytes = 2.0 * walk.width * walk.height * walk.unique_frames;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixel_bytes));
    state.counters["MB"] =
        benchmark::Counter(pixel_bytes * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
    state.counters["frames"] = walk.unique_frames;
    state.counters["encoded_bytes"] = static_cast<double>(frames.bytes.size());
}
BENCHMARK(BM_EncodeEveryFrameOf8DirectionAnimation)->Unit(benchmark::kMillisecond);

}  // namespace
