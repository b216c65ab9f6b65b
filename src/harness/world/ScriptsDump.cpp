/*
 * Walks the compiled scripts of the running world and writes their shape as JSON text to a file.
 * The command handler checks that the game is ready, one builder collects pointers and views into
 * the live world, and the other builder checks that source and turns it into text. Only finished
 * text reaches the caller, so a refusal halfway through writes no file. The output path is shared
 * static state: it has to be set before the command runs, as an empty path makes the command fail.
 */
#include "harness/world/ScriptsDump.h"

#include <cstdint>

#include "context/GameContext.h"
#include "foundation/FileReplace.h"
#include "foundation/Log.h"
#include "game/Game.h"
#include "harness/world/WorldParamsJsonWriter.h"
#include "object/script/ObjectScript.h"
#include "object/script/WorldScriptHost.h"
#include "world/World.h"
#include "world/script/WorldScript.h"

namespace tdm::test {
namespace {

// These cap the handlers listed per state, not the count reported: a world state with 7 handlers
// gives numHandlers 7 and five entries.
constexpr std::int32_t kWorldHandlersWritten = 5;
constexpr std::uint32_t kObjectHandlersWritten = 30;

// Holding the path in a function-local static means it is constructed on first use, whichever of
// the setter, the getter or the command comes first.
std::filesystem::path& ScriptsPath() {
    static std::filesystem::path path;
    return path;
}

void Lists(WorldParamsJsonWriter& w, long entry, long exit, long update) {
    w.KeyInt("entry", entry);
    w.KeyInt("exit", exit);
    w.KeyInt("update", update);
}

// Returns false on a negative handler count, before anything is written for the state. A count
// above the cap is accepted and only the list is shortened.
bool WorldState(WorldParamsJsonWriter& w, const world::WorldScriptState& state) {
    if (state.handler_count < 0) {
        return false;
    }
    w.BeginObject();
    // The cast makes the id unsigned before it is written, so -1 would be passed on as 4294967295.
    w.KeyInt("id", static_cast<std::uint32_t>(state.state_id));
    w.KeyInt("numHandlers", state.handler_count);
    w.Key("handlers");
    w.BeginArray();
    const std::int32_t shown = state.handler_count < kWorldHandlersWritten ? state.handler_count : kWorldHandlersWritten;
    for (std::int32_t h = 0; h < shown; ++h) {
        const world::WorldScriptHandler& handler = state.handlers[static_cast<std::size_t>(h)];
        w.BeginObject();
        w.KeyInt("id", static_cast<std::uint32_t>(handler.message_id));
        w.KeyInt("receipt", CommandListLength(handler.receipt));
        w.KeyInt("send", CommandListLength(handler.send));
        w.EndObject();
    }
    w.EndArray();
    Lists(w, CommandListLength(state.entry), CommandListLength(state.exit), CommandListLength(state.update));
    w.EndObject();
    return true;
}

// Unlike WorldState this cannot refuse: the count is unsigned, and the cap bounds the loop.
void ObjectState(WorldParamsJsonWriter& w, const script_program::ObjectScriptState& state) {
    w.BeginObject();
    w.KeyInt("id", state.state);
    w.KeyInt("numHandlers", state.handler_count);
    w.Key("handlers");
    w.BeginArray();
    const std::uint32_t shown = state.handler_count < kObjectHandlersWritten ? state.handler_count : kObjectHandlersWritten;
    for (std::uint32_t h = 0; h < shown; ++h) {
        const script_program::ObjectScriptHandler& handler = state.handlers[h];
        w.BeginObject();
        w.KeyInt("id", handler.message);
        w.KeyInt("receipt", CommandListLength(handler.on_receipt));
        w.KeyInt("send", CommandListLength(handler.on_send));
        w.EndObject();
    }
    w.EndArray();
    Lists(w, CommandListLength(state.on_entry), CommandListLength(state.on_exit), CommandListLength(state.on_update));
    w.EndObject();
}

}  // namespace

void ScriptsDumpPath(const std::filesystem::path& directory) { ScriptsPath() = directory / "scripts-dump.json"; }

const std::filesystem::path& ScriptsDumpFile() { return ScriptsPath(); }

// Works from `source` alone, without touching the running game, so a caller can pass in scripts of
// its own.
bool BuildScriptsDumpText(const ScriptsDumpSource& source, std::string& out) {
    const world::WorldScript* script = source.world_script;
    // The null test must come first, since the later tests read through `script`. A table that
    // belongs to a different world script is refused as inconsistent, and the count limits keep
    // the loop below inside the state arrays.
    if (script == nullptr || !source.has_table || source.table_world_script != script || script->state_count < 0 ||
        script->state_count > world::kWorldScriptStateLimit) {
        return false;
    }
    WorldParamsJsonWriter w;
    w.BeginObject();
    w.KeyString("mapName", source.map_name);
    w.Key("world");
    w.BeginObject();
    w.KeyInt("current", script->current_state);
    w.Key("states");
    w.BeginArray();
    for (std::int32_t i = 0; i < script->state_count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        w.BeginObject();
        w.KeyString("name", script->names[index]);
        w.Key("state");
        // Leaving here abandons a half-written document, which is harmless because it lives in the
        // local writer and `out` is assigned only at the end.
        if (!WorldState(w, script->states[index])) {
            return false;
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.Key("objects");
    w.BeginArray();
    for (const ScriptsDumpSource::ObjectEntry& entry : source.objects) {
        const script_program::ObjectScript* program = entry.program;
        // The count is unsigned, so an upper bound is enough to keep the state loop inside the
        // table.
        if (program == nullptr || program->state_count > script_program::kMaxStates) {
            return false;
        }
        w.BeginObject();
        w.KeyString("name", entry.name);
        w.Key("states");
        w.BeginArray();
        for (std::uint32_t s = 0; s < program->state_count; ++s) {
            ObjectState(w, program->states[s]);
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    out = w.Take();
    out += '\n';
    return true;
}

bool BuildScriptsDumpText(std::string& out) {
    const world::World* world = game::GetWorld();
    if (world == nullptr) {
        return false;
    }
    // The source borrows from the world and its script host instead of copying, so it is used up
    // within this call.
    ScriptsDumpSource source;
    source.map_name = world->map_id;
    source.world_script = world->script();
    // Without a host `has_table` stays false, and the other overload then refuses the source.
    if (const object::WorldScriptHost* host = world->script_host()) {
        source.has_table = true;
        source.table_world_script = host->WorldScriptProgram();
        for (std::size_t i = 0; i < host->ObjectScriptCount(); ++i) {
            source.objects.push_back({host->ObjectScriptName(i), host->ObjectScriptProgram(i)});
        }
    }
    return BuildScriptsDumpText(source, out);
}

bool ScriptsDumpCommand(std::string_view name, const std::vector<std::string>& args) {
    if (name != "scripts-dump") {
        return false;
    }
    const game::Game* core = game::GetGame();
    // Requires a world, a game core at state index 0 and no arguments; any other case logs a
    // failure and still counts as handled.
    if (!args.empty() || game::GetWorld() == nullptr || core == nullptr || core->StateIndex() != 0) {
        foundation::LogPrint("autotest: FAILED scripts-dump needs settled gameplay and no arguments");
        return true;
    }
    std::string text;
    if (!BuildScriptsDumpText(text)) {
        foundation::LogPrint("autotest: FAILED scripts-dump: the world has no (consistent) scripts");
        return true;
    }
    std::string error;
    // The empty test runs first, so no replacement is tried before ScriptsDumpPath has set a path.
    if (ScriptsPath().empty() ||
        !foundation::ReplaceFileContents(ScriptsPath(), text, error, foundation::Durability::kUnsynced)) {
        foundation::LogPrint("autotest: FAILED scripts-dump cannot write %s", PathText(ScriptsPath()).c_str());
        return true;
    }
    // The host needs no null test here: the text could be built only because a host was present.
    const object::WorldScriptHost* host = game::GetWorld()->script_host();
    foundation::LogPrint("autotest: scripts-dump objects=%zu bytes=%zu", host->ObjectScriptCount(), text.size());
    return true;
}

}  // namespace tdm::test
