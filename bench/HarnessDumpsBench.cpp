// The harness's files beside their yardsticks in the same run: each world
// dump of the s1 resort beside 20 ticks of that world with 200 real guests, and
// WritePng16 of an 800 x 600 frame beside 4 x zlib's crc32 over the bytes of
// the file it writes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "CompareWithReference.h"
#include "ResortGuests.h"
#include "content/WorldParams.h"
#include "guest/Guest.h"
#include "harness/world/ScriptsDump.h"
#include "harness/world/WorldParamsDump.h"
#include "image/WritePng16.h"
#include "object/Manager.h"
#include "object/script/WorldScriptHost.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace {

// The world is not reset between calls, so each call runs the twenty ticks after the last ones and
// times a slightly later state. Returning the clock's time gives the caller a result that depends
// on the updates.
float TwentyTicks(tdm::world::World& world) {
    for (int i = 0; i < 20; ++i) {
        world.Update();
    }
    return world.clock.game_time;
}

// The dump lambda captures nothing and reads the object behind WorldParams::Get(), while the tick
// lambda holds a reference to the world. Both headless and world therefore have to outlive the
// comparison.
void BM_WorldParamsDumpBesideTwentyTicks(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = ResortWithGuests(headless, 200);
    // The 1.0 is the target ratio of the dump's time to the reference's: if twenty ticks take 8
    // ms, the dump may take up to 8 ms.
    CompareWithReference(
        state,
        [] {
            std::string text;
            benchmark::DoNotOptimize(tdm::test::WriteWorldParamsJson(*tdm::content::WorldParams::Get(), text));
            return text;
        },
        [&world] { return TwentyTicks(world); }, 1.0, "the dump under 20 world ticks");
}
BENCHMARK(BM_WorldParamsDumpBesideTwentyTicks)->Unit(benchmark::kMicrosecond);

void BM_ScriptsDumpBesideTwentyTicks(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = ResortWithGuests(headless, 200);
    CompareWithReference(
        state,
        [] {
            // A new string for each call keeps the cost of growing the text inside the timing; a
            // reused one would already have its capacity.
            std::string text;
            benchmark::DoNotOptimize(tdm::test::BuildScriptsDumpText(text));
            return text;
        },
        [&world] { return TwentyTicks(world); }, 1.0, "the dump under 20 world ticks");
}
BENCHMARK(BM_ScriptsDumpBesideTwentyTicks)->Unit(benchmark::kMicrosecond);

void BM_WritePng16BesideFourCrc32(benchmark::State& state) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    // The cast comes before the multiplication, so the product is formed in size_t: 800 x 600 =
    // 480,000 pixels, or 960,000 bytes.
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 random(1);
    for (auto& p : frame) {
        p = static_cast<std::uint16_t>(random());
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tdm-bench-frame.png";
    std::vector<std::uint8_t> file;
    // This untimed encode supplies the bytes the reference checksums, and a refused frame ends the
    // benchmark before anything is timed.
    if (!tdm::image::EncodePng16(frame.data(), kWidth, kHeight, kWidth, file)) {
        state.SkipWithError("the frame was refused");
        return;
    }
    CompareWithReference(
        state, [&] { return tdm::image::WritePng16(path, frame.data(), kWidth, kHeight, kWidth); },
        [&file] {
            uLong crc = 0;
            for (int k = 0; k < 4; ++k) {
                // Each pass starts from the previous checksum, so the four form one chain: a file
                // of 1,000,000 bytes means 4,000,000 bytes read.
                crc = crc32(crc, file.data(), static_cast<uInt>(file.size()));
            }
            return crc;
        },
        1.0, "WritePng16 under 4 x crc32 of its file");
    // Runs after the last timed write; a file that is already gone is no error, as remove then
    // just returns false.
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng16BesideFourCrc32)->Unit(benchmark::kMicrosecond);

// The same frame encoded into memory only: the file's bytes without the
// write to the file system.
void BM_EncodePng16BesideFourCrc32(benchmark::State& state) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    // Seed 1 and the same size give the same pixels as in the WritePng16 benchmark, so the two
    // results can be compared.
    std::mt19937 random(1);
    for (auto& p : frame) {
        p = static_cast<std::uint16_t>(random());
    }
    std::vector<std::uint8_t> file;
    if (!tdm::image::EncodePng16(frame.data(), kWidth, kHeight, kWidth, file)) {
        state.SkipWithError("the frame was refused");
        return;
    }
    CompareWithReference(
        state,
        [&] {
            // The timed encode fills its own vector, leaving the reference's input in file
            // unchanged and counting the allocation in every call.
            std::vector<std::uint8_t> bytes;
            benchmark::DoNotOptimize(tdm::image::EncodePng16(frame.data(), kWidth, kHeight, kWidth, bytes));
            return bytes;
        },
        [&file] {
            uLong crc = 0;
            for (int k = 0; k < 4; ++k) {
                crc = crc32(crc, file.data(), static_cast<uInt>(file.size()));
            }
            return crc;
        },
        1.0, "the encode under 4 x crc32 of its file");
}
BENCHMARK(BM_EncodePng16BesideFourCrc32)->Unit(benchmark::kMicrosecond);

}  // namespace
