// The fingerprints of a world dump text.
//
// HashDumpText is the 64-bit FNV-1a over the header line and, of every
// record line, the kind and the value with the line feed (never the section
// or field name): two dumps that differ only in names hash alike, while
// section names still count through the class lines' values.
//
// The section hashes split the same lines into the 18 parts of the world
// (HashSection) and keep a 32-bit FNV-1a and a line count for each, so two
// states can be told apart by where they differ. Their text form is
// "<section>=<8 hex digits>/<fields>" per non-empty section, joined by
// spaces. Pure functions; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::headless {

// The number of the hash definition; changes with any change of the dump's
// fields, order, kinds, sizes or normalisation.
inline constexpr std::int32_t kWorldHashSchema = 3;

// The FNV-1a constants of both hashes.
inline constexpr std::uint64_t kFnv1a64Basis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnv1a64Prime = 0x100000001b3ull;
inline constexpr std::uint32_t kFnv1a32Prime = 16777619u;

// 16 lowercase hexadecimal digits.
[[nodiscard]] std::string HashDumpText(std::string_view dump);
// The whole-dump hash's text form of a 64-bit value: 16 lowercase hex digits.
[[nodiscard]] std::string FormatHash64(std::uint64_t value);

enum class HashSection : std::int32_t {
    kWorld = 0,
    kEconomy,
    kMap,
    kObjects,
    kScenery,
    kBuildings,
    kGuests,
    kStaff,
    kVehicles,
    kFerry,
    kRepair,
    kFeedback,
    kMessages,
    kCleaning,
    kConstruction,
    kWeather,
    kRng,
    kOther,
};
inline constexpr std::size_t kHashSectionCount = 18;

inline constexpr std::uint32_t kFnv1a32Basis = 0x811c9dc5u;

struct SectionHash {
    std::uint32_t hash = kFnv1a32Basis;
    std::uint32_t fields = 0;

    friend bool operator==(const SectionHash&, const SectionHash&) = default;
};

using SectionHashes = std::array<SectionHash, kHashSectionCount>;

struct SectionDiff {
    std::int32_t section = 0;
    SectionHash first;
    SectionHash second;

    friend bool operator==(const SectionDiff&, const SectionDiff&) = default;
};

// What ClassifyDumpLine carries from one line to the next within one dump.
struct DumpClassifier {
    std::string_view last_section;
    HashSection object_section = HashSection::kObjects;
    bool weather = false;
};

// The hash section of a class id: scenery, buildings (2 and 5), guests,
// vehicles, staff (6-12, 14-20), objects otherwise.
[[nodiscard]] HashSection SectionOfClassId(std::uint32_t class_id);
// The section of one dump line, advancing the classifier.
[[nodiscard]] HashSection ClassifyDumpLine(DumpClassifier& state, std::string_view section,
                                           std::string_view field, std::string_view value);
[[nodiscard]] SectionHashes HashDumpBySection(std::string_view dump);

// The name of a section ("world" .. "other"), "?" above 17.
[[nodiscard]] std::string_view SectionName(std::int32_t index);
[[nodiscard]] std::optional<std::int32_t> FindHashSection(std::string_view name);

[[nodiscard]] std::string FormatSectionHash(const SectionHash& hash);
[[nodiscard]] std::string FormatSectionHashes(const SectionHashes& hashes);
// All 18 sections or nothing; the message goes to `error` when given.
[[nodiscard]] std::optional<SectionHashes> ParseSectionHashes(std::string_view text, std::string* error);

// The sections whose hash or count differ, in index order.
[[nodiscard]] std::vector<SectionDiff> DiffSectionHashes(const SectionHashes& first, const SectionHashes& second);
// The names joined by ",", or "none".
[[nodiscard]] std::string ListSectionNames(const std::vector<SectionDiff>& diffs);

// Both fingerprints of a dump from one walk over it: the same values as
// HashDumpText and HashDumpBySection (the two hashes run side by side over
// the bytes they share).
struct DumpHashes {
    std::string hash;
    SectionHashes sections{};
};
[[nodiscard]] DumpHashes HashDump(std::string_view dump);

}  // namespace tdm::headless
