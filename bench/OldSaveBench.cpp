// Parsing the largest fixture save (500 buildings, 1,500 guests, 3,000 other
// objects) beside one fread of the same file into a fresh vector, the floor
// any reader of the file pays. The target: the parse under 40 times the read.
// Converting it from memory into a save document (parse, object checks, the
// pack's identity and catalogue, assembly, packing) against the same read:
// under 200 times.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "CompareWithReference.h"
#include "save/oldsave/OldSaveConversion.h"
#include "save/oldsave/OldSaveFile.h"
#include "save/oldsave/OldSaveParse.h"

namespace {

// Times the reading, the parsing and the conversion of one fixture save. Two benchmarks give the
// read and the parse separate figures; the other two run both sides together, so that their ratio
// is taken under one load. The file is either opened again in each iteration, where the read
// itself is timed, or loaded once before the loop. A file that can't be opened, a failed parse or
// a failed first conversion ends the benchmark with an error in place of a figure.
const std::string kCrowd = std::string(TDM_OLD_SAVES_DIR) + "/saves/crowd.dat";

void BM_ReadCrowdWithFread(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(kCrowd.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("no crowd.dat");
            return;
        }
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        // The vector zero-fills its bytes before fread overwrites them, so allocation and fill
        // count as part of the read, as do the open and the close.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
        const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(read);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadCrowdWithFread)->Unit(benchmark::kMicrosecond);

void BM_ParseCrowd(benchmark::State& state) {
    // Loaded once outside the loop, so that no file access enters the parse's time.
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!tdm::convert::ReadFileBytes(kCrowd, tdm::convert::kOldSaveByteLimit, bytes, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A fresh save for each iteration: its construction and destruction are timed, and no
        // parse can reuse storage left by the one before.
        tdm::convert::OldSave save;
        if (!tdm::convert::ParseOldSave(bytes, save, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(save.objects.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseCrowd)->Unit(benchmark::kMicrosecond);

// Both in one run, each iteration a read then a parse, so the ratio against
// the target compares figures taken under the same load.
void BM_ParseBesideRead(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::string error;
    double read_seconds = 0;
    double parse_seconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::FILE* file = std::fopen(kCrowd.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("no crowd.dat");
            return;
        }
        std::fseek(file, 0, SEEK_END);
        // The size has to be taken between the two seeks: ftell gives the length only while the
        // position is at the end, and fread needs it back at the start.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(read);
        // This one reading ends the read and starts the parse, so no time falls between the two.
        // Both locals are destroyed after the last reading, which keeps their release out of both
        // sums.
        const Clock::time_point parsed_from = Clock::now();
        tdm::convert::OldSave save;
        if (!tdm::convert::ParseOldSave(bytes, save, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(save.objects.data());
        const Clock::time_point end = Clock::now();
        read_seconds += std::chrono::duration<double>(parsed_from - start).count();
        parse_seconds += std::chrono::duration<double>(end - parsed_from).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = 1000.0 * read_seconds / iterations;
    state.counters["parse_ms"] = 1000.0 * parse_seconds / iterations;
    // A ratio of totals equals the ratio of the averages. With 0.02 s of reads and 0.5 s of parses
    // over 100 iterations, the counters show 0.2 ms, 5 ms and 25.
    state.counters["parse_per_read"] = parse_seconds / read_seconds;
    state.SetLabel("target: parse_per_read under 40");
}
BENCHMARK(BM_ParseBesideRead)->Unit(benchmark::kMillisecond);

// One buffered read of the whole file into a fresh vector.
std::vector<std::uint8_t> ReadCrowd() {
    std::vector<std::uint8_t> bytes;
    std::FILE* file = std::fopen(kCrowd.c_str(), "rb");
    if (file == nullptr) {
        // An empty vector stands for a file that couldn't be opened; the caller tests for it.
        return bytes;
    }
    std::fseek(file, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(file)));
    std::fseek(file, 0, SEEK_SET);
    // Cut to the count fread returned, so a short read leaves no tail of zeros.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

void BM_ConvertBesideRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = ReadCrowd();
    std::string error;
    {
        // One untimed conversion comes first, because the timed one doesn't test its result. Its
        // own scope frees the trial document before the measurement starts.
        tdm::save::SaveOrigin origin;
        nlohmann::ordered_json document;
        if (bytes.empty() || !tdm::convert::ConvertOldSave(bytes, TDM_WORLD_PACK_DIR, origin, document, error)) {
            state.SkipWithError(bytes.empty() ? "no crowd.dat" : error.c_str());
            return;
        }
    }
    CompareWithReference(
        state,
        [&bytes, &error] {
            tdm::save::SaveOrigin origin;
            origin.source_file = "crowd.dat";
            nlohmann::ordered_json document;
            const bool converted = tdm::convert::ConvertOldSave(bytes, TDM_WORLD_PACK_DIR, origin, document, error);
            benchmark::DoNotOptimize(converted);
            return document;
        },
        [] { return ReadCrowd(); }, 200.0, "ConvertOldSave of crowd.dat under 200 times its buffered read");
}
BENCHMARK(BM_ConvertBesideRead)->Unit(benchmark::kMillisecond);

}  // namespace
