// Lines per second through LogPrint into a real log file, with one writer and
// with eight threads contending for the log mutex.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/Log.h"

namespace {

std::filesystem::path BenchLogPath() {
    return std::filesystem::temp_directory_path() / ("tdm-log-bench-" + std::to_string(::getpid()) + ".log");
}

void BM_LogPrintLines(benchmark::State& state) {
    // Thread 0 opens the file before the benchmark's start barrier and closes
    // it after the stop barrier, so every thread logs into an open file.
    if (state.thread_index() == 0) {
        std::filesystem::remove(BenchLogPath());
        tdm::foundation::OpenLogFile(BenchLogPath());
    }
    int line = 0;
    for (auto _ : state) {
        tdm::foundation::LogPrint("bench: line %d of a typical length, value %s", ++line, "sample");
    }
    state.SetItemsProcessed(state.iterations());
    if (state.thread_index() == 0) {
        tdm::foundation::CloseLogFile();
        std::filesystem::remove(BenchLogPath());
    }
}
BENCHMARK(BM_LogPrintLines)->Threads(1)->Threads(8)->UseRealTime();

}  // namespace
