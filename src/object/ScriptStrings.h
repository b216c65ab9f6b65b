// The program-wide table of script texts: a text travels inside a ScriptValue
// as a 32-bit handle 0x7E000000 | n, n being its 1-based position here.
//
// Texts are identified by the address they are interned from, as the scripts
// expect: interning the same address again gives the same handle, an equal
// text at another address a new one. The table keeps its own copy of every
// text, so a handle resolves to the text it was made from for the life of the
// process, also after the buffer it came from is freed. When the text at an
// address has changed since it was interned, that address gets a new handle
// (the old handle keeps resolving to the old text). Handles are never
// withdrawn.
//
// The table is built on first use (thread-safe); after that it is used from
// the main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace tdm::object {

inline constexpr std::uint32_t kTextHandleBase = 0x7E000000u;

class ScriptStrings {
public:
    // The table; built on first use.
    static ScriptStrings& Table();

    // The handle of the text at this address; a null pointer gives 0 and adds nothing.
    static std::uint32_t Intern(const char* text);

    // The text of a handle: null unless 0x7E000000 <= handle <= 0x7EFFFFFF and
    // its position lies in the table. The text lives until the process ends.
    static const char* Resolve(std::uint32_t handle);

    // The number of texts in the table.
    std::size_t Size() const { return texts_.size(); }

private:
    ScriptStrings() = default;

    std::deque<std::string> texts_;  // stable addresses, never shrinks
    std::unordered_map<const char*, std::uint32_t> handles_;
};

// The text of a script text handle, for the object-script runtime, the
// world-script interpreter, the objects and the test harness: null for a
// handle outside 0x7E000001 .. 0x7EFFFFFF or past the last interned text.
inline const char* ResolveScriptText(std::uint32_t handle) { return ScriptStrings::Resolve(handle); }

}  // namespace tdm::object
