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
#include "content/WorldParams.h"
#include "guest/Guest.h"
#include "harness/world/ScriptsDump.h"
#include "harness/world/WorldParamsDump.h"
#include "object/Manager.h"
#include "object/script/WorldScriptHost.h"
#include "render/image/WritePng16.h"
#include "world/World.h"
#include "world/WorldCreation.h"
#include "world/support/HeadlessWorld.h"

namespace {

// The s1 resort with 200 real guests of the fixture's two guest types running
// the fixture's guest script, made by the world's own creation message (their
// first message, state and sprite as in a game) and spread over a block of
// the beach.
tdm::world::World& ResortWithGuests(tdm::world::testing::HeadlessWorld& headless) {
    tdm::guest::InstallGuestClass();
    tdm::world::World& world = headless.Build("s1");
    // The guests' object script, loaded as a resort's world script loads it.
    world.script_host()->AddObjectScript("GuestLogic", "Data\\Script\\Object\\GuestLogic.lgc");
    const char* const keys[] = {"guest_00", "guest_01"};
    for (int i = 0; i < 200; ++i) {
        tdm::world::GuestCreation creation;
        tdm::world::CopyCreationText(creation.key, sizeof creation.key, keys[i % 2]);
        creation.x = 800.0f + 32.0f * static_cast<float>(i % 20);
        creation.y = 800.0f + 32.0f * static_cast<float>(i / 20);
        tdm::object::Message message;
        message.sender = -2;
        message.receiver = -2;
        message.data = tdm::object::kGuestClass;
        world.ReceiveMessage(message, &creation);
    }
    std::size_t guests = 0;
    for (tdm::object::Base* object : world.objects()->guests()) {
        guests += tdm::guest::AsGuest(object) != nullptr ? 1 : 0;
    }
    if (guests < 200) {
        std::fprintf(stderr, "the resort has %zu real guests, not 200\n", guests);
        std::abort();
    }
    world.SetGameSpeedLevel(2);
    // Three game seconds, so that every guest has had its first message
    // (sent within two) before the ticks are timed.
    for (int i = 0; i < 180; ++i) {
        world.Update();
    }
    return world;
}

float TwentyTicks(tdm::world::World& world) {
    for (int i = 0; i < 20; ++i) {
        world.Update();
    }
    return world.clock.game_time;
}

void BM_WorldParamsDumpBesideTwentyTicks(benchmark::State& state) {
    tdm::world::testing::HeadlessWorld headless;
    tdm::world::World& world = ResortWithGuests(headless);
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
    tdm::world::World& world = ResortWithGuests(headless);
    CompareWithReference(
        state,
        [] {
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
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 random(1);
    for (auto& p : frame) {
        p = static_cast<std::uint16_t>(random());
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tdm-bench-frame.png";
    std::vector<std::uint8_t> file;
    if (!tdm::image::EncodePng16(frame.data(), kWidth, kHeight, kWidth, file)) {
        state.SkipWithError("the frame was refused");
        return;
    }
    CompareWithReference(
        state, [&] { return tdm::image::WritePng16(path, frame.data(), kWidth, kHeight, kWidth); },
        [&file] {
            uLong crc = 0;
            for (int k = 0; k < 4; ++k) {
                crc = crc32(crc, file.data(), static_cast<uInt>(file.size()));
            }
            return crc;
        },
        1.0, "WritePng16 under 4 x crc32 of its file");
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng16BesideFourCrc32)->Unit(benchmark::kMicrosecond);

// The same frame encoded into memory only: the file's bytes without the
// write to the file system.
void BM_EncodePng16BesideFourCrc32(benchmark::State& state) {
    constexpr int kWidth = 800;
    constexpr int kHeight = 600;
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kWidth) * kHeight);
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
