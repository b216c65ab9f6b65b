// The state every step of an old-save conversion receives, and the small
// operations the converters share: failing with a message, the text of a
// record, the original's 8-bit and 16-bit text as UTF-8, and the keys of the
// target pack's catalogue index.
//
// A context lives on the stack of one conversion on one thread. It refers to
// its inputs without owning them; all of them outlive it, and only the error
// text is written (once, by the step that fails).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/SaveOrigin.h"
#include "save/oldsave/OldSave.h"
#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

struct ConversionContext {
    // The parsed old save being converted.
    const OldSave& save;
    // The pack's "catalog/index.json": an object of arrays of key texts by
    // catalogue kind ("buildings", "beers", "events", ...), element i being
    // the key of entry i of the original game's list.
    const nlohmann::json& catalog;
    // The target pack's identity, language and tables.
    const save::SaveOrigin& origin;
    // The conversion's one error text, owned by the caller.
    std::string& error;
};

// Replaces the context's error text by `message`; always false, so that a
// converter reports and stops in one statement.
bool FailConversion(ConversionContext& context, std::string message);

// The payload of a text record up to (not including) its first zero byte;
// the whole payload when it has none. A view of the record's bytes.
[[nodiscard]] std::string_view RecordText(const StreamRecord& record);

// The original's 8-bit text as UTF-8: Windows-1250 when the origin's language
// is exactly "pl", Windows-1252 otherwise. A byte the code page leaves
// undefined keeps its own value as its code point (0x81 gives U+0081), so no
// byte of a save is lost.
[[nodiscard]] std::string EngineTextToUtf8(const ConversionContext& context, std::string_view bytes);

// `text` with every byte below 0x20 and the byte 0x7F written as \xNN (two
// upper-case hexadecimal digits), every other byte as it is: save bytes
// quoted in an error text keep it on one line.
[[nodiscard]] std::string PrintableSaveText(std::string_view text);

// The text of a "wstring" record as UTF-8: 16-bit little-endian units from
// index 0 while the index is below the item count and the unit lies whole
// inside the payload, stopping before the first zero unit.
[[nodiscard]] std::string WideRecordText(const StreamRecord& record);

// Whether the catalogue's list `kind` holds exactly the text `key`.
[[nodiscard]] bool CatalogHasKey(const ConversionContext& context, std::string_view kind,
                                 std::string_view key);

// Element `index` of the catalogue's list `kind`; the empty text when the
// catalogue or the list is missing or not of its type, the index lies
// outside the list, or the element is not a text.
[[nodiscard]] std::string CatalogKeyAt(const ConversionContext& context, std::string_view kind,
                                       std::int64_t index);

}  // namespace tdm::convert
