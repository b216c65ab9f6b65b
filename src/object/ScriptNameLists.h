// The built-in name lists of the two script languages: the object-script
// functions (179 entries) and values (223), the world-script functions (9) and
// the world-script values named by a bare word (35). Each is a list of {id,
// name} in the order of the program's constant table, built on first use
// (thread-safe) and never changed. The vocabularies copy them into their
// function and value tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::object {

struct ScriptNameEntry {
    std::int32_t id = 0;
    std::string name;
};

const std::vector<ScriptNameEntry>& ObjectScriptFunctionNames();
const std::vector<ScriptNameEntry>& ObjectScriptValueNames();
const std::vector<ScriptNameEntry>& WorldScriptFunctionNames();
const std::vector<ScriptNameEntry>& WorldScriptValueNames();

}  // namespace tdm::object
