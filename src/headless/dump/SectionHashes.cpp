/*
 * Sorts the lines of a dump into named sections, hashes each section on its own and compares or
 * prints the results, so that a difference can be pinned to one area. WalkRecordLines cuts the
 * text after the header into lines, gets a section for each from ClassifyDumpLine and passes the
 * bytes to the hashing callback. HashDump also builds one 64-bit hash over the header and the
 * record bytes in the same pass. FormatSectionHashes and ParseSectionHashes are a pair: the text
 * written by one is read back by the other.
 */
#include "headless/dump/WorldHash.h"

#include <cstdio>
#include <cstring>

namespace tdm::headless {
namespace {

// The position of a name is its HashSection value, so the order must match the enum. The names are
// also part of the printed form, so they must not contain a space, '=' or '/'.
constexpr std::array<std::string_view, kHashSectionCount> kSectionNames{
    "world",   "economy", "map",      "objects",  "scenery",      "buildings", "guests", "staff", "vehicles",
    "ferry",   "repair",  "feedback", "messages", "cleaning",     "construction", "weather", "rng", "other",
};

// Goes on from the value given, so hashing two pieces in turn equals hashing them joined. The cast
// to an unsigned byte keeps a char of 0x80 or more from being sign-extended into the upper bits.
std::uint32_t Fnv32(std::uint32_t value, std::string_view bytes) {
    for (const char c : bytes) {
        value = (value ^ static_cast<std::uint8_t>(c)) * kFnv1a32Prime;
    }
    return value;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

HashSection SectionOfClassId(std::uint32_t class_id) {
    switch (class_id) {
        case 1: return HashSection::kScenery;
        case 2:
        case 5: return HashSection::kBuildings;
        case 3: return HashSection::kGuests;
        case 4: return HashSection::kVehicles;
        case 13: return HashSection::kObjects;
        default:
            // The range takes in 14 to 18 and 20 as well as the staff types; 13 was taken out
            // above. Zero and numbers above 20 count as general objects.
            return (class_id >= 6 && class_id <= 20) ? HashSection::kStaff : HashSection::kObjects;
    }
}

// Lines must come in dump order, because the answer for an object or construction line depends on
// earlier ones.
HashSection ClassifyDumpLine(DumpClassifier& state, std::string_view section, std::string_view field,
                             std::string_view value) {
    // A "class" line resets the state even if the section name stays the same, as when two
    // sections of one name follow each other.
    if (field == "class" || section != state.last_section) {
        state = {section, HashSection::kObjects, false};
    }
    if (section == "World") {
        // These are substring matches, so a field such as "income_today" goes to the economy.
        const bool money = Contains(field, "income") || Contains(field, "cost") || Contains(field, "profit") ||
                           Contains(field, "fine");
        return money ? HashSection::kEconomy : HashSection::kWorld;
    }
    if (section == "Player") {
        return HashSection::kEconomy;
    }
    if (section == "WorldMap" || section == "Path") {
        return HashSection::kMap;
    }
    if (section == "ObjectManager") {
        if (field == "object.type") {
            // Falls back to the general section first, so a bad type value does not leave the
            // lines with the previous object's section. The manager's own counts and ids come
            // before any type and stay there too.
            state.object_section = HashSection::kObjects;
            // Two hex digits are required, so stoul has no cause to throw. "02" gives buildings
            // and "0d", which is 13, gives objects.
            if (value.size() == 2 && IsHexDigit(value[0]) && IsHexDigit(value[1])) {
                state.object_section = SectionOfClassId(static_cast<std::uint32_t>(std::stoul(std::string(value), nullptr, 16)));
            }
        }
        return state.object_section;
    }
    if (section == "ConstructionManager") {
        if (field == "light_index") {
            // From this field on, the lines count as weather until the state is reset.
            state.weather = true;
        }
        return state.weather ? HashSection::kWeather : HashSection::kConstruction;
    }
    if (section == "FerryManager") return HashSection::kFerry;
    if (section == "RepairManager") return HashSection::kRepair;
    if (section == "FeedbackManager") return HashSection::kFeedback;
    if (section == "MessageHandler") return HashSection::kMessages;
    if (section == "CleaningManager") return HashSection::kCleaning;
    if (section == "RNG") return HashSection::kRng;
    return HashSection::kOther;
}

namespace {

// One record line cut at its tabs.
struct DumpLine {
    // The views point into the dump text, which must outlive them.
    std::string_view section;
    std::string_view field;
    // Empty unless the value was asked for or the field is "object.type", and the line has a third
    // tab.
    std::string_view value;
    std::string_view hashed;  // after the second tab, or the whole line
};

// Cuts the line that starts at `start`; `end` becomes the position of its
// line feed (or the text's end). The line is found with one search for its
// line feed and its first two tabs with a search each inside it. The value
// is cut for "object.type" lines (the only value the classification reads)
// and where it is asked for.
DumpLine CutLine(std::string_view dump, std::size_t start, std::size_t& end, bool want_value) {
    const char* const text = dump.data();
    // The caller makes sure that start lies inside the text, so the length cannot wrap.
    const void* lf = std::memchr(text + start, '\n', dump.size() - start);
    end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text) : dump.size();
    const std::string_view line = dump.substr(start, end - start);
    constexpr std::size_t kNone = std::string_view::npos;
    DumpLine cut;
    const std::size_t t1 = line.find('\t');
    if (t1 == kNone) {
        cut.section = line;
        // With fewer than two tabs the whole line is hashed, so nothing in an odd line is left
        // out.
        cut.hashed = line;
        return cut;
    }
    cut.section = line.substr(0, t1);
    const std::size_t t2 = line.find('\t', t1 + 1);
    if (t2 == kNone) {
        cut.field = line.substr(t1 + 1);
        cut.hashed = line;
        return cut;
    }
    cut.field = line.substr(t1 + 1, t2 - t1 - 1);
    // Section and field names are not hashed in a full record, so renaming a field changes a hash
    // only if its lines move to another section.
    cut.hashed = line.substr(t2 + 1);
    if (want_value || cut.field == "object.type") {
        const std::size_t t3 = cut.hashed.find('\t');
        if (t3 != std::string_view::npos) {
            cut.value = cut.hashed.substr(t3 + 1);
        }
    }
    return cut;
}

// The sections whose lines all classify alike, whatever their field.
bool PlainSection(std::string_view section) {
    // A section whose answer comes to depend on the field or on earlier lines must be added here,
    // or WalkRecordLines reuses a stale result for it.
    return section != "World" && section != "ObjectManager" && section != "ConstructionManager";
}

// Walks the record lines after the header: `visit(section index, hashed
// bytes, has line feed)` per line. Lines of a plain section that repeats the
// previous line's section reuse its classification.
template <typename Visit>
void WalkRecordLines(std::string_view dump, std::size_t start, Visit&& visit) {
    DumpClassifier state;
    std::string_view previous_section;
    HashSection previous_index = HashSection::kOther;
    bool reuse = false;
    while (start < dump.size()) {
        std::size_t end = 0;
        const DumpLine line = CutLine(dump, start, end, false);
        const bool has_lf = end < dump.size();
        // Steps over the line feed. After a last line without one, start passes the size and the
        // loop ends.
        start = end + 1;
        HashSection index;
        // A "class" line always takes the full path, so that the classifier can reset its state.
        if (reuse && line.section == previous_section && line.field != "class") {
            index = previous_index;
        } else {
            index = ClassifyDumpLine(state, line.section, line.field, line.value);
            previous_section = line.section;
            previous_index = index;
            reuse = PlainSection(line.section);
        }
        visit(index, line.hashed, has_lf);
    }
}

}  // namespace

SectionHashes HashDumpBySection(std::string_view dump) {
    SectionHashes hashes{};
    const std::size_t header_end = dump.find('\n');
    if (header_end == std::string_view::npos) {
        // Without a line feed there is no record after the header, and the sections keep their
        // initial values.
        return hashes;
    }
    WalkRecordLines(dump, header_end + 1, [&hashes](HashSection index, std::string_view bytes, bool) {
        SectionHash& target = hashes[static_cast<std::size_t>(index)];
        // The line feed is added even if the last line has none, just as HashDump does, so both
        // functions give the same section hashes.
        target.hash = Fnv32(Fnv32(target.hash, bytes), "\n");
        ++target.fields;
    });
    return hashes;
}

DumpHashes HashDump(std::string_view dump) {
    DumpHashes result;
    const std::size_t header_end = dump.find('\n');
    std::uint64_t whole = kFnv1a64Basis;
    // The header goes into the whole hash and into no section. A text without a line feed is all
    // header.
    for (const char c : dump.substr(0, header_end == std::string_view::npos ? dump.size() : header_end + 1)) {
        whole = (whole ^ static_cast<std::uint8_t>(c)) * kFnv1a64Prime;
    }
    if (header_end != std::string_view::npos) {
        WalkRecordLines(dump, header_end + 1, [&](HashSection index, std::string_view bytes, bool has_lf) {
            SectionHash& target = result.sections[static_cast<std::size_t>(index)];
            std::uint32_t part = target.hash;
            // The running values are held in locals during the byte loop and stored back after it.
            std::uint64_t all = whole;
            // Two independent chains over the same bytes.
            for (const char c : bytes) {
                const auto b = static_cast<std::uint8_t>(c);
                part = (part ^ b) * kFnv1a32Prime;
                all = (all ^ b) * kFnv1a64Prime;
            }
            part = (part ^ std::uint8_t{'\n'}) * kFnv1a32Prime;
            // The whole hash takes a line feed only where the text has one, so a missing last line
            // feed changes it but not the section hash.
            if (has_lf) {
                all = (all ^ std::uint8_t{'\n'}) * kFnv1a64Prime;
            }
            whole = all;
            target.hash = part;
            ++target.fields;
        });
    }
    result.hash = FormatHash64(whole);
    return result;
}

std::string_view SectionName(std::int32_t index) {
    // The sign is tested first, since a negative index would turn into a huge one when cast.
    return index >= 0 && static_cast<std::size_t>(index) < kHashSectionCount
               ? kSectionNames[static_cast<std::size_t>(index)]
               : std::string_view("?");
}

std::optional<std::int32_t> FindHashSection(std::string_view name) {
    for (std::size_t i = 0; i < kHashSectionCount; ++i) {
        if (kSectionNames[i] == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

std::string FormatSectionHash(const SectionHash& hash) {
    char text[32];
    // At most 8 + 1 + 10 characters and a zero, which fits. A hash of 0x1a2b over 3 fields reads
    // "00001a2b/3".
    std::snprintf(text, sizeof text, "%08x/%u", hash.hash, hash.fields);
    return text;
}

std::string FormatSectionHashes(const SectionHashes& hashes) {
    std::string text;
    for (std::size_t i = 0; i < kHashSectionCount; ++i) {
        // Sections without lines are left out, which is why the parser refuses a count of 0.
        if (hashes[i].fields == 0) {
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += kSectionNames[i];
        text += '=';
        text += FormatSectionHash(hashes[i]);
    }
    return text;
}

// Sections that the text does not name keep their initial values, so an empty text parses to an
// empty result. The error is written on failure alone and may be null.
std::optional<SectionHashes> ParseSectionHashes(std::string_view text, std::string* error) {
    SectionHashes hashes{};
    std::array<bool, kHashSectionCount> seen{};
    auto fail = [error](std::string message) -> std::optional<SectionHashes> {
        if (error != nullptr) {
            *error = std::move(message);
        }
        return std::nullopt;
    };
    std::size_t start = 0;
    // Start may equal the size, where substr still gives an empty piece; this covers an empty text
    // and a trailing space.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) {
            continue;
        }
        const std::size_t equals = piece.find('=');
        const std::size_t slash = piece.find('/');
        // The slash must come after the equals sign, or the length of the hex part below would
        // wrap.
        if (equals == std::string_view::npos || slash == std::string_view::npos || slash < equals) {
            return fail("expected '<section>=<8 hex digits>/<fields>', got '" + std::string(piece) + "'");
        }
        const std::string_view name = piece.substr(0, equals);
        const std::optional<std::int32_t> index = FindHashSection(name);
        if (!index) {
            return fail("unrecognized section '" + std::string(name) + "'");
        }
        if (seen[static_cast<std::size_t>(*index)]) {
            return fail("section '" + std::string(name) + "' repeated");
        }
        // For "map=0000001f/12" the equals sign is at 3 and the slash at 12, so the hex part is
        // the 8 characters from 4 and the count is "12".
        const std::string_view hex = piece.substr(equals + 1, slash - equals - 1);
        const std::string_view count = piece.substr(slash + 1);
        bool good = hex.size() == 8 && !count.empty();
        for (const char c : hex) {
            good = good && IsHexDigit(c);
        }
        std::uint64_t fields = 0;
        for (const char c : count) {
            good = good && c >= '0' && c <= '9';
            if (good) {
                fields = fields * 10 + static_cast<std::uint64_t>(c - '0');
                // Once the number passes 32 bits, good stays false and the digits are no longer
                // added, so a long count cannot overflow the 64-bit sum.
                good = fields <= 0xFFFFFFFFull;
            }
        }
        if (!good || fields == 0) {
            return fail("expected '<section>=<8 hex digits>/<fields above 0>', got '" + std::string(piece) + "'");
        }
        seen[static_cast<std::size_t>(*index)] = true;
        hashes[static_cast<std::size_t>(*index)] = {
            static_cast<std::uint32_t>(std::stoul(std::string(hex), nullptr, 16)), static_cast<std::uint32_t>(fields)};
    }
    return hashes;
}

// The result is in section order and keeps both values, so a caller can print them side by side.
std::vector<SectionDiff> DiffSectionHashes(const SectionHashes& first, const SectionHashes& second) {
    std::vector<SectionDiff> diffs;
    for (std::size_t i = 0; i < kHashSectionCount; ++i) {
        if (!(first[i] == second[i])) {
            diffs.push_back({static_cast<std::int32_t>(i), first[i], second[i]});
        }
    }
    return diffs;
}

std::string ListSectionNames(const std::vector<SectionDiff>& diffs) {
    // A word instead of an empty string, so that a printed message still shows a result.
    if (diffs.empty()) {
        return "none";
    }
    std::string text;
    for (const SectionDiff& diff : diffs) {
        if (!text.empty()) {
            text += ',';
        }
        text += SectionName(diff.section);
    }
    return text;
}

}  // namespace tdm::headless
