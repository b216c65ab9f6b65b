// The check bookkeeping of a test run: the log watch and the counters.
//
// The log watch sees every logged message (it is the log's raw hook, run
// under the log mutex on whatever thread logs). A message that begins
// "autotest: " followed by the word PASS or FAILED (then a blank or the end)
// counts as a passed or a failed check. In every "autotest: " message the
// watch keeps the last number of each key=number word (key bytes: ASCII
// letters, digits, "_", "-", "."; the number read by strtod and ended by the
// end, a blank, ")", ",", ";" or "]").
//
// Counts are atomic; the last values have their own mutex, taken after the
// log mutex and never held while logging. The harness frame count belongs to
// the main thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::test {

// The hook itself, for a bare message.
void AutotestLogWatch(std::string_view message);

// Installs the watch as the log's raw hook (once per run set-up).
void InstallAutotestLogWatch();

[[nodiscard]] int AutotestPassedCount();
[[nodiscard]] int AutotestFailedCount();
[[nodiscard]] std::uint64_t AutotestFrameCount();
void CountAutotestFrame();

// True with the number last logged under exactly `key` since the last reset.
[[nodiscard]] bool LastLoggedValue(std::string_view key, double& value);

// Empties the last values; passed, failed and frame counts back to 0.
void ResetAutotestCounters();

}  // namespace tdm::test
