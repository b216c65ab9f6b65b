// The world sounds that need more care than one play call: loops that belong
// to a world object (a building's machinery, a vehicle's engine, flies over
// litter) and positional one-shots that may wait for a free positional
// channel (gulls, birds, the sounds of guests and sprite animations).
//
// Loops play on plain channels at a volume that falls off with the distance
// between their owner and the listener (full up to the sound system's
// reference distance, silent at its maximum distance) and go quiet while the
// music plays loudly, unless they play under music. Queued one-shots play on
// the positional channels, at most `limit` at once per sound group, and
// retry for a quarter of a second of frame time when no channel is free.
//
// The game core creates one manager after the sound system and updates it
// once per frame after it; while it exists it is the game context's loop
// sound manager and serves the buildings', vehicles', guests' and sprite
// drawing's sound slots. The sound system is the one registered at each call
// (none: nothing plays). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>

#include "audio/SpatialGains.h"

namespace tdm::audio {

inline constexpr float kLoopFadeSeconds = 0.1f;
inline constexpr float kLoopFadeOutSeconds = 0.2f;
inline constexpr float kQueueRetrySeconds = 0.25f;
// Music above this volume silences the loops that do not play under it.
inline constexpr float kLoudMusicVolume = 0.05f;

// A sample name of at most 31 characters (longer names are cut).
using LoopSoundName = std::array<char, 32>;

struct QueuedSound {
    LoopSoundName name{};
    SoundPosition position;
    float volume = 0.0f;
    std::int32_t limit = 0;
    std::int32_t group = -1;  // the channel owner; -1: no group and no limit
    bool retrying = false;
    float retryTime = 0.0f;
};

struct LoopSound {
    std::int32_t owner = -1;
    float volume = 0.0f;
    LoopSoundName name{};
    bool started = false;
    bool underMusic = false;
    std::int32_t channel = -1;  // -1 before the first start
};

// Where the loops' owners are heard from: the position of the live object
// with the id (its x, and its y plus its overlay y offset), none when there
// is no such object. The default asks the game context's object manager.
using LoopOwnerLocator = std::function<std::optional<SoundPosition>(std::int32_t owner)>;

// 1 below the reference distance, else 1 - (d - r) / (m - r).
[[nodiscard]] float LoopDistanceFactor(float distance, float reference, float maximum);

class LoopSounds {
public:
    // Registers itself in the game context and the simulation's sound slots;
    // checks itself ("ui.loop-sounds", "Construct").
    explicit LoopSounds(bool enabled, LoopOwnerLocator locator = {});
    // Deletes every entry without touching channels; gives the slots back.
    ~LoopSounds();
    LoopSounds(const LoopSounds&) = delete;
    LoopSounds& operator=(const LoopSounds&) = delete;

    // The game context's manager, or null.
    [[nodiscard]] static LoopSounds* Get();

    // Appends a one-shot, then drops every queued sound that waits for a retry.
    void QueuePositional(const char* name, float x, float y, float z, float volume, std::int32_t limit,
                         std::int32_t group);
    // Adds a loop unless the owner has one; it plays from the next update.
    void StartLoop(const char* name, std::int32_t owner, float volume, bool under_music);
    // Removes the owner's loop, fading a started one out over 0.2 s.
    void StopLoop(std::int32_t owner);
    // UpdateLoops, then UpdateQueue.
    void Update(float seconds);
    void UpdateLoops();
    void UpdateQueue(float seconds);

    [[nodiscard]] bool Enabled() const { return enabled_; }
    [[nodiscard]] const std::list<QueuedSound>& Queue() const { return queue_; }
    [[nodiscard]] const std::list<LoopSound>& Loops() const { return loops_; }

private:
    bool enabled_;
    std::list<QueuedSound> queue_;
    std::list<LoopSound> loops_;
    LoopOwnerLocator locator_;
};

// Installs the driver of "ui.loop-sounds" (a start-up step): scratch managers
// exercised over loops of live objects and queued sounds near and far.
void InstallLoopSoundDriver();

}  // namespace tdm::audio
