// What the headless runs call of the test harness, which lies above them:
// the script run's state and its list, the determinism switches, the boot of
// a scenario or a save, and the start-up installers of runs that are not
// scripts. The harness fills the record; the program installs it at start-up
// (before the runner is registered). No link installed: a headless run
// prints "FAILED no test harness" and ends with 5.
//
// Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::game {
class Game;
}

namespace tdm::headless {

struct HarnessLink {
    // Records the calling thread as the watched one and advances its progress.
    void (*watchdogHeartbeat)() = nullptr;

    // ---- The script run.
    // The script now running (the current entry of its list).
    std::filesystem::path (*currentScriptPath)() = nullptr;
    // The number of scripts of the running list (1 for a single script).
    std::size_t (*scriptListSize)() = nullptr;
    // Logs each command the hidden game cannot serve; with any, stops the
    // script run. The number refused.
    std::size_t (*refuseInHeadless)() = nullptr;
    // The script run has stopped: "quit", an aborted wait, refusals.
    bool (*autotestEnded)() = nullptr;
    // The script has nothing left to run (no command, no wait) and was not
    // stopped: it ran out of commands without "quit".
    bool (*autotestExhausted)() = nullptr;
    // The script reached its "quit".
    bool (*autotestCompleted)() = nullptr;
    // "autotest: PASS " and "autotest: FAILED " lines of the current script.
    int (*autotestPassedCount)() = nullptr;
    int (*autotestFailedCount)() = nullptr;
    // Moves the list on to its next script; false when there is none.
    bool (*runNextListedScript)() = nullptr;

    // ---- Determinism.
    // False while a random tape is active; else the draws to 0 and the game
    // random generator seeded.
    bool (*seedGameRandom)(std::uint32_t seed) = nullptr;
    // The fixed simulation step in seconds; 0 switches it off.
    void (*setFixedDt)(double seconds) = nullptr;
    // Game random draws since the last seed ("rand-calls" of the dump).
    std::uint64_t (*randomDraws)() = nullptr;
    // The fixed simulation step in seconds (0: off).
    double (*getFixedDt)() = nullptr;
    // The seed of the last harness "seed" command; `set` false before one.
    struct HarnessSeed {
        std::uint32_t seed = 0;
        bool set = false;
    };
    HarnessSeed (*getHarnessSeed)() = nullptr;
    // The number given to the last "boot-gameplay scenario"; 0 after a
    // sandbox boot or when none was given.
    std::int32_t (*bootedScenarioNumber)() = nullptr;
    // The harness commands "boot-gameplay" and "seed"/"fixed-dt", run as a
    // script runs them (their lines logged); false for other words.
    bool (*bootCommand)(std::string_view name, const std::vector<std::string>& args) = nullptr;
    bool (*determinismCommand)(std::string_view name, const std::vector<std::string>& args) = nullptr;

    // ---- Starting the game.
    // Campaign or sandbox scenario `number` requested through the load state.
    void (*bootGameplay)(game::Game& game, bool sandbox, std::int32_t number) = nullptr;
    // Queues a "tdm.save" document for loading; false when refused. Null: the
    // save bridge is absent (every such start is refused).
    bool (*loadTdmSave)(const std::string& path) = nullptr;
    // The first non-blank character of the file is "{".
    bool (*looksLikeJsonFile)(const std::filesystem::path& path) = nullptr;
    // Converts an old binary save and loads it; null: absent (refused).
    bool (*convertAndLoadOldSave)(const std::filesystem::path& path) = nullptr;
    // Writes the running world as a "tdm.save" document (fixed "saved_at");
    // false when there is no world or the write failed. For runs that save
    // the world and load it back.
    bool (*saveTdm)(const std::string& path) = nullptr;

    // ---- Installers of runs that are not scripts.
    bool (*installCrashWatchdog)() = nullptr;
    bool (*installScriptRandHook)() = nullptr;
};

// Stores the link (null: none); the record must outlive the runs.
void SetHarnessLink(const HarnessLink* link);
// The installed link, or null.
[[nodiscard]] const HarnessLink* GetHarnessLink();

}  // namespace tdm::headless
