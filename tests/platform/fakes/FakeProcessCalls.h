#pragma once

// Fakes of what the launcher and the standalone host call: console streams
// whose text a test reads back, a host starter that records the launch and
// answers as told, and a start-up that appends chosen lines to the log.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Launcher.h"
#include "platform/StandaloneHost.h"

namespace tdm::platform::fakes {

// Two anonymous temporary files standing in for standard output and error.
class CapturedConsole {
public:
    CapturedConsole();
    ~CapturedConsole();
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;

    ConsoleStreams Streams() const { return {out_, err_}; }
    // Everything written so far.
    std::string Out() const;
    std::string Err() const;

private:
    std::FILE* out_;
    std::FILE* err_;
};

// Records each launch; answers with `outcome`. Whether standard output had
// been flushed is not observable here; the launch count and arguments are.
struct FakeHostStarter {
    HostOutcome outcome;
    std::vector<HostLaunch> launches;

    HostStarter Starter();
};

// A start-up that appends `lines` (each ended with '\n') to tidemoor.log in
// the game directory it is given and returns `result`; remembers the game
// directory. A platform main that counts its calls and returns its result.
struct FakeStartup {
    int result = 0;
    std::vector<std::string> lines;
    std::vector<std::string> game_directories;
    int platform_main_result = 0;
    int platform_main_calls = 0;

    // Host calls wired to this fake and the console.
    HostCalls Calls(const CapturedConsole& console);
};

}  // namespace tdm::platform::fakes
