// The reader of the original game's settings lists: the game parameters
// ("Data/Script/GameParameters.pis") and the scenario files (".pis" files with
// keys such as WORLD_MAPFILENAME) hold one setting per line, a key in single
// quotes followed by a value, a number or a text in double quotes.
//
// The reader follows the original game's scan, oddities included, so that a
// converted file holds what the game itself read from it:
// - lines are found by their quotes, not by line ends; stray text between
//   settings is skipped;
// - a "token byte" is one of 33 ('!') to 121 ('y'): the space, the control
//   bytes, 'z', '{', '|', '}', '~', 127 and every byte from 128 up separate;
// - after any byte that is not a single quote, a '/' starts a comment that
//   runs to the next carriage return (with bare line feeds it may swallow the
//   rest of the text);
// - a value is a run of token bytes, or a double-quoted text with its quotes.
// The reader never fails: a value that is neither a number nor a quoted text
// gives a line of type 0, and callers decide what that means. Bytes are kept
// as they are (no character conversion). No state; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert {

// The types of a line's value.
inline constexpr int kKeyValueNone = 0;
inline constexpr int kKeyValueString = 1;
inline constexpr int kKeyValueNumber = 2;

struct KeyValueLine {
    std::string key;                // the bytes between the key's single quotes
    int type = kKeyValueNone;       // kKeyValueNone, kKeyValueString or kKeyValueNumber
    bool has_string = false;        // set for type kKeyValueString
    std::string string;             // without its double quotes; empty unless has_string
    bool has_number = false;        // set for type kKeyValueNumber
    float number = 0.0f;            // 0 unless has_number
};

// Walks the text as the game does and calls `line` (when set) with the key's
// opening-quote position, the value's position and the value's length for
// every setting found, in text order; returns the number of settings. Every
// position lies in [0, length]. A negative length reads as 0.
int ForEachKeyValueLine(const char* text, int length,
                        const std::function<void(int keyQuote, int value, int valueLength)>& line);

// ForEachKeyValueLine without a callback.
int CountKeyValueLines(const char* text, int length);

// One record per setting, in text order.
[[nodiscard]] std::vector<KeyValueLine> ReadKeyValueLines(const char* text, int length);
[[nodiscard]] std::vector<KeyValueLine> ReadKeyValueLines(std::span<const std::uint8_t> bytes);

// The value part of a record (the key is left empty): a number when the value
// starts with '-', '.' or a digit; else a string when it holds two double
// quotes (the bytes from its second byte up to its second double quote); else
// type kKeyValueNone.
[[nodiscard]] KeyValueLine ParseKeyValueValue(const char* value, int length);

// The game's decimal reader: an optional '-', digits, then optionally '.' and
// fraction digits, the k-th adding digit x w^k with w the float nearest 0.1
// (so 9.81 reads as the game read it); no '+', no exponent; the first other
// byte, or the end of `value`, ends the number. No digits give 0 (or -0).
[[nodiscard]] double ParseDecimal(std::string_view value);

// True when the records are equal; otherwise false with `field` (when not
// null) set to the first field that differs: "key", "type", "string" or
// "number" (numbers compare by their 32-bit patterns, so 0 and -0 differ).
[[nodiscard]] bool CompareKeyValueLines(const KeyValueLine& a, const KeyValueLine& b, std::string* field);

// The last line whose key equals `name` with ASCII letters compared without
// case, or null. The pointer points into `lines`.
[[nodiscard]] const KeyValueLine* FindKeyValue(std::span<const KeyValueLine> lines, std::string_view name);

// The number of FindKeyValue's line when its type is kKeyValueNumber.
[[nodiscard]] std::optional<float> FindKeyValueNumber(std::span<const KeyValueLine> lines, std::string_view name);

// The string of FindKeyValue's line when its type is kKeyValueString.
[[nodiscard]] std::optional<std::string> FindKeyValueString(std::span<const KeyValueLine> lines,
                                                            std::string_view name);

}  // namespace tdm::convert
