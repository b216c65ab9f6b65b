// The `fonts` step: the original game's bitmap fonts become fonts/<name>.json
// (kind "tdm.font") and fonts/<name>.png (the atlas, 8-bit gray+alpha).
//
// A font of the installation is three files in Data/Fonts: the metrics
// "<Name>texcoord.dat" (2,056 bytes: point size, bold flag, then the left,
// top, right and bottom edge of each of the 256 byte codes, all little-endian),
// the kerning table "<name>.dat" (65,536 signed bytes, the pair (i, j) at
// i x 255 + j: the rows overlap by one byte and the last 255 bytes are never
// read, as in the game) and the atlas "<name>.tiff" (palette TIFF whose
// pixels are coverage levels 0-3). The font's name is the metrics file's name
// without "texcoord.dat", lower-cased; the companions are found without
// regard to letter case. Byte codes become code points through Windows-1250
// for names containing "pol", Windows-1252 for all others; bytes the code
// page leaves unassigned get no glyph and no kerning.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "convert/PackSink.h"
#include "convert/StepDocuments.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// The sizes the step reads at most, and the exact sizes of the two tables.
inline constexpr std::uint64_t kFontMetricsSize = 2056;
inline constexpr std::uint64_t kFontKerningTableSize = 65536;
inline constexpr std::uint64_t kFontAtlasLimit = 67108864;

// Converts one font and writes fonts/<name>.png, then (only when that worked)
// fonts/<name>.json through `write`. `name` is used as given. False with one
// message: "invalid font metrics or kerning size", a message of
// DecodeFontTiff, "unsupported font pixel bits", "font rectangle outside
// atlas", the validator's report (a name that is no content key, among
// others), "cannot encode font atlas" or the writer's. Out-of-memory and
// JSON library exceptions propagate.
[[nodiscard]] bool ConvertFont(std::string_view name, std::span<const std::uint8_t> metrics,
                               std::span<const std::uint8_t> kerning, std::span<const std::uint8_t> tiff,
                               const json_schema::Registry& registry, const FileWriter& write, std::string& error);

// Converts every font of Data/Fonts in name order; `count` is set to 0 first
// and counts the files written, which stay when a later font fails.
// Messages: "missing installation Data/Fonts", "ambiguous font name" (two
// metrics files with one lower-cased name), "no font metrics found",
// "missing font companion: <name>", and "<name>: " followed by the reader's
// message or ConvertFont's. A standard exception ends the step with its text.
[[nodiscard]] bool ConvertFonts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                int& count, std::string& error);

}  // namespace tdm::convert
