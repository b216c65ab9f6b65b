/*
 * Runs the Python generator at the first request and hands out its output directory, named after
 * the process id so that test processes running at once do not share it. The probed figures are
 * read from text files in that directory, and a static object deletes it at exit.
 */
#include "platform/MovieFixtures.h"

#include <unistd.h>

#include <fstream>

#include "support/TestSupport.h"

namespace tdm::platform::test {

const std::filesystem::path& MovieFixtureDirectory() {
    static const std::filesystem::path directory = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tdm-movies-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        if (tdm::test::RunProgram({TDM_PYTHON, TDM_MOVIES_SCRIPT, path.string()}) != 0) {
            // The static keeps this empty path too, so a failed generator is not run again in this
            // process.
            return std::filesystem::path();
        }
        return path;
    }();
    return directory;
}

ProbedMovie ProbeFigures(const std::string& name) {
    ProbedMovie figures;
    // If the file cannot be opened, the figures stay at zero.
    std::ifstream in(MovieFixtureDirectory() / (name + ".probe"));
    in >> figures.frames >> figures.width >> figures.height >> figures.rate >> figures.duration >>
        figures.audioSamples;
    return figures;
}

namespace {

// Removes the fixture directory when the test process ends.
struct Cleanup {
    ~Cleanup() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                        ("tdm-movies-" + std::to_string(::getpid())),
                                    ignored);
    }
} g_cleanup;

}  // namespace

}  // namespace tdm::platform::test
