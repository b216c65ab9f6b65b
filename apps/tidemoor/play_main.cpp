// tdm-play: plays one scenario of a game directory's pack without a window
// on a fixed clock of 30 frames a second and shows the world once per game
// hour. The usage text below is the whole command line.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "foundation/DataPack.h"
#include "foundation/TextConversion.h"
#include "tidemoor/PlayScenario.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: tdm-play <game directory> [<scenario> [<frames> [sandbox]]]\n"
    "  plays a scenario of the imported pack without a window at the game window's 30 frames a second and\n"
    "  prints one line per game hour: day, hour, guests (arrived), buildings, other objects, cash\n"
    "  <scenario>   its index in the campaign's list, 0 to 11 (default 0), or in the sandbox list with sandbox\n"
    "  <frames>     how many frames of 1/30 s to play (default 900: thirty seconds)\n"
    "  --help, -h   show this text\n";

// Takes plain decimal digits only: from_chars skips no blanks and accepts no '+'. Empty text and a
// number too large for 64 bits come back as errors. `value` may be overwritten even when the
// result is false, as "12x" stores 12 first.
bool ReadNumber(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects trailing characters, and the sign check rejects "-3", which from_chars
    // itself parses.
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

// Whether the game directory holds an imported pack; otherwise says what is
// missing and how it is made.
bool HasImportedPack(const std::filesystem::path& directory) {
    std::string error;
    if (!tdm::foundation::ValidatePack(directory, error)) {
        std::cerr << "tdm-play: " << error << "\n";
        return false;
    }
    const std::filesystem::path root = tdm::foundation::ActivePackRoot();
    // With an error code passed in, a missing or unreadable path gives false here instead of an
    // exception.
    std::error_code status;
    if (std::filesystem::is_regular_file(directory / root / "pack.json", status)) {
        return true;
    }
    std::cerr << "tdm-play: no imported game in " << directory.string() << ": " << (root / "pack.json").string()
              << " is missing; import a copy of the game first: tdm-convert import <installation> "
              << (directory / root).string() << "\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the sole argument; with more arguments "--help" is taken as the
    // game directory.
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // argc counts the program name, so 2 to 5 means one to four arguments.
    if (argc < 2 || argc > 5) {
        std::cerr << kUsage;
        return 1;
    }
    tdm::program::PlayRequest request;
    request.report = true;
    request.frames = 900;
    std::int64_t value = 0;
    if (argc > 2) {
        // The limit of 11 is applied before the fourth argument is looked at, so it holds for the
        // sandbox list too.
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
    // Made absolute before the change of directory below, because a relative path would afterwards
    // be resolved from inside the game directory. The normal form drops "." and ".." by text
    // alone, without following links.
    std::string directory = std::filesystem::absolute(argv[1], error).lexically_normal().string();
    if (error || !std::filesystem::is_directory(directory)) {
        std::cerr << "tdm-play: no game directory " << argv[1] << "\n";
        return 1;
    }
    if (!HasImportedPack(directory)) {
        return 1;
    }
    // OpenLogAndStart requires the closing '/', and the failure message below also appends the
    // log's name directly. back() has a character to read, because an empty path would not have
    // passed the directory check.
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
    const std::int32_t result =
        tdm::program::PlayScenario(tdm::foundation::Utf8ToWide(directory), request, std::cout);
    if (result != 0) {
        std::cerr << "tdm-play: the game stopped with code " << result << "; " << directory
                  << "tidemoor.log says why\n";
    }
    // The game's code becomes the exit status; wrong arguments, a missing pack and a failed
    // directory change end with 1 above.
    return result;
}
