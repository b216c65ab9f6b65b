// The original engine's state and message tables, found inside Lidoria.exe by
// their shape alone.
//
// Both tables are arrays of 8-byte records {number, address of the name}, the
// message table stored right behind the state table. FindEngineTables scans
// every section for a run of such records that splits into a state table
// (numbered from 0) and a message table numbered by position, checks that it
// is the only one, and that it holds the 108 messages the scripts use and the
// 135 states the engine numbers (134, in a build that lacks state 64, are
// renumbered to match). The scan reads each record a bounded number of times,
// so large zero-filled stretches, which are runs of valid unnamed records,
// cost time linear in their size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/executable/PeImage.h"

namespace tdm::convert {

// One engine state or message: its number and its name (letters, digits and
// "_" only).
struct VocabularyEntry {
    std::int32_t id = 0;
    std::string name;

    bool operator==(const VocabularyEntry&) const = default;
};

// The named records of both tables, in table order.
struct EngineTables {
    std::vector<VocabularyEntry> states;
    std::vector<VocabularyEntry> messages;
};

// One stored record.
struct EngineRecord {
    std::uint32_t number = 0;                // at most 65535
    std::optional<std::string_view> name;  // none for a name address of 0
};

// The name at `address` when it is stored in the file (at most 96 bytes
// before its NUL, within one section's stored bytes), not empty, and made of
// 0-9, A-Z, a-z and "_" only; otherwise none. The view points into the image.
std::optional<std::string_view> ReadEngineIdentifier(const PeImage& image, std::uint32_t address);

// The record at `address` when both words are stored, the number is at most
// 65535 and the name address is 0 or names a valid identifier; else none.
std::optional<EngineRecord> ReadEngineRecord(const PeImage& image, std::uint32_t address);

// Clears both lists, then finds the tables. False, with both lists empty and
// one message: "no state and message tables ({id, name} records, the messages
// numbered by index)", "the state and message tables are not unique", "the
// scripts need 108 messages, found <n>" or "the engine numbers 135 states,
// found <n>".
[[nodiscard]] bool FindEngineTables(const PeImage& image, EngineTables& tables, std::string& error);

}  // namespace tdm::convert
