// The field records of one world dump and its text.
//
// A dump is a list of records, one per line of the text: the section (the
// world part that was current), the field name, a kind code and the value's
// bytes exactly as they lie in the field's storage (little-endian). The
// collector interns every section and field name once and keeps the values
// back to back in one arena, so recording allocates nothing per record once
// the record list and the arena have room (reserved, or kept through Clear
// from an earlier dump).
//
// Names are expected to be literals: the intern set answers a name it has
// seen at the same address from a small front cache (checked against the
// interned text), so the string hash is paid once per distinct name. Names
// never contain tabs or line feeds.
//
// NormaliseForHash rewrites the records the way the hash wants them (ids of
// vanished vehicles, unused staff slots, dormant weather and work-point
// values, left-out records); the records it would leave out that none of its
// rules reads (the object manager's fields outside ObjectFieldNames, all of
// "DUzodev", World's boat list and histories, the repair manager's distance,
// the message handler's float data and 32-bit extras) are dropped as they
// come. Each rule walks only the sections it concerns, found from the runs
// of records each section began. WriteText gives the "TDM-world-v3" text, and
// both hashes of it as it writes. One dump at a time per collector, main
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "headless/dump/WorldHash.h"

namespace tdm::headless {

// The value type codes of the dump text (code 5 is unused).
enum class FieldKind : std::uint8_t {
    kClass = 0,      // the section name's characters
    kText = 1,       // 8-bit text after the name normalisation, no terminator
    kFlag = 2,       // 1 byte as stored
    kFloat = 3,      // the 4 bytes of a single
    kInt32 = 4,
    kUint32 = 6,     // list lengths, states, indices, presence flags
    kInt32Array = 7,
    kWideText = 8,   // UTF-16 units, no terminator
    kUint8 = 9,
    kFlagArray = 10,
    kFloatArray = 11,
    kFlagWord = 12,
    kInt16 = 13,
    kUint64 = 14,
};

// Section and name point at the collector's interned texts (8 bytes each,
// so that a record takes 32 bytes).
struct FieldRecord {
    const std::string* section = nullptr;
    const std::string* name = nullptr;
    FieldKind kind = FieldKind::kClass;
    std::uint32_t offset = 0;  // into the arena
    std::uint32_t size = 0;
};

// A field name interned by one collector, for a loop that records it many
// times (the grid's tiles).
struct FieldName {
    const std::string* text = nullptr;
    std::uint8_t dropped_in = 0;  // the section rules that drop it (WorldFieldCollector)
};

class WorldFieldCollector {
public:
    // Reserves room for `expected_records` records and `expected_bytes`
    // value bytes (8 per record when not given).
    explicit WorldFieldCollector(std::size_t expected_records = 0, std::size_t expected_bytes = 0);
    ~WorldFieldCollector();
    WorldFieldCollector(const WorldFieldCollector&) = delete;
    WorldFieldCollector& operator=(const WorldFieldCollector&) = delete;

    // Empties the records and the arena for the next dump, keeping their
    // storage and the interned names (so a collector kept from one dump to
    // the next neither allocates nor faults in fresh pages).
    void Clear();

    // Makes the name the current section and records its class line.
    void BeginSection(const char* section);
    // Appends a record of the current section; in "ObjectManager" a name
    // outside ObjectFieldNames records nothing.
    void Record(const char* name, FieldKind kind, const void* value, std::size_t size);
    void Record(const FieldName& name, FieldKind kind, const void* value, std::size_t size);
    // The name interned, to record it without looking it up again.
    FieldName Name(const char* name);
    // A text with A-Z lowered and spaces as underscores (kind 1).
    void RecordName(const char* name, std::string_view text);
    // A fixed text field of `capacity` bytes: up to its first zero, or the
    // whole field when it has none.
    void RecordFixedText(const char* name, const char* text, std::size_t capacity);

    // Typed forms of Record.
    void Flag(const char* name, bool value) { Byte(name, FieldKind::kFlag, value ? 1 : 0); }
    void Byte(const char* name, FieldKind kind, std::uint8_t value) { Record(name, kind, &value, 1); }
    void U8(const char* name, std::uint8_t value) { Byte(name, FieldKind::kUint8, value); }
    void I32(const char* name, std::int32_t value) { Record(name, FieldKind::kInt32, &value, 4); }
    void U32(const char* name, std::uint32_t value) { Record(name, FieldKind::kUint32, &value, 4); }
    void F32(const char* name, float value) { Record(name, FieldKind::kFloat, &value, 4); }
    void I16(const char* name, std::int16_t value) { Record(name, FieldKind::kInt16, &value, 2); }
    void U64(const char* name, std::uint64_t value) { Record(name, FieldKind::kUint64, &value, 8); }
    void FlagWord(const char* name, std::uint32_t value) { Record(name, FieldKind::kFlagWord, &value, 4); }
    // A list length (kind 6); lengths beyond 32 bits are cut to 0xFFFFFFFF.
    void Count(const char* name, std::size_t count);
    template <typename T>
    void Ints(const char* name, std::span<const T> values) {
        static_assert(sizeof(T) == 4);
        Record(name, FieldKind::kInt32Array, values.data(), values.size_bytes());
    }
    void Floats(const char* name, std::span<const float> values) {
        Record(name, FieldKind::kFloatArray, values.data(), values.size_bytes());
    }
    void Flags(const char* name, std::span<const bool> values);
    void Wide(const char* name, std::u16string_view text) {
        Record(name, FieldKind::kWideText, text.data(), text.size() * 2);
    }

    // The normalisation of the hash (see the class comment); run once,
    // before the "RNG" section is added.
    void NormaliseForHash();
    // "TDM-world-v3" and one line per record.
    [[nodiscard]] std::string WriteText() const;
    // The same text into `text` (its storage reused), and with `hashes` given
    // both fingerprints of it (HashRecords): equal to HashDump(text),
    // provided no name holds a tab or a line feed.
    void WriteText(std::string& text, DumpHashes* hashes) const;
    // Both fingerprints of the text WriteText would give, from the records
    // alone: nothing of the text is written. A line whose value is at most
    // 8 bytes is hashed from what its kind and value gave before (the
    // collector keeps that per distinct kind and value, see LineMemo), so a
    // value met over and over, such as the map's tiles, costs a lookup.
    void HashRecords(DumpHashes& hashes) const;

    const std::vector<FieldRecord>& records() const { return records_; }
    std::string_view current_section() const { return *section_; }
    // The bytes of a record's value.
    std::span<const std::uint8_t> ValueOf(const FieldRecord& record) const {
        return {arena_.get() + record.offset, record.size};
    }

    struct LineMemo;

private:
    class LineHashes;
    LineMemo& Memo() const;

    struct Interned {
        const char* address = nullptr;
        const std::string* text = nullptr;
        std::uint8_t dropped_in = 0;
    };
    // A record of the name in the current section is dropped as it comes.
    bool Dropped(std::uint8_t dropped_in, FieldKind kind) const;
    const Interned& Intern(const char* name);
    // Room for `n` more value bytes; the arena's offset where they go.
    std::uint32_t Grow(std::size_t n);
    void Append(const std::string* section, const std::string* name, FieldKind kind, const void* value,
                std::size_t size);
    void AddRecord(const std::string* section, const std::string* name, FieldKind kind, std::uint32_t offset,
                   std::size_t size);
    // The interned text, or a sentinel when it was never interned (no record
    // then carries it): equal names are the same interned string.
    const std::string* InternedAddress(std::string_view text) const;

    // Where each section's records begin; a section begun again right after
    // itself continues its run.
    struct SectionRun {
        const std::string* section = nullptr;
        std::size_t begin = 0;
    };

    // The section rules: what a name's `dropped_in` bits mean.
    static constexpr std::uint8_t kRuleObjects = 1;        // outside ObjectFieldNames, in "ObjectManager"
    static constexpr std::uint8_t kRuleHidden = 2;         // everything, in "DUzodev"
    static constexpr std::uint8_t kRuleWorld = 4;          // boat list and histories, in "World"
    static constexpr std::uint8_t kRuleRepair = 8;         // "distance", in "RepairManager"
    static constexpr std::uint8_t kRuleMessages = 16;      // "float_data", in "MessageHandler"
    static constexpr std::uint8_t kRuleMessageInt32 = 32;  // "extra" of kind 4, in "MessageHandler"

    inline static const std::string kNoSection;
    const std::string* section_ = &kNoSection;  // never null, even before the first section
    std::uint8_t section_rule_ = 0;             // the current section's rule bit, 0 for none
    std::unordered_set<std::string> names_;
    std::array<Interned, 1024> front_{};
    std::vector<FieldRecord> records_;
    std::vector<SectionRun> runs_;
    std::unique_ptr<std::uint8_t[]> arena_;
    std::size_t arena_size_ = 0;
    std::size_t arena_capacity_ = 0;
    // What HashRecords learnt of the lines so far, made at its first call
    // and kept through Clear.
    mutable std::unique_ptr<LineMemo> memo_;
};

}  // namespace tdm::headless
