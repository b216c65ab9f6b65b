// The "scripts-dump" command: the shape of every compiled script of the
// running world in scripts-dump.json of the game directory, so that a test
// sees whether the script compilers built the same programs.
//
// One compact JSON object and a line break: "mapName", "world" ({"current",
// "states": [{"name", "state"}]}) and "objects" ([{"name", "states"}]), in
// table order. A state object holds "id", "numHandlers" (the full count),
// "handlers" (at most 5 for the world script, 30 for an object script, each
// {"id", "receipt", "send"}), "entry", "exit" and "update": a command list's
// length counts the nodes reached along its links, at most 100000, so a loop
// ends. Names go through the JSON escapes. A program whose state count is
// past its state table (10 world, 60 object states), or a handler count past
// the handler table, gives no file. The file is replaced in one step: a
// failed write keeps the older one. Main thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::world {
struct WorldScript;
}
namespace tdm::script_program {
struct ObjectScript;
}

namespace tdm::test {

// What the dump reads of a world.
struct ScriptsDumpSource {
    struct ObjectEntry {
        std::string_view name;
        const script_program::ObjectScript* program = nullptr;
    };
    std::string_view map_name;
    const world::WorldScript* world_script = nullptr;
    bool has_table = false;                               // the world's object-script table exists
    const world::WorldScript* table_world_script = nullptr;  // the world script the table belongs to
    std::vector<ObjectEntry> objects;
};

// Sets the output path to `directory` joined with "scripts-dump.json".
void ScriptsDumpPath(const std::filesystem::path& directory);
[[nodiscard]] const std::filesystem::path& ScriptsDumpFile();

// True when `name` is "scripts-dump", whatever the outcome.
bool ScriptsDumpCommand(std::string_view name, const std::vector<std::string>& args);

// The text of the running world (false without one) or of `source`; false,
// `out` unchanged, when there are no scripts or they are not consistent.
[[nodiscard]] bool BuildScriptsDumpText(std::string& out);
[[nodiscard]] bool BuildScriptsDumpText(const ScriptsDumpSource& source, std::string& out);

// The length of a command list: nodes reached along `next` from `head`, at
// most 100000.
template <typename Node>
[[nodiscard]] long CommandListLength(const Node* head) {
    constexpr long kLongest = 100000;
    long n = 0;
    for (const Node* node = head; node != nullptr && n < kLongest; node = node->next) {
        ++n;
    }
    return n;
}

}  // namespace tdm::test
