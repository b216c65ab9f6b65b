/*
 * Owns the compiled object scripts and the single world script while a world exists. Construct
 * puts the host in the game context, AddObjectScript and LoadScript fill it, and Destruct takes
 * everything down again. Object scripts are handled directly, while the world script is created,
 * loaded and freed through the registered WorldScriptLoader. That loader must therefore be
 * registered for LoadScript, and for Destruct whenever a world script is held.
 */
#include "object/script/WorldScriptHost.h"

#include <utility>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "foundation/FatalInvariant.h"
#include "object/script/ScriptServices.h"

namespace tdm::object {

namespace {

foundation::Counter g_construct("world-script-host.construct");
foundation::Counter g_add_object_script("world-script-host.add-object-script");
foundation::Counter g_find_object_script("world-script-host.find-object-script");
foundation::Counter g_load_script("world-script-host.load-script");
foundation::Counter g_destruct("world-script-host.destruct");

WorldScriptLoader& Loader() {
    WorldScriptLoader* loader = GetWorldScriptLoader();
    if (loader == nullptr) {
        foundation::FatalInvariant("world-script-host.load-script", "no world-script loader registered");
    }
    return *loader;
}

}  // namespace

WorldScriptHost* WorldScriptHost::Construct() {
    g_construct.Bump();
    auto* host = new WorldScriptHost();
    game::SetWorldScriptHost(host);
    return host;
}

void WorldScriptHost::AddObjectScript(const char* name, const char* reference) {
    // Value-initialised: the record starts zero-filled.
    entries_.push_back({name != nullptr ? name : "", std::make_unique<script_program::ObjectScript>()});
    // The program lives in its own allocation, so its address holds when `entries_` grows and
    // moves its entries. Pointers handed out earlier by FindObjectScript depend on this.
    script_program::ObjectScript& program = *entries_.back().program;
    script_program::ObjectScript::Construct(program);
    script_program::ObjectScript::Load(program, reference != nullptr ? reference : "");
    g_add_object_script.Bump();
}

script_program::ObjectScript* WorldScriptHost::FindObjectScript(const char* name) {
    g_find_object_script.Bump();
    const std::string_view wanted = name != nullptr ? name : "";
    for (Entry& entry : entries_) {
        if (entry.name == wanted) {
            return entry.program.get();
        }
    }
    return nullptr;
}

std::uint32_t WorldScriptHost::LoadScript(const char* reference) {
    // The loader is fetched before the old script is given up, so the missing-loader check comes
    // before any change.
    WorldScriptLoader& loader = Loader();
    if (world_script_ != nullptr) {
        // The member is already null while the loader frees the program, so WorldScriptProgram()
        // doesn't return a program that is being torn down.
        loader.Destruct(std::exchange(world_script_, nullptr));
    }
    world_script_ = loader.Construct();
    const std::uint32_t result = loader.Load(world_script_, reference != nullptr ? reference : "");
    g_load_script.Bump();
    return result;
}

// `host` must not be null. Each program needs its own Destruct before clear() releases the record
// that holds it.
void WorldScriptHost::Destruct(WorldScriptHost* host) {
    for (Entry& entry : host->entries_) {
        script_program::ObjectScript::Destruct(*entry.program);
    }
    host->entries_.clear();
    if (host->world_script_ != nullptr) {
        Loader().Destruct(std::exchange(host->world_script_, nullptr));
    }
    // The slot is emptied only if it still names this host; a host constructed later keeps its
    // registration.
    if (game::GameContext::Get().worldScriptHost == host) {
        game::SetWorldScriptHost(nullptr);
    }
    delete host;
    g_destruct.Bump();
}

}  // namespace tdm::object
