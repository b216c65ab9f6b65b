/*
 * Points the sample layer at the fixture folders and at a chosen SDL audio driver, and collects
 * log messages for the audio tests. AudioEnvironment sets the driver variable first and the search
 * folders second, and tests build it before their SoundSystem. The environment variables and the
 * log hook are undone on destruction, while the search folders stay as last set.
 */
#include "audio/AudioTestSupport.h"

#include <fstream>
#include <cstdlib>
#include <iterator>

#include <SDL3/SDL.h>

#include "audio/SampleBank.h"
#include "foundation/Log.h"

namespace tdm::audio::test {

std::filesystem::path FixtureGame() { return std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "game"; }

std::filesystem::path FixtureVariants() { return std::filesystem::path(TDM_SAMPLE_FIXTURE_DIR) / "variants"; }

std::filesystem::path FixturePackSounds() { return FixtureGame() / "packs" / "base" / "sounds"; }

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    std::shared_ptr<std::vector<std::string>> lines = lines_;
    // The hook holds its own share of the list, so the list lives as long as either the hook or
    // the capture.
    foundation::SetLogRawHook([lines](const char* message) { lines->emplace_back(message); });
}

LogCapture::~LogCapture() { foundation::SetLogRawHook(nullptr); }

int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const std::string& line : *lines_) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

ScopedSdlEnv::ScopedSdlEnv(std::string name) : name_(name), env_(std::move(name)) {
    if (const char* value = std::getenv(name_.c_str())) {
        saved_ = value;
    }
}

// This body puts back SDL's copy; env_ is destroyed after it and restores the process's own
// variable.
ScopedSdlEnv::~ScopedSdlEnv() {
    if (saved_) {
        SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name_.c_str(), saved_->c_str(), true);
    } else {
        SDL_UnsetEnvironmentVariable(SDL_GetEnvironment(), name_.c_str());
    }
}

void ScopedSdlEnv::Set(std::string_view value) {
    env_.Set(value);
    SDL_SetEnvironmentVariable(SDL_GetEnvironment(), name_.c_str(), std::string(value).c_str(), true);
}

AudioEnvironment::AudioEnvironment(std::string_view driver) : driver_("SDL_AUDIO_DRIVER") {
    driver_.Set(driver);
    InitSampleBackend(FixtureGame());
}

}  // namespace tdm::audio::test
