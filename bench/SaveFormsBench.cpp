// The flat and the stored form of a full save document (a 128 x 128 map,
// 500 buildings, 1,500 guests): packing it for the file and unpacking it for
// the readers, beside one nlohmann::json dump of the same flat document in
// the same run, the yardstick (target: pack and unpack within 1.5 times the
// dump; BM_PackThenUnpack prints its ratio beside the target).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "save/SaveForms.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Only the first `used` entries take a draw from `random`; the rest are plain zeros, so Column(5,
// random, true, 3) gives three drawn values followed by 0.0, 0.0 and moves the generator on by
// three.
ordered_json Column(std::size_t length, std::mt19937& random, bool floats, std::size_t used) {
    ordered_json values = ordered_json::array();
    for (std::size_t i = 0; i < length; ++i) {
        if (floats) {
            // Eighths from 0 to 499.875 are exact in binary, so their dumped text stays short.
            values.push_back(i < used ? static_cast<double>(random() % 4000) / 8.0 : 0.0);
        } else {
            // The + 1 keeps a used entry in 1 to 500, so a zero here marks an unused slot.
            values.push_back(i < used ? static_cast<std::uint32_t>(random() % 500 + 1) : 0u);
        }
    }
    return values;
}

// A column without a zero tail: each entry is drawn.
ordered_json Floats(std::size_t count, std::mt19937& random) {
    return Column(count, random, true, count);
}

// Each building takes 74 draws from the shared generator, in the order of the statements below.
// Adding, resizing or reordering a column therefore changes the values of every object made after
// it.
ordered_json Building(std::uint32_t id, std::mt19937& random) {
    ordered_json building = ordered_json::object();
    building["queue"] = {{"owner", id}, {"guests", {1, 2, 3}}};
    building["staff"] = Column(10, random, false, 3);
    building["staff_busy"] = Column(10, random, false, 2);
    building["vehicles"] = Column(6, random, false, 1);
    building["vehicle_in_use"] = Column(6, random, false, 1);
    for (const char* column : {"commodity_intensity_male", "commodity_intensity_female", "commodity_price",
                               "commodity_price_factor", "commodity_cost"}) {
        building[column] = Column(5, random, true, 3);
    }
    building["non_serve_staff"] = Column(10, random, false, 2);
    building["tables"] = Column(10, random, false, 4);
    building["loungers"] = Column(20, random, false, 6);
    building["profit_history"] = Column(64, random, true, 40);
    // nlohmann reads a braced list of pairs that each start with a string as an object, and other
    // lists, such as the position, as arrays. The empty "static" object has to be spelled out,
    // since bare braces would give null.
    return {{"id", id}, {"kind", "building"}, {"type", "beach_bar"}, {"pos", {1.5, 2.5, 0.0}}, {"dir", 1},
            {"static", json::object()}, {"building", building}};
}

// Takes 62 draws for each guest, with the same dependence on statement order as Building.
ordered_json Guest(std::uint32_t id, std::mt19937& random) {
    ordered_json guest = ordered_json::object();
    guest["person"] = Floats(13, random);
    guest["opinion"] = Floats(7, random);
    guest["tolerance"] = Floats(14, random);
    guest["desires"] = Floats(26, random);
    guest["inventory"] = Column(5, random, false, 2);
    guest["thoughts"] = {4, -1, -1};
    return {{"id", id}, {"kind", "guest"}, {"type", "tourist"}, {"pos", {10.25, 4.5, 0.0}},
            {"moving", {{"speed", 1.5}}}, {"guest", guest}};
}

ordered_json FlatDocument() {
    // The fixed seed gives the same document in every run, so timings from different runs compare
    // the same work.
    std::mt19937 random(84);
    constexpr std::size_t kCells = 128 * 128;
    ordered_json flags = ordered_json::array();
    ordered_json heights = ordered_json::array();
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kCells; ++i) {
        // A new word comes up for about one cell in six and is otherwise carried over, so the
        // flags form runs of equal values, about six cells long on average. Cells before the first
        // change hold 0.
        if (random() % 6 == 0) {
            word = static_cast<std::uint32_t>(random()) & 0x11FF7F1Fu;
        }
        flags.push_back(word);
        // Heights cycle 0, 1, 2, 3, 4, 0 and so on, so consecutive cells never match, in contrast
        // to the runs in the flags.
        heights.push_back(i % 5);
    }
    ordered_json document = {{"format", "tdm.save"}, {"version", 2}, {"header", {{"day", 3}}}};
    document["map"] = {{"cells", {128, 128}}, {"island_size", 128}, {"areas_open", {true, false}},
                       {"flags", flags}, {"heights", heights}};
    ordered_json objects = ordered_json::array();
    // Buildings and guests share one id sequence: buildings get 0 to 499, guests 500 to 1999,
    // which leaves `id` at 2000 for "next_id" below.
    std::uint32_t id = 0;
    for (int i = 0; i < 500; ++i) {
        objects.push_back(Building(id++, random));
    }
    for (int i = 0; i < 1500; ++i) {
        objects.push_back(Guest(id++, random));
    }
    document["objects"] = objects;
    document["managers"] = {{"objects", {{"next_id", id}, {"keyline", 0}}},
                            {"weather", {{"desire_modifiers", Floats(26, random)}}},
                            {"feedback", {{"suppressed", Column(100, random, false, 5)}}},
                            {"commodities", {{"complaints", Column(26, random, false, 26)}}}};
    document["view"] = {{"position", {64.0, 64.0}}, {"velocity", {0.0, 0.0}}};
    return document;
}

// Built once, on the first call, and shared by all the benchmarks. Packing works in place, so
// callers that pack must take a copy.
const ordered_json& Flat() {
    static const ordered_json flat = FlatDocument();
    return flat;
}

const json& Stored() {
    static const json stored = [] {
        ordered_json packed = Flat();
        tdm::save::PackMapCellState(packed);
        // The trip through text yields what a parser would hand a reader: a plain json value,
        // whose objects sort their keys, instead of the insertion-ordered type.
        return json::parse(packed.dump());
    }();
    return stored;
}

// Pack then unpack beside one compact dump of the same flat document, timed
// in the same iterations, with the ratio against the target of 1.5. Each
// iteration's copies are made before the clocks start and freed after they
// stop; the dump runs first, on the heap the copies left.
void BM_PackThenUnpack(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr double kTarget = 1.5;
    Clock::duration ours{};
    Clock::duration reference{};
    for (auto _ : state) {
        state.PauseTiming();
        {
            // These calls also build the shared documents on first use, which keeps that cost
            // ahead of `start`.
            ordered_json flat = Flat();
            json stored = Stored();
            const Clock::time_point start = Clock::now();
            std::string text = Flat().dump();
            const Clock::time_point middle = Clock::now();
            tdm::save::PackMapCellState(flat);
            tdm::save::UnpackMapCellState(stored);
            const Clock::time_point end = Clock::now();
            benchmark::DoNotOptimize(flat);
            benchmark::DoNotOptimize(stored);
            benchmark::DoNotOptimize(text);
            reference += middle - start;
            ours += end - middle;
        }
        // The block above has closed, so the copies are freed while the library's timer is still
        // paused.
        state.ResumeTiming();
    }
    const double calls = static_cast<double>(state.iterations());
    const double ours_ms = std::chrono::duration<double, std::milli>(ours).count() / calls;
    const double reference_ms = std::chrono::duration<double, std::milli>(reference).count() / calls;
    const double ratio = reference_ms > 0.0 ? ours_ms / reference_ms : 0.0;
    state.counters["ours_ms"] = ours_ms;
    state.counters["dump_ms"] = reference_ms;
    state.counters["ratio"] = ratio;
    state.counters["target_ratio"] = kTarget;
    // The limit itself counts as met: 30 ms against a 20 ms dump is a ratio of 1.5 and meets the
    // target.
    state.SetLabel(std::string(ratio <= kTarget ? "meets" : "MISSES") +
                   " target: pack then unpack within 1.5x of one dump");
}
// The loop body runs with the library's timer paused, which leaves it almost no measured time to
// choose an iteration count from, so the count is fixed. The results to read are the counters and
// the label.
BENCHMARK(BM_PackThenUnpack)->Unit(benchmark::kMillisecond)->Iterations(20);

// The yardstick alone: one compact dump of the same flat document.
void BM_DumpFlatDocument(benchmark::State& state) {
    for (auto _ : state) {
        // Freeing the string falls inside the timed pass here, while BM_PackThenUnpack leaves it
        // outside its clocks.
        std::string text = Flat().dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_DumpFlatDocument)->Unit(benchmark::kMillisecond);

// The two directions apart.
void BM_Pack(benchmark::State& state) {
    // Declared outside the loop so that the previous packed document is released by the
    // assignment, while timing is paused.
    ordered_json flat;
    for (auto _ : state) {
        state.PauseTiming();
        flat = Flat();
        state.ResumeTiming();
        tdm::save::PackMapCellState(flat);
    }
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

void BM_Unpack(benchmark::State& state) {
    json stored;
    for (auto _ : state) {
        state.PauseTiming();
        // Unpacking changes its argument, so each pass needs a fresh stored copy; a second pass
        // over the same value would not time the same work.
        stored = Stored();
        state.ResumeTiming();
        tdm::save::UnpackMapCellState(stored);
    }
}
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond);

}  // namespace
