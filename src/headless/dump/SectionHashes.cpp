#include "headless/dump/WorldHash.h"

#include <cstdio>

namespace tdm::headless {
namespace {

constexpr std::uint32_t kFnv32Prime = 16777619u;

constexpr std::array<std::string_view, kHashSectionCount> kSectionNames{
    "world",   "economy", "map",      "objects",  "scenery",      "buildings", "guests", "staff", "vehicles",
    "ferry",   "repair",  "feedback", "messages", "cleaning",     "construction", "weather", "rng", "other",
};

std::uint32_t Fnv32(std::uint32_t value, std::string_view bytes) {
    for (const char c : bytes) {
        value = (value ^ static_cast<std::uint8_t>(c)) * kFnv32Prime;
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
            return (class_id >= 6 && class_id <= 20) ? HashSection::kStaff : HashSection::kObjects;
    }
}

HashSection ClassifyDumpLine(DumpClassifier& state, std::string_view section, std::string_view field,
                             std::string_view value) {
    if (field == "class" || section != state.last_section) {
        state = {section, HashSection::kObjects, false};
    }
    if (section == "World") {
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
            state.object_section = HashSection::kObjects;
            if (value.size() == 2 && IsHexDigit(value[0]) && IsHexDigit(value[1])) {
                state.object_section = SectionOfClassId(static_cast<std::uint32_t>(std::stoul(std::string(value), nullptr, 16)));
            }
        }
        return state.object_section;
    }
    if (section == "ConstructionManager") {
        if (field == "light_index") {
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

SectionHashes HashDumpBySection(std::string_view dump) {
    SectionHashes hashes{};
    DumpClassifier state;
    std::size_t start = dump.find('\n');
    if (start == std::string_view::npos) {
        return hashes;
    }
    ++start;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string_view::npos) {
            end = dump.size();
        }
        const std::string_view line = dump.substr(start, end - start);
        start = end + 1;
        const std::size_t t1 = line.find('\t');
        const std::size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        const std::size_t t3 = t2 == std::string_view::npos ? t2 : line.find('\t', t2 + 1);
        const std::string_view section = line.substr(0, t1);
        const std::string_view field =
            t1 == std::string_view::npos ? std::string_view{} : line.substr(t1 + 1, t2 == std::string_view::npos ? std::string_view::npos : t2 - t1 - 1);
        const std::string_view value = t3 == std::string_view::npos ? std::string_view{} : line.substr(t3 + 1);
        const HashSection index = ClassifyDumpLine(state, section, field, value);
        SectionHash& target = hashes[static_cast<std::size_t>(index)];
        target.hash = Fnv32(target.hash, t2 == std::string_view::npos ? line : line.substr(t2 + 1));
        target.hash = Fnv32(target.hash, "\n");
        ++target.fields;
    }
    return hashes;
}

std::string_view SectionName(std::int32_t index) {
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
    std::snprintf(text, sizeof text, "%08x/%u", hash.hash, hash.fields);
    return text;
}

std::string FormatSectionHashes(const SectionHashes& hashes) {
    std::string text;
    for (std::size_t i = 0; i < kHashSectionCount; ++i) {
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
