// Text in its three forms, and the conversions between them.
//
// - UTF-8 in narrow strings: every JSON document and the environment.
// - UTF-16 in char16_t strings: the engine's text tables and wide interfaces.
// - Engine text: one byte per character in an 8-bit code page, Windows-1252,
//   with Windows-1250 for Polish content. Only the operations that take a
//   CodePage know about Windows-1250.
//
// The conversions never fail: invalid input becomes U+FFFD or '?'. Only
// ToEngineCodePage raises errors, for document text the engine cannot hold.
// Everything here is free of state except the two reverse maps, which are
// built once, thread-safely, on the first lookup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

namespace tdm::foundation {

// The 8-bit code page of a text: Windows-1252, or Windows-1250 for Polish.
enum class CodePage : std::uint8_t { Windows1252 = 0, Windows1250 = 1 };

// UTF-8 to UTF-16; each byte of an invalid sequence that is not itself a valid
// start gives one U+FFFD.
std::u16string Utf8ToWide(std::string_view utf8);
// UTF-16 to UTF-8; unpaired surrogates give U+FFFD.
std::string WideToUtf8(std::u16string_view wide);

// The engine's own 1252 mapping: 0x80-0x9F through the Windows-1252 table (the
// five unassigned bytes map to the C1 control of the same number), every other
// byte unchanged.
char16_t EngineByteToWideChar(std::uint8_t byte);
// The reverse; units without a byte give '?' and set *converted to false.
std::uint8_t WideCharToEngineByte(char16_t unit, bool* converted = nullptr);
// Byte by byte (any bytes, NUL included); the result has the input's length.
std::u16string EngineTextToWide(std::string_view engine);
std::string WideToEngineText(std::u16string_view wide);

// Engine text of a code page as UTF-8: Windows-1252 as EngineTextToWide
// reads it, Windows-1250 through its published mapping; then WideToUtf8.
std::string EngineTextToUtf8(std::string_view engine, CodePage page);

// Copy a NUL-terminated text into a buffer of `capacity` elements, converting.
// Return the count written including the terminator, or 0 when it did not fit
// (the last element is then NUL; with capacity 0 nothing is written).
std::size_t EngineTextToWideBuffer(const char* text, char16_t* buffer, std::size_t capacity);
std::size_t WideToEngineTextBuffer(const char16_t* text, char* buffer, std::size_t capacity);

// The published mapping of a code page: bytes below 0x80 unchanged, unassigned
// bytes U+FFFD.
char32_t CodePageToUnicode(CodePage page, std::uint8_t byte);
// True and the byte when the code page's reverse map holds the unit.
bool UnicodeToCodePage(CodePage page, char16_t unit, std::uint8_t& byte);
// True when every unit converted; false at the first unit without a byte, with
// `out` holding the bytes converted before it.
bool WideToCodePage(CodePage page, std::u16string_view wide, std::string& out);

// The reverse map of a code page (256 keys); both maps are built on the first call.
const std::unordered_map<char16_t, std::uint8_t>& CodePageReverseMap(CodePage page);

// The engine text of the string at a JSON pointer; the empty text when the
// document has no value there. Throws std::runtime_error
// "<pointer>: text is not representable in the engine code page" when the text
// does not survive the round trip, and the JSON library's errors for a bad
// pointer or a value that is not a string.
std::string ToEngineCodePage(const nlohmann::json& document, std::string_view pointer);

}  // namespace tdm::foundation
