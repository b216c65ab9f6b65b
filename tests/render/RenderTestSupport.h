#pragma once

// Helpers of the renderer's tests: the current directory changed for one
// test, log messages collected or sent to standard error, and literal
// patterns for death tests.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "render/RleKernels.h"
#include "support/TestSupport.h"

namespace tdm::render::test {

// Makes `directory` the current directory until destroyed, then restores the
// previous one (the game reads its pack below the current directory).
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::filesystem::path& directory);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::filesystem::path saved_;
};

// Collects every log message (without prefix) while it exists.
class LogCollector {
public:
    LogCollector();
    ~LogCollector();
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

    std::vector<std::string> lines;
};

// The shared death-test helpers.
using tdm::test::LiteralPattern;
using tdm::test::LogToStandardError;

// Pins the kernels' vector width for one scope.
class WidthPin {
public:
    explicit WidthPin(KernelWidth width) : before_(UseKernelWidth(width)) {}
    ~WidthPin() { UseKernelWidth(before_); }
    WidthPin(const WidthPin&) = delete;
    WidthPin& operator=(const WidthPin&) = delete;

private:
    KernelWidth before_;
};

// Every vector width this processor can run, the baseline first.
inline std::vector<KernelWidth> Widths() {
    std::vector<KernelWidth> out{KernelWidth::kBaseline};
    if (WidestKernelWidth() == KernelWidth::kWide) {
        out.push_back(KernelWidth::kWide);
    }
    return out;
}

// Runs "call-drive <label> <count>" and returns the messages logged meanwhile.
std::vector<std::string> CallDrive(const char* label, int count);

}  // namespace tdm::render::test
