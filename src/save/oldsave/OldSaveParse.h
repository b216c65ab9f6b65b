// Reading a whole original save: the twelve header records, then the
// fourteen sections in their fixed order through a record source, with
// nothing after the last.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "save/oldsave/OldSave.h"
#include "save/oldsave/RecordSource.h"
#include "save/oldsave/RecordStream.h"

namespace tdm::convert {

// Reads the header from `reader` at offset 0; on true the reader stands after
// the "World" class record. A version other than 1.6 (by its bits), a
// negative scenario or a negative guest count is refused at its record. The
// header is filled only when all twelve records pass.
[[nodiscard]] bool ReadOldSaveHeader(RecordReader& reader, OldSaveHeader& header, std::string& error);

// Walks the sections in stream order, the objects after ObjectManager's
// fields, and on true moves header, sections and objects into `out` (its
// keep_alive carries over). On false `out` is as it was; the error text is
// the source's.
[[nodiscard]] bool ReadOldSaveSections(RecordSource& source, const OldSaveHeader& header, OldSave& out);

// Parses the bytes of a whole save into `out`, which is emptied first and
// stays empty on failure (one error text, "offset <n>: ..."). The records
// view `bytes`, which must outlive `out`.
[[nodiscard]] bool ParseOldSave(std::span<const std::uint8_t> bytes, OldSave& out, std::string& error);

}  // namespace tdm::convert
