// The plain stereo spatializer of the positional channels: a sample at a
// world position is attenuated linearly between a reference and a maximum
// distance from the listener and panned by its sideways (x) offset. There is
// no Doppler effect, no height or front/back cue, and a source keeps the
// position it started at.
#pragma once

namespace tdm::audio {

// The stereo gains of a positional voice and the distance they were made for.
struct SpatialGains {
    float left = 1.0f;
    float right = 1.0f;
    float distance = 0.0f;
};

// A point of the island's world space.
struct SoundPosition {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Full strength up to `reference` (negative or NaN counts as 0), silent from
// `maximum` on (never below the reference), linear between; the pan moves
// the gain from one side to the other as the source goes from straight
// ahead to fully left or right. A source at an infinite or NaN distance gets
// both gains and the distance 0; an attenuation that is not a number (an
// infinite maximum) counts as silent.
[[nodiscard]] SpatialGains ComputeSpatialGains(const SoundPosition& source, const SoundPosition& listener,
                                               float reference, float maximum);

}  // namespace tdm::audio
