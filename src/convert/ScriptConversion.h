// The `scripts` step: every object script and every scenario's world script
// of the original game, decoded and written into the pack as plain text under
// a first line naming its kind, then the three vocabulary documents built from
// the engine tables of the original executable.
//
// The original stores a script as a .lde file in which every byte is the
// bitwise complement of the text's byte; the text must be 7-bit. Object
// scripts are the .lde files directly in Data/Script/Object and become
// scripts/object/<name in lower case>.obs; each folder of Data/Scenario holds
// exactly one .lde file, the world script of the scenario the folder's name
// gives an id to (Scenario<n> or SandScenario<n>), which becomes
// scenarios/<id>/world.wsc. The script language is not parsed here.
//
// A .lde file is a file (not a folder) whose name has a dot that is not its
// first character and whose extension from the last dot on is ".lde" in any
// letter case.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"
#include "convert/source/ByteSource.h"

namespace tdm::convert {

// The largest original script file read, in bytes.
inline constexpr std::uint64_t kOriginalScriptLimit = 4194304;

// Runs the step. `count` is set to 0 first and counts the script files
// written (the vocabularies are not counted). The first failure returns false
// with its message; files written before it stay. Scripts are written before
// the executable is read, so an installation without a readable executable
// still yields its scripts but no vocabularies. Two scripts converting to one
// pack path (names differing only in letter case) fail the step before the
// second is written: "two scripts convert to <pack path>: <first native path>
// and <second native path>".
[[nodiscard]] bool ConvertScripts(const ByteSource& source, PackSink& sink, std::int32_t& count, std::string& error);

// directory + "/" + name of every .lde file directly in `directory` (an
// installation path as the source spells it), sorted byte-wise; false with
// "cannot list " + the directory's native path.
[[nodiscard]] bool ListOriginalScripts(const ByteSource& source, std::string_view directory,
                                       std::vector<std::string>& paths, std::string& error);

// Reads the file (ByteSource::ReadFile under kOriginalScriptLimit, whose
// messages pass through) and decodes it; a decoding failure is the file name
// + ": " + DecodeScript's message.
[[nodiscard]] bool ReadOriginalScript(const ByteSource& source, std::string_view path, std::string& text,
                                      std::string& error);

// Complements every byte into `text`. False with "script is empty", or "byte
// <index> is not ASCII" for the first decoded byte of 128 or more.
[[nodiscard]] bool DecodeScript(std::span<const std::uint8_t> bytes, std::string& text, std::string& error);

// Writes the kind's first line (content/ConvertedScript.h) and the text to
// `path` through PackSink::Write; false with the sink's message.
[[nodiscard]] bool WriteConvertedScript(PackSink& sink, std::string_view path, int kind, std::string_view text,
                                        std::string& error);

}  // namespace tdm::convert
