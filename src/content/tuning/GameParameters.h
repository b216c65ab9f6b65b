// The game's tuning parameters as the engine keeps them.
//
// The pack's rules/game_parameters.json ("tdm.game_parameters", version 1)
// maps lower-case snake_case names to booleans, integers, floats and strings.
// The engine holds them as a chain of fixed-size slots in document order, each
// named by a typed engine name: a type letter ("b", "i", "f" or "s") and the
// upper-cased document name, so night_day_enabled becomes bNIGHT_DAY_ENABLED.
// The engine asks for names such as bNIGHT_DAY_ENABLED, bPLAY_MOVIE,
// bSOUND_ENABLED, iDAY_LENGTH_IN_SECONDS, iDEBUGFONT_SIZE and sDEBUGFONT_NAME;
// a name without a slot simply is not found, so the asking code keeps its own
// value.
//
// Opening and parsing the file is the caller's work (the game core); this
// reader neither opens files nor validates against the embedded schema, which
// the importer applies when it writes the document. Slots and their text
// buffers come from the caller's allocation function and belong to the table's
// owner, which frees each slot's text buffer and then the slot. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::content {

// Bytes of an engine name and of a text value, the terminating NUL included.
inline constexpr std::size_t kGameParameterNameSize = 256;
inline constexpr std::size_t kGameParameterTextSize = 256;

// One parameter. Only the field of the name's type letter carries a value;
// the others are zero (text: null).
struct GameParameterSlot {
    char name[kGameParameterNameSize] = {};  // the engine name, NUL-terminated
    bool flag = false;                       // "b" parameters
    std::int32_t integer = 0;                // "i" parameters
    float real = 0.0f;                       // "f" parameters
    char* text = nullptr;                    // "s" parameters: a kGameParameterTextSize-byte buffer
    GameParameterSlot* next = nullptr;       // the chain link
};

// Where the reader's memory comes from. `fatal` is a printf-style reporter
// that does not return (the game passes FatalError); `allocate` returns a
// block of the given byte count (the game passes its general-purpose
// allocation). The reader calls `fatal` only when `allocate` gives null. The
// language cannot mark a function pointer as not returning, so a `fatal` that
// returns after all ends the process through std::abort.
struct ParameterAllocator {
    void (*fatal)(const char* format, ...) = nullptr;
    void* (*allocate)(std::size_t bytes) = nullptr;
};

// Reads a parsed document into `table`, which is set to null on entry (a
// table it held before is not freed here). True: one slot per member of
// "parameters", in document order. False: `error` holds one of
//   "not an tdm.game_parameters version 1 document",
//   "parameter '<name>' does not fit an integer",
//   "parameter '<name>': number outside engine range: <value>" (a float beyond
//     the 32-bit float range, refused as the catalogue's number readers do),
//   "string of parameter '<name>' does not fit the engine's value slot",
//   "parameter '<name>' is not a boolean, integer, float or string",
//   "parameter name '<name>' is not lowercase snake_case",
//   "parameter name '<name>' does not fit the engine's name slot",
// names as written in the document; the table stays null and nothing was
// allocated, because slots are made only once every member has passed.
[[nodiscard]] bool ReadGameParameters(GameParameterSlot*& table, const nlohmann::ordered_json& document,
                                      const ParameterAllocator& allocator, std::string& error);

// Allocates a slot, links it at the tail of the chain (or as the head of an
// empty table) and stores the engine name (at most 255 bytes, the caller's
// guarantee), the three values and, when a text is given, a copy of it in a
// fresh kGameParameterTextSize-byte buffer (at most 255 bytes, likewise).
void AppendGameParameterSlot(GameParameterSlot*& table, std::string_view engine_name, bool flag,
                             std::int32_t integer, float real, std::optional<std::string_view> text,
                             const ParameterAllocator& allocator);

}  // namespace tdm::content
