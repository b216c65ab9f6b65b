// The harness's side of the headless runs: the link record the headless
// runner calls (script state, determinism, boot, a start from a save,
// installers) and the record of the headless services the harness calls
// (world-hash command, tick and statistics, record and replay). The
// program installs both before the harness starts.
//
// Main thread, during start-up.
#pragma once

#include <filesystem>

#include "headless/HarnessLink.h"

namespace tdm::test {

// The link filled with the harness's functions (static storage).
[[nodiscard]] const headless::HarnessLink& HeadlessHarnessLink();

// Installs HeadlessHarnessLink for the headless runner, and the world-hash
// checkpoints and the record and replay sessions in the harness's headless
// links.
void InstallHeadlessHarness();

}  // namespace tdm::test
