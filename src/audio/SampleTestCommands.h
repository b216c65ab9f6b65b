// The sample layer's test-script commands and probes for the automatic-test
// harness: play, fade and stop samples, move the listener, select and report
// channels, and run the self-checks. Results are logged one line each in the
// "autotest: " style. Arguments are read leniently: leading blanks are
// skipped and the longest number prefix counts (text without one reads as
// 0). Main thread only.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tdm::audio {

// True when the command is the layer's and was taken: a command of the
// layer's prefixes ("sample", "spatial-", "sound-lifecycle-contract") with
// the wrong argument count, or one not in its table, is not taken. Without a
// sound system every command of the prefixes is taken and logs
// "autotest: FAILED samples: Sound missing" (or "spatial: Sound missing").
[[nodiscard]] bool RunSamplesTestCommand(std::string_view command, std::span<const std::string> arguments);
// The probes "spatial-occupied", "spatial-active", "spatial-seconds",
// "spatial-out-left", "spatial-out-right", "samples-occupied",
// "sample-active", "sample-seconds" and "sample-energy"; false for any other.
[[nodiscard]] bool RunSamplesCommand(std::string_view probe, double& value);

}  // namespace tdm::audio
