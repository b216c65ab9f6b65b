// Shared set-up of the sample layer's tests: the fixture game directory of
// tests/fixtures/sample_pack.py as the sample search folders, SDL's dummy
// audio driver, and the log lines of a test.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/TestSupport.h"

namespace tdm::audio::test {

// The fixture's folders.
std::filesystem::path FixtureGame();      // the game directory with the pack and the overlay
std::filesystem::path FixtureVariants();  // the decoder's WAV cases
std::filesystem::path FixturePackSounds();

// The whole content of a fixture file.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// Log messages, collected from construction to destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return *lines_; }
    // How many messages contain the text.
    int Count(std::string_view text) const;

private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

// An environment variable for the scope, in the process's environment and
// in the copy that SDL took of it when it first read one (SDL reads its
// hints' variables from that copy only). Both are put back when destroyed.
class ScopedSdlEnv {
public:
    explicit ScopedSdlEnv(std::string name);
    ~ScopedSdlEnv();
    ScopedSdlEnv(const ScopedSdlEnv&) = delete;
    ScopedSdlEnv& operator=(const ScopedSdlEnv&) = delete;
    void Set(std::string_view value);

private:
    std::string name_;
    std::optional<std::string> saved_;
    tdm::test::ScopedEnv env_;
};

// SDL's audio driver for the scope (SDL_AUDIO_DRIVER) and the fixture game's
// search folders.
class AudioEnvironment {
public:
    explicit AudioEnvironment(std::string_view driver = "dummy");

private:
    ScopedSdlEnv driver_;
};

}  // namespace tdm::audio::test
