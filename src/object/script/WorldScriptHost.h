// The compiled scripts of the running world: the object scripts, registered
// by name (such as "GuestLogic") and shared by every object of a class, and
// the scenario's one world script.
//
// The world creates the host while it builds its parts; the host sits in the
// game context's world-script-host slot while it exists. Programs handed out
// by FindObjectScript stay valid until Destruct. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "object/script/ObjectScript.h"

namespace tdm::world {
struct WorldScript;
}

namespace tdm::object {

class WorldScriptHost {
public:
    // A new empty host, registered in the game context.
    static WorldScriptHost* Construct();
    // Destructs every program, then the world script, clears the slot and frees the host.
    static void Destruct(WorldScriptHost* host);

    // Appends a new program under `name` (earlier ones of that name stay) and
    // loads the script of `reference` into it; a missing reference is the
    // empty one. Fatal when the script cannot be loaded.
    void AddObjectScript(const char* name, const char* reference);
    // The program of the first entry named exactly `name`; null when none.
    script_program::ObjectScript* FindObjectScript(const char* name);
    // Replaces the world script by a new one loaded from `reference`; the
    // loader's result.
    std::uint32_t LoadScript(const char* reference);

    world::WorldScript* WorldScriptProgram() const { return world_script_; }

    // The registered programs in the order they were added, for reading.
    std::size_t ObjectScriptCount() const { return entries_.size(); }
    const std::string& ObjectScriptName(std::size_t index) const { return entries_.at(index).name; }
    const script_program::ObjectScript* ObjectScriptProgram(std::size_t index) const {
        return entries_.at(index).program.get();
    }

private:
    WorldScriptHost() = default;

    struct Entry {
        std::string name;
        std::unique_ptr<script_program::ObjectScript> program;
    };
    std::vector<Entry> entries_;
    world::WorldScript* world_script_ = nullptr;
};

}  // namespace tdm::object
