// The `texts` step: every installed text table (Data/text_<language>.lde, a
// stream of inverted bytes holding UTF-16LE quoted strings that alternate
// key, value) becomes the text document text/<code>.json of the pack.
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

// One key and its value as the table stores them: the key narrowed to one
// byte per (ASCII) unit, the value in raw units.
struct TextTablePair {
    std::string key;
    std::u16string value;
};

// Most pairs a table yields; the rest of the file is ignored.
inline constexpr std::size_t kMaxTextTablePairs = 4500;

// Inverts every byte and pairs them, low byte first, into units. False with
// "text table is empty or has an odd size" for zero or an odd count of bytes.
[[nodiscard]] bool DecodeTextTableUnits(std::span<const std::uint8_t> bytes, std::u16string& units,
                                        std::string& error);

// The pairs of a table, duplicates kept in file order. The scan for a
// quotation mark starts at the second unit; a string ends at the next mark
// or the end of the text and keeps only its units before a NUL. A key left
// without a value is dropped. Fails with the message of DecodeTextTableUnits
// or "text key is not ASCII".
[[nodiscard]] bool DecodeTextTable(std::span<const std::uint8_t> bytes, std::vector<TextTablePair>& pairs,
                                   std::string& error);

// Decodes one table, widens its values (units 0x00-0xFF through Windows-1250
// for "pl", Windows-1252 otherwise; a byte the code page lacks stays as its
// unit), checks and writes text/<code>.json through `write`. Messages: those
// of DecodeTextTable, "text table has no pairs", "text value of <key> has an
// unpaired surrogate", the validator's and the writer's.
[[nodiscard]] bool ConvertTextTable(std::string_view code, std::span<const std::uint8_t> bytes,
                                    const json_schema::Registry& registry, const FileWriter& write,
                                    std::string& error);

// Converts every installed table in the fixed language order; `count` is
// the number of documents written, which stay when a later table fails.
// Messages: the reader's, "<file name>: <message of ConvertTextTable>", and
// "no text tables found in installation Data/".
[[nodiscard]] bool ConvertTexts(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                int& count, std::string& error);

}  // namespace tdm::convert
