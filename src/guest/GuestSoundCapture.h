// The capture mode of the guests' random sounds, for the self-test: while
// it is on, PlayRandomSound appends what it would queue to the capture list
// instead of queuing it.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "object/WorldPoint.h"

namespace tdm::guest {

class GuestSounds;

struct CapturedSound {
    const GuestSounds* sounds = nullptr;  // the loop-sound queue the sound was meant for
    std::string sample;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float volume = 0.0f;
    std::int32_t group_limit = 0;
    std::int32_t group = 0;
    // The position handed on is a copy, not the reference position itself.
    bool position_differs = false;
};

struct SoundCapture {
    bool on = false;
    const object::WorldPoint* reference = nullptr;
    std::vector<CapturedSound> captured;
};

SoundCapture& GetSoundCapture();

// The contract driver of "objects.guest-play-random-sound.contract": `cases`
// calls of PlayRandomSound against a synthetic sound script of 16 lists,
// each checked through the counter (see GuestSound.cpp).
void PlayRandomSoundDriver(std::int32_t cases);

}  // namespace tdm::guest
