// The start-up init sequence's runner: one set-up step per module, in the
// order of a table that the program owns.
//
// A step is a named function of the game directory. Three kinds: a plain
// step's result is not looked at; the first gate step that returns false ends
// the sequence with result 4; the pack check returning false ends it with
// result 8. Later steps do not run after such an end and nothing more is
// logged (a failing step logs its own reason). When every step has run, the
// runner logs "init done" and returns 0.
//
// The table is plain data, so tests and the automatic-test harness list its
// names and order (InitStepNames). Main thread, once per process at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::foundation {

// Init results.
inline constexpr std::int32_t kInitSucceeded = 0;
inline constexpr std::int32_t kInitStepFailed = 4;
inline constexpr std::int32_t kInitPackUnusable = 8;

// The game directory in the two forms the steps take: the text the host
// handed over (absolute, ending with one separator) and the same as a path.
struct InitDirectory {
    std::u16string text;
    std::filesystem::path path;
};

enum class InitStepKind : std::uint8_t {
    Plain,      // runs; its result is not looked at
    Gate,       // false ends the sequence with kInitStepFailed
    PackCheck,  // false ends the sequence with kInitPackUnusable
};

struct InitStep {
    const char* name;
    InitStepKind kind;
    bool (*run)(const InitDirectory& directory);
};

// Makes the directory record from the host's text.
InitDirectory MakeInitDirectory(std::u16string text);

// Runs the steps in table order by the rules above; returns the init result.
std::int32_t RunInitSteps(std::span<const InitStep> steps, const InitDirectory& directory);

// The steps' names in table order.
std::vector<std::string_view> InitStepNames(std::span<const InitStep> steps);

}  // namespace tdm::foundation
