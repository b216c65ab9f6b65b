// The game program's start-up on the imported fixture pack (the log, the
// configuration and the whole init sequence) beside nlohmann::json parsing
// every JSON document of the same pack. Each iteration runs in a fresh
// child process (fork without exec), as a start-up runs once per process;
// both sides pay the same fork, so they compare in the same run. The start-up
// runs as a headless host does, so no display is opened.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/TextConversion.h"
#include "tidemoor/StartUp.h"

namespace {

const std::filesystem::path kGame = TDM_STARTUP_BENCH_GAME;

// Runs `child` in a forked process and expects it to exit with 0.
template <typename Child>
void RunInChild(benchmark::State& state, Child child) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(child());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("the child did not succeed");
    }
}

void BM_OpenLogAndStart(benchmark::State& state) {
    ::setenv("TDM_HEADLESS", "bench.replay", 1);
    const std::u16string directory = tdm::foundation::Utf8ToWide(kGame.string() + "/");
    for (auto _ : state) {
        RunInChild(state, [&directory] { return tdm::program::OpenLogAndStart(directory); });
    }
}
BENCHMARK(BM_OpenLogAndStart)->Unit(benchmark::kMillisecond);

void BM_ParsePackJson(benchmark::State& state) {
    std::vector<std::filesystem::path> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame / "packs" / "base")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            documents.push_back(entry.path());
        }
    }
    for (auto _ : state) {
        RunInChild(state, [&documents] {
            std::size_t members = 0;
            for (const std::filesystem::path& path : documents) {
                std::ifstream stream(path, std::ios::binary);
                const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
                members += nlohmann::json::parse(text).size();
            }
            return members > 0 ? 0 : 1;
        });
    }
    state.counters["documents"] = static_cast<double>(documents.size());
}
BENCHMARK(BM_ParsePackJson)->Unit(benchmark::kMillisecond);

}  // namespace
