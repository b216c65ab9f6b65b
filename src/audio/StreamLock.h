// Holds an SDL audio stream's lock for a scope: the lock SDL also holds
// while it runs the stream's get-callback on its audio thread. Internal to
// the audio code.
#pragma once

struct SDL_AudioStream;

namespace tdm::audio {

class StreamLock {
public:
    explicit StreamLock(SDL_AudioStream* stream);
    ~StreamLock();
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    SDL_AudioStream* stream_;
};

}  // namespace tdm::audio
