// The field readers that every catalogue parser shares: references between
// catalogue kinds, engine texts, enumeration names and terrain masks.
//
// They work on parsed entry documents during one catalogue read and report
// every failure by throwing one line of text (std::runtime_error, or the JSON
// library's own exception for a member of the wrong type); only the catalogue
// read catches, and it puts the path of the entry being parsed in front.
// A destination is left unchanged when its reader throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::content {

struct CatalogReader;

// The id of the entry of `kind` whose "key" equals `value` as a JSON value
// (so a number never matches a key): its position in the kind's index list,
// the first match counting. Throws "missing <kind> reference <value as
// compact JSON>" when no entry matches, and std::out_of_range when the reader
// holds no list for the kind.
[[nodiscard]] std::int32_t ResolveCatalogReference(const CatalogReader& reader, std::string_view kind,
                                                   const nlohmann::json& value);

// Resolves a list of references into fixed id slots: element i into slot i,
// `count` set to the number of elements before the first one is resolved.
// A null list counts as empty. More elements than slots throw
// "<kind>: engine slot capacity exceeded" before anything is written.
void ResolveCatalogReferences(const CatalogReader& reader, std::span<std::int32_t> slots, std::int32_t& count,
                              std::string_view kind, const nlohmann::json& list);

// The string at the JSON pointer (such as "/name") in the engine code page;
// an absent member gives the empty text. Throws "<pointer>: text is not
// representable in the engine code page", or the JSON library's type error
// for a value that is not a string.
void ReadEngineText(std::string& destination, const nlohmann::json& document, std::string_view pointer);

// ReadEngineText for a field of `capacity` bytes that keeps a terminating
// zero: a converted text of `capacity` bytes or more throws
// "<pointer>: engine string capacity exceeded".
void ReadBoundedEngineText(std::string& destination, const nlohmann::json& document, std::string_view pointer,
                           std::size_t capacity);

// The same into a fixed text field; the capacity is the field's size and the
// bytes after the text are zeroed.
void ReadBoundedEngineText(std::span<char> field, const nlohmann::json& document, std::string_view pointer);

// The position of the first name equal to `value` as a JSON value. Throws
// "unrecognized enum value <value as compact JSON>" when none is equal.
[[nodiscard]] std::int32_t ParseEnumIndex(const nlohmann::json& value,
                                          std::span<const std::string_view> names);

// The terrain bits of a list of terrain names: land 0x01, beach 0x02,
// shallow_water 0x04, deep_sea 0x08, path 0x80. A single value that is not a
// list counts as a list of one, null as an empty list; repeats are harmless.
// Throws "unrecognized enum value <element>" for any other element.
[[nodiscard]] std::uint32_t ParseTerrainMask(const nlohmann::json& list);

}  // namespace tdm::content
