// The two hosts through which the sound script reaches the rest of the game.
//
// The sound-script tables hold only names and numbers: the samples, the
// sprites and the objects they name live in the sample bank, the sprite bank
// and the object manager, and the scripted-sound module owns the tables. The
// loader reaches those services through a Host, the play-time operations and
// the freeing of the tables through a RuntimeHost. Every block of the tables
// comes from Host::Allocate and goes back through RuntimeHost::Free, so both
// hosts must use the same allocator.
//
// The operations are declared in a fixed slot order (the destructor first),
// which the engine's implementations keep. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tdm::scripted_sound {

// The loader's view of the engine.
class Host {
public:
    virtual ~Host() = default;

    // A block of `bytes` bytes that outlives the host; null when none can be had.
    virtual void* Allocate(std::size_t bytes) = 0;

    // Looks the sprite up in the sprite bank and keeps hold of it until
    // ReleaseSprite. True when the bank has the sprite and its animation
    // table; `animation_names` then holds the names of its animations in the
    // bank's order (appended to what the list held).
    virtual bool FindSprite(const char* sprite_name, std::vector<std::string>& animation_names) = 0;

    // Gives the sprite found last back to the bank; nothing when none is held.
    virtual void ReleaseSprite() = 0;

    // Whether the sample bank has a sample of that name.
    virtual bool HasSample(const char* sample_name) = 0;
};

// The play-time view of the engine, and where the tables' blocks go back to.
class RuntimeHost {
public:
    virtual ~RuntimeHost() = default;

    // Looks the sprite up in the bank, keeps hold of it and returns its
    // animation count; the sprite must exist.
    virtual std::int32_t FindSprite(const char* sprite_name) = 0;

    // Gives the sprite held back to the bank.
    virtual void ReleaseSprite() = 0;

    // Returns a block of Host::Allocate.
    virtual void Free(void* block) = 0;

    // Plays the sample at the world position, unless the host is muted.
    // `group_limit` and `group_index` are -1 when the sound is in no group.
    virtual void PlaySound(const char* sample_name, float x, float y, float z, float volume,
                           std::int32_t group_limit, std::int32_t group_index) = 0;

    // The name of the object with that id; null when there is none.
    virtual const char* ObjectName(std::int32_t object_id) = 0;

    // Starts the sample as the object's loop sound.
    virtual void StartLoop(const char* sample_name, std::int32_t object_id, float volume, bool loop) = 0;

    // Stops the object's loop sound.
    virtual void StopLoop(std::int32_t object_id) = 0;
};

}  // namespace tdm::scripted_sound
