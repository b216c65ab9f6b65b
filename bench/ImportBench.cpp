// The whole import of the large fixture installation (eight maps, hundreds of
// sprites) on one and on eight worker threads, into a pack held in memory;
// the counters give the seconds each stage took in the last iteration, and
// the CPU seconds of the whole process (every thread) per iteration: on a
// machine shared with other work the eight-job time depends on the cores it
// gets, while CPU seconds / 8 bound what eight free cores would take. The
// eight-job run prints its speedup over the one-job run of the same
// invocation beside the target (5x), and each run the load average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "convert/ImportPipeline.h"
#include "convert/PackSink.h"
#include "convert/source/DirectorySource.h"
#include "foundation/Sha256.h"

namespace {

// Files by pack path. Written on the calling thread only; the pack stage
// reads them from several threads, with no write in between.
class MemoryPack final : public tdm::convert::PackSink {
public:
    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string&) override {
        files_[std::string(path)].assign(bytes.begin(), bytes.end());
        return true;
    }
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override {
        const auto found = files_.find(std::string(path));
        if (found == files_.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    // Pieces of the stored bytes, as a file is read from a directory; no copy.
    bool ReadPieces(std::string_view path, const PieceConsumer& consume, std::string& error) override {
        const auto found = files_.find(std::string(path));
        if (found == files_.end()) {
            error = std::string(path) + ": cannot read";
            return false;
        }
        const std::span<const std::uint8_t> bytes(found->second);
        constexpr std::size_t kPiece = 65536;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
            if (!consume(bytes.subspan(at, std::min(kPiece, bytes.size() - at)))) {
                return false;
            }
        }
        return true;
    }
    bool RemoveFile(std::string_view path) override {
        files_.erase(std::string(path));
        return true;
    }
    bool ListFiles(std::vector<std::string>& paths, std::string&) override {
        paths.clear();
        for (const auto& [path, bytes] : files_) {
            paths.push_back(path);
        }
        return true;
    }

private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
};

void BM_ImportLargeInstallation(benchmark::State& state) {
    const auto source = tdm::convert::OpenDirectorySource(TDM_IMPORT_BENCH_INSTALLATION);
    tdm::json_schema::Registry registry;
    std::string error;
    std::vector<std::uint8_t> exe;
    if (!registry.AddEmbeddedSchemas(error) || !source->ReadFile("Lidoria.exe", 1u << 28, exe, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<tdm::convert::KnownExecutable> known = {{tdm::foundation::Sha256Hex(exe), 1}};

    using Clock = std::chrono::steady_clock;
    std::map<std::string, double> seconds;
    std::string current;
    Clock::time_point started;
    const auto close_stage = [&] {
        if (!current.empty()) {
            seconds[current] = std::chrono::duration<double>(Clock::now() - started).count();
        }
    };
    tdm::convert::ImportOptions options;
    options.jobs = static_cast<std::int32_t>(state.range(0));
    options.known_executables = known;
    options.on_stage = [&](std::string_view stage) {
        close_stage();
        current = std::string(stage);
        started = Clock::now();
    };
    const std::clock_t cpu_start = std::clock();
    const Clock::time_point wall_start = Clock::now();
    for (auto _ : state) {
        MemoryPack pack;
        current.clear();
        if (!tdm::convert::ImportPack(*source, pack, registry, options, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        close_stage();
    }
    for (const auto& [stage, time] : seconds) {
        state.counters["s_" + stage] = time;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC / iterations;
    const double wall = std::chrono::duration<double>(Clock::now() - wall_start).count() / iterations;
    // The machine's load while it ran: the speedup only means something on
    // an otherwise idle machine.
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1) {
        state.counters["load_1min"] = load[0];
    }
    static double one_job_wall = 0.0;
    if (options.jobs == 1) {
        one_job_wall = wall;
        return;
    }
    constexpr double kTargetSpeedup = 5.0;
    state.counters["target_speedup"] = kTargetSpeedup;
    if (one_job_wall > 0.0 && wall > 0.0) {
        const double speedup = one_job_wall / wall;
        state.counters["speedup"] = speedup;
        state.SetLabel(std::string(speedup >= kTargetSpeedup ? "meets" : "MISSES") +
                       " target: at least 5x the --jobs 1 speed on an idle 8-core machine");
    } else {
        state.SetLabel("target: at least 5x the --jobs 1 speed on an idle 8-core machine (run --jobs 1 first)");
    }
}
BENCHMARK(BM_ImportLargeInstallation)->Arg(1)->Arg(8)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);

}  // namespace
