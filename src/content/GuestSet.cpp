/*
 * Reads a guest set document in two layers: the set level checks the number of types and the
 * uniqueness of keys, then hands each entry to the type reader and each name list to the pool
 * reader. Inside an entry, small helpers copy a member only when it is present, so the result
 * depends on records that start zeroed. Tables pairing member names with record fields drive most
 * of the number reading. Errors travel as exceptions up to the outermost function, which turns
 * them into text and copies the finished staging block into the target only after parsing has
 * succeeded.
 */
#include "content/GuestSet.h"

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "content/CatalogReader.h"
#include "content/EngineNumbers.h"
#include "foundation/DataPack.h"
#include "foundation/FatalInvariant.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {
namespace {

// An absent group reads like a group without members, so callers need no branch of their own. The
// empty object is static because a reference to it is returned and must outlive the call.
const nlohmann::json& OptionalGroup(const nlohmann::json& entry, const char* name) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto member = entry.find(name);
    return member == entry.end() ? empty : *member;
}

// A text member whose length must stay below the capacity of its fixed field.
std::string ReadBoundedText(const nlohmann::json& entry, const char* name, std::size_t capacity,
                            std::string_view context) {
    std::string text = entry.at(name).get<std::string>();
    // Equality is refused too, which keeps one byte for the terminating zero: with capacity 64, a
    // text of 63 bytes passes and one of 64 throws.
    if (text.size() >= capacity) {
        throw std::runtime_error(std::string(context) + ": engine string capacity exceeded");
    }
    return text;
}

// An optional float member; absent leaves the field as it is (zero).
void ReadOptionalFloat(float& field, const nlohmann::json& object, std::string_view name) {
    const auto member = object.find(name);
    if (member != object.end()) {
        ReadEngineFloat(field, *member);
    }
}

void ReadRange(GuestRange& range, const nlohmann::json& value) {
    ReadEngineFloatPair(range.low, range.high, value);
}

// Both arrays share N, so a name table of another length than the range list does not compile. The
// position of a name is its index in the list: "meals" is preference 2.
template <std::size_t N>
void ReadRanges(std::array<GuestRange, N>& ranges, const nlohmann::json& group,
                const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        const auto member = group.find(names[i]);
        if (member != group.end()) {
            ReadRange(ranges[i], *member);
        }
    }
}

// An 8-bit field: an integer that keeps its low 8 bits.
std::uint8_t ReadByte(const nlohmann::json& value) {
    std::int32_t number = 0;
    ReadEngineInt32(number, value);
    // The cast reduces modulo 256 instead of failing: 300 is stored as 44 and -1 as 255.
    return static_cast<std::uint8_t>(number);
}

// Ties a document member to a record field through a member pointer, so one loop can fill many
// fields.
struct NamedFloat {
    const char* name;
    float GuestDefinition::*field;
};

// These members stand directly in the guest entry, not in a group. The document's spelling may
// differ from the field's, as with "attractive" and "swim_dist".
constexpr std::array<NamedFloat, 7> kLooseNumbers = {{
    {"money", &GuestDefinition::money},
    {"litter", &GuestDefinition::litter},
    {"attractive", &GuestDefinition::attractiveness},
    {"attractive_pref", &GuestDefinition::attractiveness_preference},
    {"swim_energy", &GuestDefinition::swim_energy},
    {"swim_dist", &GuestDefinition::swim_distance},
    {"sunburn_time", &GuestDefinition::sunburn_time},
}};

// Kept apart from the decay table because the two groups share member names: "drunk" here goes to
// drunk_start, there to drunk_decay.
constexpr std::array<NamedFloat, 7> kStartNumbers = {{
    {"bladder", &GuestDefinition::bladder_start},
    {"fight", &GuestDefinition::fight_start},
    {"flirt", &GuestDefinition::flirt_start},
    {"ill", &GuestDefinition::ill_start},
    {"drunk", &GuestDefinition::drunk_start},
    {"sunburn", &GuestDefinition::sunburn_start},
    {"vandalise", &GuestDefinition::vandalise_start},
}};

constexpr std::array<NamedFloat, 5> kDecayNumbers = {{
    {"drunk", &GuestDefinition::drunk_decay},
    {"flirt", &GuestDefinition::flirt_decay},
    {"fight", &GuestDefinition::fight_decay},
    {"vandalise", &GuestDefinition::vandalise_decay},
    {"ill", &GuestDefinition::ill_decay},
}};

template <std::size_t N>
void ReadNamedFloats(GuestDefinition& record, const nlohmann::json& object, const std::array<NamedFloat, N>& fields) {
    for (const NamedFloat& field : fields) {
        ReadOptionalFloat(record.*field.field, object, field.name);
    }
}

// The value is the name's position in the table, so "flirt" gives 2. A missing member and an
// unknown name both give 0, the same as "none"; a member that is not a string throws.
std::uint8_t DrunkType(const nlohmann::json& entry) {
    const std::string name = entry.value("drunk_type", std::string("none"));
    const auto found = std::find(kGuestDrunkTypeNames.begin(), kGuestDrunkTypeNames.end(), name);
    return found == kGuestDrunkTypeNames.end() ? 0 : static_cast<std::uint8_t>(found - kGuestDrunkTypeNames.begin());
}

// The staging block's guest types and names replace the target's; nothing
// else of the target changes.
void Commit(WorldParams& staging, WorldParams& target) {
    target.guest_count = staging.guest_count;
    // Moving empties the staging list, so the staging block must not be used as a guest source
    // afterwards.
    target.guests = std::move(staging.guests);
    target.names = staging.names;
    target.male_name_count = staging.male_name_count;
    target.female_name_count = staging.female_name_count;
    target.surname_count = staging.surname_count;
}

}  // namespace

bool ReadGuestSet(const std::filesystem::path& pack_root, std::string_view key, WorldParams& block,
                  std::string& error) {
    error.clear();
    const std::filesystem::path relative = "guests/" + std::string(key) + ".json";
    if (!foundation::CheckPackRelativePath(relative, error)) {
        return false;
    }
    const std::filesystem::path path = foundation::ResolvePackPath(pack_root, relative);
    try {
        const json_schema::Registry registry = json_schema::BuildCatalogSchemaRegistry();
        const nlohmann::json document = ReadCatalogDocument(path, "tdm.guest_set", registry);
        // The whole name table is committed later, so slots past the new counts come from this
        // fresh block and no names of an earlier set remain in the target.
        auto staging = std::make_unique<WorldParams>();
        ParseGuestSet(*staging, document);
        Commit(*staging, block);
        return true;
    } catch (const std::exception& failure) {
        error = path.string() + ": " + failure.what();
        return false;
    }
}

void ParseGuestSet(WorldParams& block, const nlohmann::json& document) {
    const nlohmann::json& types = document.at("types");
    if (types.size() > kMaxGuestTypes) {
        throw std::runtime_error("more than 20 guest types");
    }
    // Discards earlier records and starts each one zeroed, which the optional members rely on. The
    // list then keeps its length, so references to its elements stay valid in the loop.
    block.guests.assign(types.size(), GuestDefinition{});
    std::set<std::string> seen;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const nlohmann::json& entry = types.at(i);
        // insert reports false in second when the key is already there; the comparison is exact,
        // so keys differing only in case are distinct.
        if (!seen.insert(entry.at("key").get<std::string>()).second) {
            throw std::runtime_error("guest key appears twice");
        }
        ParseGuestType(block.guests[i], static_cast<std::int32_t>(i), entry);
    }
    block.guest_count = static_cast<std::int32_t>(types.size());

    const nlohmann::json& names = document.at("names");
    FillNamePool(block, kMaleNameFirstSlot, kMaleNameCapacity, names.at("male"), block.male_name_count, "male names");
    FillNamePool(block, kFemaleNameFirstSlot, kFemaleNameCapacity, names.at("female"), block.female_name_count,
                 "female names");
    FillNamePool(block, kSurnameFirstSlot, kSurnameCapacity, names.at("surnames"), block.surname_count, "surnames");
}

// Id, texts, gender and drunk type are always written; other fields keep their value when their
// member is absent, so the record must arrive freshly initialised.
void ParseGuestType(GuestDefinition& record, std::int32_t index, const nlohmann::json& entry) {
    record.id = index;
    record.key = ReadBoundedText(entry, "key", kGuestKeyCapacity, "guest key");
    record.name = ReadBoundedText(entry, "name", kGuestNameCapacity, "guest name");
    record.sprite = ReadBoundedText(entry, "sprite", kGuestSpriteCapacity, "guest sprite");
    const auto gender = entry.find("gender");
    // Only the exact string "f" gives 1; a missing member or any other value gives 0.
    record.gender = gender != entry.end() && *gender == "f" ? 1 : 0;
    if (const auto sprite = entry.find("default_sprite"); sprite != entry.end()) {
        ReadEngineInt32(record.default_sprite, *sprite);
    }
    if (const auto colour = entry.find("colour"); colour != entry.end()) {
        record.colour = ReadByte(*colour);
    }
    record.drunk_type = DrunkType(entry);
    ReadNamedFloats(record, entry, kLooseNumbers);
    if (const auto nights = entry.find("nights"); nights != entry.end()) {
        // at() throws when the array has fewer than two elements, so a short pair fails instead of
        // being read past its end.
        record.nights_minimum = ReadByte(nights->at(0));
        record.nights_maximum = ReadByte(nights->at(1));
    }
    if (const auto sleep = entry.find("sleep_time"); sleep != entry.end()) {
        ReadRange(record.sleep_time, *sleep);
    }
    if (const auto wake = entry.find("wake_time"); wake != entry.end()) {
        ReadRange(record.wake_time, *wake);
    }
    ReadRanges(record.preferences, OptionalGroup(entry, "preferences"), kGuestPreferenceNames);
    // Tolerances, effects and start values share one name table, so an index means the same
    // opinion in all three: 3 is "price".
    ReadRanges(record.tolerances, OptionalGroup(entry, "tolerances"), kGuestOpinionNames);
    ReadRanges(record.opinion_effects, OptionalGroup(entry, "opinion_effects"), kGuestOpinionNames);
    ReadRanges(record.opinion_start, OptionalGroup(entry, "opinion_start"), kGuestOpinionNames);
    ReadNamedFloats(record, OptionalGroup(entry, "start"), kStartNumbers);
    ReadNamedFloats(record, OptionalGroup(entry, "decay"), kDecayNumbers);
    const nlohmann::json& maxima = OptionalGroup(entry, "max");
    // Desires have their own numbering: "meals" is 5 here but 2 among the preferences.
    for (std::size_t i = 0; i < kGuestDesireNames.size(); ++i) {
        const auto member = maxima.find(kGuestDesireNames[i]);
        if (member != maxima.end()) {
            ReadEngineInt32(record.maxima[i], *member);
        }
    }
}

void FillNamePool(WorldParams& block, std::size_t first_slot, std::size_t capacity, const nlohmann::json& names,
                  std::int32_t& count, std::string_view context) {
    // Testing first_slot first keeps the unsigned subtraction from wrapping, and subtracting
    // avoids a sum that could overflow. Slot and capacity come from the calling code, not the
    // document, so a violation is fatal rather than a document error.
    if (first_slot > kNameSlotCount || capacity > kNameSlotCount - first_slot) {
        foundation::FatalInvariant("FillNamePool", "a pool beyond the name table");
    }
    if (names.size() > capacity) {
        throw std::runtime_error(std::string(context) + ": engine name pool capacity exceeded");
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = names.at(i).get<std::string>();
        if (name.size() >= kNameSlotBytes) {
            throw std::runtime_error(std::string(context) + ": engine string capacity exceeded");
        }
        NameSlot& slot = block.names[first_slot + i];
        // Clearing the whole slot removes the tail of a longer earlier key and supplies the
        // terminating zero, since copy writes only the key's own bytes.
        slot.fill('\0');
        std::copy(name.begin(), name.end(), slot.begin());
    }
    // Set last: if a key throws midway, the old count stays although earlier slots are already
    // overwritten.
    count = static_cast<std::int32_t>(names.size());
}

}  // namespace tdm::content
