// The standalone host's command line.
#include "tidemoor/HostMain.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "foundation/TextConversion.h"
#include "tidemoor/PlatformMain.h"
#include "tidemoor/StartUp.h"

namespace tdm::program {

namespace {

// The directory made absolute, ending with one '/'.
std::string HostGameDirectory(const char* argument) {
    std::error_code error;
    // The error-code overload reports a failure instead of throwing; the argument is then used as
    // it was typed.
    std::filesystem::path path = std::filesystem::absolute(argument, error);
    if (error) {
        path = argument;
    }
    // Normalizing works on the text alone and does not look at the disk. "/games/a/../tdm" becomes
    // "/games/tdm", and the step below makes it "/games/tdm/".
    std::string text = path.lexically_normal().string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

}  // namespace

int HostMain(int argc, char** argv) {
    const char* game_dir = nullptr;
    bool entry = true;
    bool host = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--standalone-host") {
            host = true;
        } else if (argument == "--game-dir" && i + 1 < argc) {
            game_dir = argv[++i];
        } else if (argument == "--no-entry") {
            entry = false;
        } else {
            // An unknown argument, or --game-dir with nothing after it, lands here. Clearing the
            // directory makes the check below print the usage, even if a valid directory came
            // earlier.
            game_dir = nullptr;
            break;
        }
    }
    if (!host || game_dir == nullptr) {
        std::fprintf(stderr, "Usage: Tidemoor --standalone-host --game-dir <directory> [--no-entry]\n");
        return 1;
    }
    const std::int32_t result = OpenLogAndStart(foundation::Utf8ToWide(HostGameDirectory(game_dir)));
    std::printf("standalone host: start-up returned %d\n", result);
    // Each failure becomes exit code 4; the start-up's own value appears only in the line printed
    // above.
    if (result != 0) {
        return 4;
    }
    std::printf("standalone host: ready, game arguments []%s\n", entry ? "" : " (--no-entry)");
    // Flushed now because the platform main may run for a long time, and a reader on a pipe would
    // otherwise not see the ready line.
    std::fflush(stdout);
    return entry ? PlatformMain() : 0;
}

}  // namespace tdm::program
