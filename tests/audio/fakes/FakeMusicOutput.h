// A music stream for the playlist's tests: records every call and plays
// whatever it is given, except the paths listed as failing.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/Playlist.h"

namespace tdm::audio::test {

struct FakeMusicState {
    std::vector<std::string> calls;  // "play <path>", "stop", "pause", "resume"
    std::set<std::string> failing;   // paths whose play fails
    bool playing = false;
    bool paused = false;
};

class FakeMusicOutput final : public MusicOutput {
public:
    explicit FakeMusicOutput(std::shared_ptr<FakeMusicState> state) : state_(std::move(state)) {}
    bool PlayMusic(const std::string& path) override {
        state_->calls.push_back("play " + path);
        state_->paused = false;
        state_->playing = state_->failing.count(path) == 0;
        return state_->playing;
    }
    void StopMusic() override {
        state_->calls.push_back("stop");
        state_->playing = false;
        state_->paused = false;
    }
    void PauseMusic() override {
        state_->calls.push_back("pause");
        state_->paused = state_->playing;
    }
    void ResumeMusic() override {
        state_->calls.push_back("resume");
        state_->paused = false;
    }
    bool IsMusicPlaying() override { return state_->playing; }
    bool IsMusicPaused() override { return state_->paused; }

private:
    std::shared_ptr<FakeMusicState> state_;
};

}  // namespace tdm::audio::test
