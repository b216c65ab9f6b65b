// The sound script: which samples play for sprite animations, which loop plays
// at which building, which samples belong to named game events, and how many
// samples of a sound group may play at once.
//
// The pack's sounds/sound_script.json ("tdm.sound_script", version 2) is read
// into the fixed tables of SoundScript. The tables hold only names and
// numbers: samples are named (the host knows sounds/<sample>.wav), sprites and
// their animations are named in the sprite bank, and the host does all
// playing (SoundScriptHost.h). A group is known only by its position in the
// document's "groups"; its name is used while reading and not kept.
//
// Lifetime: the scripted-sound module owns one SoundScript. It starts in the
// state of Init (as constructed), is filled once by ReadSoundScriptDocument,
// used while the game runs and emptied by Free at shutdown. Every text and
// array of the tables is a block of Host::Allocate, returned by Free through
// RuntimeHost::Free. Each sprite keeps the animation count it was read with,
// so Free releases exactly what was allocated without asking the sprite bank
// again; a failed read leaves every block it took reachable from the tables,
// so Free after a failure releases everything too.
//
// Main thread only. Only the per-animation cursors change after loading; the
// play-time operations allocate nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/tuning/SoundScriptHost.h"

namespace tdm::content {

inline constexpr std::int32_t kMaxSoundScriptSprites = 30;
inline constexpr std::int32_t kMaxSoundScriptBuildings = 20;
// The largest element count of any one array of the tables.
inline constexpr std::size_t kMaxSoundScriptArrayCount = 100000;

// The sounds of one sprite: five arrays with one element per animation of the
// sprite, in the sprite bank's order. Only an animation with a sound count
// above 0 has its sample and volume arrays and its cursor set.
struct SpriteSounds {
    char* name = nullptr;
    std::int32_t animation_count = 0;
    char*** samples = nullptr;             // per animation: sound-count sample names
    std::int32_t* sound_counts = nullptr;  // per animation: 0 for one without sounds
    std::int32_t* cursors = nullptr;       // per animation: the next sound to play
    std::int32_t* group_indices = nullptr; // per animation: -1 for none
    float** volumes = nullptr;             // per animation: sound-count volumes
};

// The loop or one-shot sample of a building kind.
struct BuildingSound {
    char* key = nullptr;
    char* sample = nullptr;
    float volume = 0.0f;
    bool loop = false;
};

// The samples of one named game event. sound_count may be 0: such an event
// never plays, and a caller picking one of its samples must check first.
struct SoundList {
    char* name = nullptr;
    std::int32_t sound_count = 0;
    std::int32_t group_index = -1;  // -1 for none
    float* volumes = nullptr;       // sound_count entries
    char** samples = nullptr;       // sound_count entries
};

struct SoundScript {
    SoundScript() = default;
    // The tables own host blocks; a copy would free them twice.
    SoundScript(const SoundScript&) = delete;
    SoundScript& operator=(const SoundScript&) = delete;

    std::array<SpriteSounds, kMaxSoundScriptSprites> sprites{};  // the used ones first
    std::int32_t sprite_count = 0;
    std::array<BuildingSound, kMaxSoundScriptBuildings> buildings{};
    std::int32_t building_count = 0;
    SoundList* events = nullptr;  // one per member of "events"
    std::int32_t event_count = 0;
    std::int32_t* group_limits = nullptr;  // one per member of "groups", in document order
    std::int32_t group_count = 0;
    float crowd_max_volume = 0.75f;  // "max_volume"
    float crowd_max_number = 50.0f;  // "max_number"
    float crowd_fade_time = 0.2f;    // "fade_time"

    // The initial state: no entries, no arrays, the crowd defaults. Frees
    // nothing: call it only on tables that own no blocks.
    void Init();

    // Returns every block the tables own to `host` and sets the four counts
    // to 0 (the pointers to null); the crowd values stay. Safe after a failed
    // read and on tables in their initial state.
    void Free(scripted_sound::RuntimeHost& host);

    // The first event list whose name equals `name` byte for byte; null when none.
    const SoundList* FindSoundList(std::string_view name) const;

    // Hands the next sound of the animation of the first sprite whose name
    // equals `sprite_name` without regard to ASCII case to host.PlaySound,
    // with the group's limit (-1 and group -1 without a group), and moves that
    // animation's cursor on, wrapping after the last sound. False, with
    // nothing played, when no sprite matches, the index lies outside the
    // sprite's animations or the animation has no sounds.
    bool PlaySpriteSound(std::string_view sprite_name, std::int32_t animation, float x, float y, float z,
                         scripted_sound::RuntimeHost& host);

    // Starts the object's loop when the first building whose key equals the
    // object's name (host.ObjectName) without regard to ASCII case has one;
    // nothing for an unknown object or building.
    void StartBuildingSound(std::int32_t object_id, scripted_sound::RuntimeHost& host) const;
};

// Stops the object's loop sound (host.StopLoop).
void StopBuildingSound(std::int32_t object_id, scripted_sound::RuntimeHost& host);

// Reads a sound script document into tables in their initial state. True
// with `error` emptied. False with one message and no path, one of "not a
// sound script document", "too many sprites", "sprite not found", "animation
// not found", "animation sounds given twice", "zero sound count", "too many
// buildings", "building sound not found", "sound not found", "sound script
// names a group it does not define", "invalid array count", "allocation
// failed", "number outside engine range: <value>" (a group limit beyond
// 32 bits, a volume or crowd value beyond the 32-bit float range), or the
// JSON library's own text for a parse error, a missing key, a wrong type or a
// value of the wrong kind. After a failure the tables keep
// what was stored before it, and Free releases all of it. Never throws.
[[nodiscard]] bool ReadSoundScriptDocument(SoundScript& tables, std::string_view text, scripted_sound::Host& host,
                                           std::string& error);

}  // namespace tdm::content
