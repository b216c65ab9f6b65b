/*
 * Supplies the behaviour behind the fakes. The callables they hand out capture the fake by
 * pointer, so it must outlive them, and its results are read at the time of the call, so a test
 * can change them after wiring.
 */
#include "platform/fakes/FakeProcessCalls.h"

#include <fstream>

namespace tdm::platform::fakes {

namespace {

// Going back to the end lets later writes append, and C requires such a repositioning between
// reading and writing one stream.
std::string ReadAll(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        text.append(buffer, count);
    }
    std::fseek(stream, 0, SEEK_END);
    return text;
}

}  // namespace

// A tmpfile is deleted by the system once it is closed, so the destructor leaves nothing behind.
CapturedConsole::CapturedConsole() : out_(std::tmpfile()), err_(std::tmpfile()) {}

CapturedConsole::~CapturedConsole() {
    std::fclose(out_);
    std::fclose(err_);
}

std::string CapturedConsole::Out() const {
    return ReadAll(out_);
}

std::string CapturedConsole::Err() const {
    return ReadAll(err_);
}

HostStarter FakeHostStarter::Starter() {
    return [this](const HostLaunch& launch) {
        launches.push_back(launch);
        return outcome;
    };
}

HostCalls FakeStartup::Calls(const CapturedConsole& console) {
    HostCalls calls;
    calls.open_log_and_start = [this](const std::string& game_directory) {
        game_directories.push_back(game_directory);
        // The directory must end with a separator because the file name is joined on directly.
        // Append mode keeps earlier log text, and the stream closes on return, so the caller finds
        // the lines in the file.
        std::ofstream log(game_directory + "tidemoor.log", std::ios::binary | std::ios::app);
        for (const std::string& line : lines) {
            log << line << '\n';
        }
        return result;
    };
    calls.platform_main = [this] {
        ++platform_main_calls;
        return platform_main_result;
    };
    calls.console = console.Streams();
    return calls;
}

}  // namespace tdm::platform::fakes
