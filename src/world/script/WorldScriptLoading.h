// Loading world scripts: the process-wide vocabulary that the start-up step
// WorldScript::LoadVocabulary reads, the script root, and the read-and-compile
// step behind WorldScript::Load (WorldScript.h).
//
// The vocabulary and the script root are set once at start-up and only read
// afterwards; everything runs on the main thread except LastLoadResult.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "world/script/WorldScriptVocabulary.h"

namespace tdm::world {

struct WorldScript;
class WorldScriptAllocator;

struct LoadedWorldScriptVocabulary {
    WorldScriptVocabulary vocabulary;  // messages, functions and values
    bool loaded = false;
    std::string error = "not loaded";  // empty after a good load
    std::filesystem::path script_root;
};
const LoadedWorldScriptVocabulary& LoadedWorldVocabulary();

// Reads the converted world script of `reference` under the script root and
// compiles it with a copy of the loaded vocabulary completed by the current
// catalogue's beers and named desire slots. False with the reader's or the
// compiler's message, or "the world script has no state STATE_WORLD_STARTUP";
// `length` is the text's length in characters.
bool ReadAndCompileWorldScript(WorldScript& program, const char* reference, WorldScriptAllocator& allocator,
                               std::uint32_t& length, std::string& error);

}  // namespace tdm::world
