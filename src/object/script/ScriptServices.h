// What the object scripts and the script host ask of the subsystems above
// the object core: the sound system's 3D samples and the world-script
// program. The owners register themselves here while they exist; a null
// registration means the service is absent (a PlaySound then plays nothing;
// loading a world script without a loader is a broken invariant).
#pragma once

#include <cstdint>

namespace tdm::world {
struct WorldScript;
}

namespace tdm::object {

class ScriptSoundServices {
public:
    virtual ~ScriptSoundServices() = default;
    // Plays the named sample at the position; the 3D channel, or -1.
    virtual std::int32_t PlaySample3D(const char* name, float x, float y, float z, std::uint32_t flags,
                                      std::int32_t tag) = 0;
};

// The world-script program's life, owned by the world-script side.
class WorldScriptLoader {
public:
    virtual ~WorldScriptLoader() = default;
    // Creates a zero-filled program and prepares it (WorldScript::Construct).
    virtual world::WorldScript* Construct() = 0;
    // Frees everything the program holds, then the program itself.
    virtual void Destruct(world::WorldScript* program) = 0;
    // Reads and compiles the converted world script of the reference; its
    // result (the script's length). Fatal on failure.
    virtual std::uint32_t Load(world::WorldScript* program, const char* reference) = 0;
};

ScriptSoundServices* GetScriptSoundServices();
void SetScriptSoundServices(ScriptSoundServices* services);
WorldScriptLoader* GetWorldScriptLoader();
void SetWorldScriptLoader(WorldScriptLoader* loader);

}  // namespace tdm::object
