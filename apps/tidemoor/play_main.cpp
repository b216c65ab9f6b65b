// tdm-play: plays one scenario of a game directory's pack without a window
// on a fixed 1/30 s clock and shows the world once per game hour.
//
// Usage: tdm-play GAME_DIRECTORY [SCENARIO_INDEX [FRAMES [sandbox]]]
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "foundation/TextConversion.h"
#include "tidemoor/PlayScenario.h"

namespace {

bool ReadNumber(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 5) {
        std::cerr << "usage: tdm-play GAME_DIRECTORY [SCENARIO_INDEX [FRAMES [sandbox]]]\n";
        return 1;
    }
    tdm::program::PlayRequest request;
    request.report = true;
    request.frames = 900;
    std::int64_t value = 0;
    if (argc > 2) {
        if (!ReadNumber(argv[2], value) || value > 11) {
            std::cerr << "tdm-play: the scenario index is a number from 0 to 11\n";
            return 1;
        }
        request.scenario = static_cast<std::int32_t>(value);
    }
    if (argc > 3) {
        if (!ReadNumber(argv[3], value) || value == 0) {
            std::cerr << "tdm-play: the frame count is a number above 0\n";
            return 1;
        }
        request.frames = value;
    }
    if (argc > 4) {
        if (std::string_view(argv[4]) != "sandbox") {
            std::cerr << "tdm-play: the fourth argument can only be \"sandbox\"\n";
            return 1;
        }
        request.sandbox = true;
    }
    std::error_code error;
    std::string directory = std::filesystem::absolute(argv[1], error).lexically_normal().string();
    if (error || !std::filesystem::is_directory(directory)) {
        std::cerr << "tdm-play: no game directory " << argv[1] << "\n";
        return 1;
    }
    if (directory.back() != '/') {
        directory += '/';
    }
    // The game's own files (settings, saves, photos) are found in the current directory.
    std::filesystem::current_path(directory, error);
    if (error) {
        std::cerr << "tdm-play: cannot enter " << directory << ": " << error.message() << "\n";
        return 1;
    }
    ::setenv("TDM_HEADLESS", "play", 1);
    return tdm::program::PlayScenario(tdm::foundation::Utf8ToWide(directory), request, std::cout);
}
