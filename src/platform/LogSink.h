// The log's direct output on this platform.
//
// ConsolePrint (foundation/Log.h) writes through three hooks that the platform
// layer supplies. The sink makes the direct output a second descriptor on the
// log file: open duplicates the descriptor behind the log file stream, write is
// write(2) on it, and prefix writes the same "[hh:mm:ss.mmm][  tid] " prefix as
// LogPrint's lines. ConsolePrint lines therefore land in tidemoor.log with the
// shape of every other line, also after CloseLogFile, and the write path takes
// no lock and allocates nothing, so a signal handler may use it.
#pragma once

namespace tdm::platform {

// Installs the sink's three hooks into the log (SetLogConsoleHooks). Start-up
// calls it before OpenLogFile, which then opens the direct output. Main thread,
// before other threads log; calling it again changes nothing.
void InstallLogSink();

}  // namespace tdm::platform
