// The world-script compiler: turns the text of a scenario's world script
// (the converted world.wsc without its first line) into a WorldScript
// program, resolving every name through a WorldScriptVocabulary.
//
// A compile is one transaction: it either adds all of the text's states to
// the program or, on the first error, throws and leaves the program exactly
// as it was before the call (lists, names, counts and links), with every
// block it obtained handed back to the allocator. The parse errors carry
// fixed texts without line or column. Main thread; the compiler reads no
// clock and no random numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "world/script/WorldScript.h"

namespace tdm::world_script_parse {

class ParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowWorldScriptParseError(const std::string& message);

}  // namespace tdm::world_script_parse

namespace tdm::world {

struct WorldScriptVocabulary;

// Where every node, payload and text of a program comes from and goes back to.
class WorldScriptAllocator {
public:
    virtual ~WorldScriptAllocator() = default;
    // A block of `size` bytes, or null when none can be had.
    virtual void* Allocate(std::size_t size) = 0;
    virtual void Free(void* block) = 0;
};

// The general heap; one process-wide instance.
WorldScriptAllocator& HeapWorldScriptAllocator();

// A beer name to its beer id; may end the program for an unknown name.
using WorldScriptBeerResolver = std::function<std::int32_t(const char* name)>;

// Compiles `length` bytes of `text` (no terminator needed) into `program`.
// `beers` may be empty (a Disaster beer option then fails); `given` may be
// null, else it receives the options each BoatEvent, Disaster and Weather
// payload was written with. Throws world_script_parse::ParseError, or
// std::bad_alloc when the allocator has no block; the program is then
// unchanged.
void CompileWorldScript(WorldScript& program, const char* text, std::size_t length,
                        const WorldScriptVocabulary& vocabulary, WorldScriptAllocator& allocator,
                        const WorldScriptBeerResolver& beers, WorldScriptGivenParts* given);

}  // namespace tdm::world
