// The real program in the chaos run smoke.chaos (s6 of the game tests'
// imported fixture pack, the chaos bot, 3,000 ticks, a sample every 250
// ticks and the rejected-command watch), as the chaos case runs it: the
// loop's ticks per second and the share of it spent on world hashes, both
// from the run's own end line ("hashes=... hash-ms=... ms=...
// ticks-per-s=..."), the median of three runs. Targets: 10,000 ticks a
// second; the world hashes under half of the loop. The end hash is printed
// too, so that a faster run shows it kept the same world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct EndLine {
    std::string hash;
    double hashes = 0;
    double hash_ms = 0;
    double loop_ms = 0;
    double ticks_per_s = 0;
};

// The number after "<key>=" in the line, 0 when it is not there.
double NumberAfter(const std::string& line, const char* key) {
    const std::size_t at = line.find(std::string(" ") + key + "=");
    return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + std::string(key).size() + 2);
}

// One run of smoke.chaos; false when it did not end with its end line and PASS.
bool RunOnce(EndLine& end) {
    const std::string game = TDM_CHAOS_BENCH_GAME;
    const std::string program = TDM_CHAOS_BENCH_PROGRAM;
    const std::string command = "cd '" + game + "' && SDL_AUDIO_DRIVER=dummy TMPDIR='" + game + "/tmp' '" + program +
                                "' --game-dir '" + game + "' --headless '" + game + "/smoke.chaos' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char buffer[4096];
    bool passed = false;
    bool ended = false;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        const std::string line = buffer;
        if (line.starts_with("tdm-sim: end ")) {
            ended = true;
            const std::size_t hash = line.find(" hash=");
            end.hash = hash == std::string::npos ? "" : line.substr(hash + 6, 16);
            end.hashes = NumberAfter(line, "hashes");
            end.hash_ms = NumberAfter(line, "hash-ms");
            end.loop_ms = NumberAfter(line, "ms");
            end.ticks_per_s = NumberAfter(line, "ticks-per-s");
        }
        passed = passed || line.starts_with("tdm-sim: PASS");
    }
    return ::pclose(pipe) == 0 && ended && passed;
}

void BM_SmokeChaosRun(benchmark::State& state) {
    std::vector<EndLine> runs;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            EndLine end;
            if (!RunOnce(end)) {
                state.SkipWithError("smoke.chaos did not pass");
                return;
            }
            runs.push_back(end);
        }
    }
    std::sort(runs.begin(), runs.end(),
              [](const EndLine& a, const EndLine& b) { return a.ticks_per_s < b.ticks_per_s; });
    const EndLine& median = runs[runs.size() / 2];
    const double share = median.loop_ms > 0 ? median.hash_ms / median.loop_ms : 0.0;
    state.counters["ticks_per_s"] = median.ticks_per_s;
    state.counters["hashes"] = median.hashes;
    state.counters["hash_ms"] = median.hash_ms;
    state.counters["ms_per_hash"] = median.hashes > 0 ? median.hash_ms / median.hashes : 0.0;
    state.counters["loop_ms"] = median.loop_ms;
    state.counters["hash_share"] = share;
    state.SetLabel(std::string(median.ticks_per_s >= 10000 ? "meets" : "MISSES") +
                   " target: 10,000 ticks a second; " + (share < 0.5 ? "meets" : "MISSES") +
                   " target: hashing under half of the loop; end hash " + median.hash);
}
BENCHMARK(BM_SmokeChaosRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
