// How the JSON-Schema validator writes values and places in its messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::json_schema {

// The value in the JSON library's compact serialisation (no white space,
// non-ASCII characters as UTF-8), cut to its first 37 bytes plus "..." when it
// is longer than 40 bytes. Only the shown prefix is serialised, so a huge or
// deeply nested value costs little and cannot exhaust the stack. Invalid UTF-8
// in a string is shown as U+FFFD instead of failing.
std::string AbbreviatedDump(const nlohmann::json& value);

// A JSON Pointer token: "~" written as "~0" and "/" as "~1".
std::string EscapePointerToken(std::string_view name);

// The number of UTF-8 code points: the bytes that are not continuation bytes.
std::size_t CodePointCount(std::string_view text);

}  // namespace tdm::json_schema
