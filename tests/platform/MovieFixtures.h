// The movies of tests/fixtures/movies.py, written once per test process
// into the temp directory, with what ffprobe read from them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace tdm::platform::test {

// ffprobe -count_frames on one movie.
struct ProbedMovie {
    std::int32_t frames = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double rate = 0.0;
    double duration = 0.0;
    std::int64_t audioSamples = 0;
};

// The directory holding sound.mpg, silent.mpg, cut.mpg, shrinking.mpg and
// playlist/intro.mpg; generated at the first call. Empty when the generator
// failed (the caller's test fails on that).
const std::filesystem::path& MovieFixtureDirectory();
// The ffprobe figures of `name` (sound.mpg, silent.mpg or cut.mpg).
ProbedMovie ProbeFigures(const std::string& name);

}  // namespace tdm::platform::test
