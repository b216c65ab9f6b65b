// The sound script's engine (content::SoundScript) as the game drives it:
// loading it from the pack's "sounds/sound_script.json", the sprite
// animations' and the buildings' sounds while the game runs, and freeing it.
//
// The engine reaches the game through two hosts made on the spot for each
// call: while reading, the sprite bank (the animation names of a sprite) and
// the sample bank (whether a sample exists); while running, the loop-sound
// manager (queued positional sounds, building loops) and the object manager
// (a building's name). The world owns one engine record per world and makes
// it the game context's current engine. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace tdm::content {
struct SoundScript;
}

namespace tdm::audio {

class ScriptedSound {
public:
    ScriptedSound() = delete;

    // Start-up step: the sound script is looked for under the game directory
    // joined with the active pack root; installs the driver of
    // "ui.scripted-sound-checks".
    static void SetUp(const std::filesystem::path& game_directory);
    // Makes the engine the game context's current one and resets its tables.
    static content::SoundScript* ResetEngineState(content::SoundScript* engine);
    // Reads the sound script (the mod overlay's copy first) into the engine;
    // ends the program with "sound script: cannot read <path>" or
    // "sound script: <path>: <reader's message>".
    static void Load(content::SoundScript* engine);
    // Frees the engine's tables and clears the game context's slot.
    static void Unload(content::SoundScript* engine);
    // Queues the next sound of the sprite's animation at the point; false
    // when the script has none for them.
    static bool OnSpriteFrame(content::SoundScript* engine, std::string_view sprite, std::int32_t animation, float x,
                              float y, float z);
    // Starts the object's building loop when the script has one for its name.
    static void StartObjectLoop(content::SoundScript* engine, std::int32_t object_id);
    // Stops the object's loop (fading it out).
    static void StopObjectLoop(std::int32_t object_id);
    // The game context's current engine, or null.
    static content::SoundScript* GetEngine();
    // The sound script's path as Load opens it.
    static std::filesystem::path ScriptPath();
};

// Puts the scripted-sound part into the world's part table: each world then
// owns one engine record, reset and loaded when it is built and unloaded
// before it is freed. Returns true.
bool InstallScriptedSoundPart();

// Same length and equal under ASCII case folding (A-Z to a-z only).
[[nodiscard]] bool StringEqualsNoCase(std::string_view a, std::string_view b);

// Per sprite entry of the engine, in order, the animation count of the
// bank's sprite with the same name (ASCII case ignored); empty when a sprite
// is missing or there is no sprite bank.
[[nodiscard]] std::vector<std::int32_t> SpriteAnimationCounts(const content::SoundScript& engine);

}  // namespace tdm::audio
