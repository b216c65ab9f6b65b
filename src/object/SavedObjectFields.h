// Decoders of the fields of a saved object.
//
// Each entry of a save document's "objects" list keeps its state in
// sub-objects named after the object's parts ("sprite", "base", "guest" ...),
// and the object readers address a field by a dotted name such as
// "guest.best_type". These decoders turn one such field into a fixed-size
// member of a live object. Every decoder takes a missing field and a JSON
// null as "not stored" and gives the member its empty value; a wrong value is
// a one-line error and false, with the destination left as each one says.
// The object reader puts the entry and the field name in front of the first
// error. Nothing here logs, throws or bumps a counter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::object {

// What a load knows of the installed pack: a converter from UTF-8 to the
// engine code page (text, buffer size, out text; false for a character outside
// the code page) and a lookup of catalogue building keys (key -> kind number,
// negative when the catalogue has no such building). Either may be empty.
struct FieldReadContext {
    std::function<bool(std::string_view utf8, std::size_t buffer_size, std::string& out)> to_code_page;
    std::function<std::int32_t(std::string_view key)> building_kind;
};

// The value of a dotted field name, or null: the part before the first "."
// names a member object, the whole rest one key inside it.
const nlohmann::json* FindJsonField(const nlohmann::json& object, std::string_view name);

// A list of exactly `count` elements: null gives 0, booleans 0 or 1, integers
// 0-255 themselves. Errors "not a list of <count>" and "not a byte" (the bytes
// before the bad element keep their new values).
bool ReadJsonByteArray(const nlohmann::json* field, std::uint8_t* destination, std::size_t count,
                       std::string& error);

// A list of exactly `count` floats (numbers or "f32:" and 8 hexadecimal
// digits); null gives 0. Errors "not a list of <count>" and "not a float".
bool ReadJsonFloatArray(const nlohmann::json* field, float* destination, std::size_t count, std::string& error);

// A wide name of at most 127 UTF-16 units; missing or null gives an empty
// text. Errors "not a text" and "name of <n> characters" (the member keeps its
// old text).
bool ReadJsonName(const nlohmann::json* field, std::u16string& member, std::string& error);

// A text converted to the engine code page, shorter than `buffer_size` bytes;
// missing or null gives "". Errors "text outside the pack's code page" and
// "text of <n> bytes"; the result is then empty.
std::string JsonTextToCodePage(const nlohmann::json* field, const FieldReadContext& context, std::size_t buffer_size,
                               std::string& error);

// JsonTextToCodePage into a zero-terminated buffer of `buffer_size` bytes,
// which is left unchanged on failure.
bool ReadJsonText(const nlohmann::json* field, const FieldReadContext& context, char* buffer,
                  std::size_t buffer_size, std::string& error);

// True for "guest.best_type", "guest.worst_type" and "guest.current_type".
bool IsGuestBuildingTypeField(std::string_view name);

// A catalogue building key: missing gives kind 0, null -1. Errors "not a
// catalog building key" and "no catalog building <key>" (kind -1 without a lookup).
bool ReadJsonBuildingKey(const nlohmann::json* field, const FieldReadContext& context, std::int32_t& kind,
                         std::string& error);

// A member the load applies after the objects exist, as a float: a number,
// a boolean as 0 or 1, or the f32 text the writer gives infinities and NaNs;
// anything else throws the JSON library's type error for the loader to report.
float LateJsonFloat(const nlohmann::json& value);

}  // namespace tdm::object
