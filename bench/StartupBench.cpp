// The game program's start-up on the imported fixture pack (the log, the
// configuration and the whole init sequence) beside nlohmann::json parsing
// every JSON document of the same pack; and the start-up carried on to the
// first in-game update and draw of scenario s1 (the game core built, the
// world of s1 entered, ticked and drawn) beside nlohmann::json on the same
// documents plus stb_image decoding s1's colour and depth PNGs. Each iteration runs in a fresh
// child process (fork without exec), as a start-up runs once per process;
// both sides pay the same fork, so they compare in the same run. The start-up
// runs as a headless host does, so no display is opened.
// Last, the real program from exec to its host's "init done" (the launcher,
// which starts the host and waits for it, and the host's start-up with
// --no-entry), beside the JSON parse in a forked child, in the same run:
// target at most 2 times the parse. Both pay the loading of the shared
// libraries they use; the program pays for the movie's only when one plays.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <sstream>

#include "CompareWithReference.h"
#include "foundation/TextConversion.h"
#include "tidemoor/PlayScenario.h"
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

std::vector<std::filesystem::path> PackJson() {
    std::vector<std::filesystem::path> documents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kGame / "packs" / "base")) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            documents.push_back(entry.path());
        }
    }
    return documents;
}

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::size_t ParseAll(const std::vector<std::filesystem::path>& documents) {
    std::size_t members = 0;
    for (const std::filesystem::path& path : documents) {
        members += nlohmann::json::parse(ReadAll(path)).size();
    }
    return members;
}

void BM_ParsePackJson(benchmark::State& state) {
    const std::vector<std::filesystem::path> documents = PackJson();
    for (auto _ : state) {
        RunInChild(state, [&documents] { return ParseAll(documents) > 0 ? 0 : 1; });
    }
    state.counters["documents"] = static_cast<double>(documents.size());
}
BENCHMARK(BM_ParsePackJson)->Unit(benchmark::kMillisecond);

void BM_StartToFirstInGameFrame(benchmark::State& state) {
    ::setenv("TDM_HEADLESS", "bench.replay", 1);
    const std::u16string directory = tdm::foundation::Utf8ToWide(kGame.string() + "/");
    for (auto _ : state) {
        RunInChild(state, [&directory] {
            std::filesystem::current_path(kGame);
            std::ostringstream report;
            return tdm::program::PlayScenario(directory, {0, false, 1, false}, report);
        });
    }
}
BENCHMARK(BM_StartToFirstInGameFrame)->Unit(benchmark::kMillisecond);

// s1's map: its scenario document's "map" member names the folder of the
// colour and depth layers.
std::vector<std::filesystem::path> ScenarioOneLayers() {
    const std::filesystem::path pack = kGame / "packs" / "base";
    const nlohmann::json scenario = nlohmann::json::parse(ReadAll(pack / "scenarios" / "s1" / "scenario.json"));
    const std::filesystem::path map = pack / "maps" / scenario.at("map").get<std::string>();
    return {map / "color.png", map / "depth.png"};
}

void BM_ParsePackJsonAndDecodeMapPngs(benchmark::State& state) {
    const std::vector<std::filesystem::path> documents = PackJson();
    const std::vector<std::filesystem::path> layers = ScenarioOneLayers();
    for (auto _ : state) {
        RunInChild(state, [&documents, &layers] {
            std::size_t pixels = 0;
            for (const std::filesystem::path& path : layers) {
                const std::string bytes = ReadAll(path);
                int width = 0;
                int height = 0;
                int channels = 0;
                const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
                const int size = static_cast<int>(bytes.size());
                // The depth layer keeps its 16 bits, the colour layer its 8.
                void* decoded = stbi_is_16_bit_from_memory(data, size) != 0
                                    ? static_cast<void*>(stbi_load_16_from_memory(data, size, &width, &height,
                                                                                  &channels, 0))
                                    : static_cast<void*>(stbi_load_from_memory(data, size, &width, &height,
                                                                               &channels, 0));
                if (decoded == nullptr) {
                    return 1;
                }
                pixels += static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
                stbi_image_free(decoded);
            }
            return ParseAll(documents) > 0 && pixels > 0 ? 0 : 1;
        });
    }
    state.counters["documents"] = static_cast<double>(documents.size());
}
BENCHMARK(BM_ParsePackJsonAndDecodeMapPngs)->Unit(benchmark::kMillisecond);

// Runs the real program to its host's "init done" and back; true when it
// exits with 0.
bool ExecToInitDone() {
    const std::string game = kGame.string();
    std::vector<std::string> words = {TDM_STARTUP_BENCH_PROGRAM, "--game-dir", game, "--no-entry", "--no-settings"};
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    // The launcher's and the host's console lines go nowhere.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, 1, 2);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, TDM_STARTUP_BENCH_PROGRAM, &quiet, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ExecToInitDoneBesideParsePackJson(benchmark::State& state) {
    ::unsetenv("TDM_HEADLESS");
    const std::vector<std::filesystem::path> documents = PackJson();
    bool failed = false;
    CompareWithReference(
        state, [&failed] { return failed |= !ExecToInitDone(); },
        [&state, &documents] {
            RunInChild(state, [&documents] { return ParseAll(documents) > 0 ? 0 : 1; });
            return true;
        },
        2.0, "exec to \"init done\" at most 2 times the parse of the pack's JSON");
    if (failed) {
        state.SkipWithError("the program did not reach \"init done\" with exit 0");
    }
}
BENCHMARK(BM_ExecToInitDoneBesideParsePackJson)->Unit(benchmark::kMillisecond);

}  // namespace
