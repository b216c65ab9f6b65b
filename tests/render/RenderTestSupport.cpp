/*
 * Swaps process-wide state for the life of an object: the current directory is saved and put back,
 * and a raw log hook gathers messages. CallDrive holds such a collector while one command runs.
 */
#include "render/RenderTestSupport.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "foundation/Counter.h"
#include "foundation/Log.h"

namespace tdm::render::test {

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& directory)
    : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { std::filesystem::current_path(saved_); }

LogCollector::LogCollector() {
    foundation::SetLogRawHook([this](const char* message) { lines.emplace_back(message); });
}

// The hook captures this, so it must go before lines does.
LogCollector::~LogCollector() { foundation::SetLogRawHook(nullptr); }

std::vector<std::string> CallDrive(const char* label, int count) {
    LogCollector log;
    const std::vector<std::string> arguments = {label, std::to_string(count)};
    EXPECT_TRUE(foundation::HandleCallCommand("call-drive", arguments));
    return log.lines;
}

}  // namespace tdm::render::test
