// The images step: the original game's stand-alone pictures and its palette
// toning table as pack files.
//
// Every picture is decoded twice. The importer's strict readers check the
// file first and name any fault precisely; then the game's own decoders read
// the same bytes, and it is their result that is stored, so a converted PNG
// holds exactly the size, depth, palette and pixels the game would have
// obtained. A file the strict reader accepts but the game's decoder does not
// is refused ("unsupported engine image layout").
//
// Files, in this order: sprites/palette_modifiers.png and .json (from
// Data/Sprites/PaletteModifiers.bin: 12 tables of 64 RGB colours), the cursor
// images/cursor.png and .json (Data/cursor.tga, palette index 0 transparent
// for the strict check), one images/screens/<key>.png per TGA of Data/Screens
// in ascending byte order of the key (the file name without its extension,
// lower-cased, of a-z, 0-9 and '_'), and images/haze/0.png to 5.png
// (Data/Haze/wibble_00.tif to wibble_05.tif). Installation names are matched
// without regard to case. The step runs on the calling thread and stops at
// the first fault; what it stored before stays in the pack.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/PackSink.h"
#include "convert/StepDocuments.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// Every installation file of the step is read whole, at most this many bytes.
inline constexpr std::uint64_t kImageReadLimit = 67108864;

// The whole step. `count` is set to 0 and grows by one per file stored,
// whatever the result. False with one line in `error` (a schema report may
// span lines); standard exceptions are caught and reported by their text.
// When `report` is given it is emptied and receives "warning: <native path>:
// a <bits>-bit screen, which the game does not draw (it draws 8-bit screens
// only)" per screen that the game's decode does not give as an 8-bit picture.
[[nodiscard]] bool ConvertImages(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                 int& count, std::string& error, std::vector<std::string>* report = nullptr);

// Resolves the installation path without regard to case and reads the file
// (at most kImageReadLimit bytes). False with "missing installation file: " +
// path, or ByteSource::ReadFile's message.
[[nodiscard]] bool ReadInstallFile(const ByteSource& source, std::string_view path, std::vector<std::uint8_t>& bytes,
                                   std::string& error);

// The 2304-byte table as a 64 x 12 RGB PNG and its tdm.palette_modifiers
// document. False with "PaletteModifiers.bin must contain 2304 bytes",
// "cannot encode palette modifiers", a schema report or the writer's message.
[[nodiscard]] bool ConvertPaletteModifiers(std::span<const std::uint8_t> bytes, const json_schema::Registry& registry,
                                           const FileWriter& write, std::string& error);

// The strict check of a picture and its PNG: the TIFF's indices as gray, the
// TGA's RGBA. False with the reader's message or "cannot encode image".
[[nodiscard]] bool DecodeImageToPng(std::span<const std::uint8_t> bytes, bool isTiff, bool transparentIndex0,
                                    std::vector<std::uint8_t>& png, std::string& error);

// DecodeImageToPng, then the PNG of the game's decode of the same bytes
// (indexed with its palette when it has one); `bits`, when given, gets the
// decode's bits per pixel. False with DecodeImageToPng's message,
// "unsupported engine image layout" or "cannot encode engine image".
[[nodiscard]] bool ConvertEngineImage(std::span<const std::uint8_t> bytes, bool isTiff, bool transparentIndex0,
                                      std::vector<std::uint8_t>& png, std::string& error,
                                      std::int32_t* bits = nullptr);

}  // namespace tdm::convert
