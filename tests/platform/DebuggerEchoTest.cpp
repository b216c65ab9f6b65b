/*
 * Installs a sink that collects the lines given to EchoToDebugger, then installs an empty one
 * before the third echo, which must leave the vector as it was.
 */
#include "platform/DebuggerEcho.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tdm::platform {
namespace {

TEST(DebuggerEchoTest, AnInstalledSinkReceivesEachLineUntilTheDefaultReturns) {
    std::vector<std::string> lines;
    SetDebuggerEchoSink([&lines](const char* line) { lines.emplace_back(line); });
    EchoToDebugger("[00:00:01.000][    7] init done\n");
    EchoToDebugger("second\n");
    SetDebuggerEchoSink({});
    EchoToDebugger("not seen by the test sink\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"[00:00:01.000][    7] init done\n", "second\n"}));
}

}  // namespace
}  // namespace tdm::platform
