// The invariant hooks that start-up installs first of all.
//
// A broken invariant in a running game (FatalInvariant) ends the process at
// once with its own exit code, so that an automatic-test run that reaches
// unsupported input fails visibly instead of limping on. The stop writes its
// line through ConsolePrint, which takes no lock, and leaves without the exit
// list, so it works from any thread, also while another thread holds the log.
#pragma once

namespace tdm::platform {

// Installs the code-address symbolizer and UnsupportedInputStop as the
// foundation's invariant hooks (SetAddressSymbolizer). The first step of the
// init sequence; main thread.
void InstallInvariantHooks();

// Writes "autotest: FAILED unsupported input reached: %s (%s)" with the check
// name and the message through ConsolePrint, then terminates the process with
// exit code kInvariantExitCode without running the exit list. Any thread.
[[noreturn]] void UnsupportedInputStop(const char* check, const char* message);

}  // namespace tdm::platform
