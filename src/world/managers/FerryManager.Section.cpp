// The ferry manager's save section "FerryManager": the timetable, the
// cursor, the waiting performance boats and the departure statistics.
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "save/SectionRecordFields.h"
#include "world/managers/FerryManager.h"

namespace tdm::world {

namespace {

constexpr const char* kRecord = "FerryManager";

// The head and tail tables sit on either side of the three guest arrays, which keeps the saved
// order guest_info, arrays, guests, time, day, time_flags. WriteBoat and ReadBoats share both
// tables, so a field added to one is written and read alike.
constexpr save::RecordField<BoatEvent> kBoatHead[] = {
    save::IntField("guest_info", &BoatEvent::guest_info),
};
constexpr save::RecordField<BoatEvent> kBoatTail[] = {
    save::IntField("guests", &BoatEvent::guests),
    save::FloatField("time", &BoatEvent::time),
    save::IntField("day", &BoatEvent::day),
    save::IntField("time_flags", &BoatEvent::time_flags),
};

void WriteBoat(save::SectionWriter& writer, const BoatEvent& boat) {
    save::WriteRecordFields(writer, kBoatHead, boat);
    writer.WriteIntArray("guest_random", boat.guest_random.data(), boat.guest_random.size());
    // The key table goes out as one flat block of 20 keys, 64 bytes apart; sizeof gives the
    // stride, so it follows kBoatGuestKeyBytes.
    writer.WriteFixedTexts("guest_keywords", boat.guest_keywords[0].data(), boat.guest_keywords.size(),
                           sizeof(boat.guest_keywords[0]));
    writer.WriteIntArray("guest_counts", boat.guest_counts.data(), boat.guest_counts.size());
    save::WriteRecordFields(writer, kBoatTail, boat);
}

// Appends one boat for each list element visited. The callback ignores the element it is given and
// takes the fields through `reader`, in the order WriteBoat wrote them.
void ReadBoats(save::SectionReader& reader, const char* label, FerryManager::BoatList& boats) {
    reader.ReadList(label, reader.Find(label), [&](const nlohmann::json&) {
        BoatEvent& boat = boats.emplace_back();
        boat = BoatEvent{};
        // BoatEvent's own defaults are 1 for both fields (kBoatFixedGuests and kBoatDaily), so the
        // zeros must be set before the fields are read.
        boat.guest_info = 0;
        boat.time_flags = 0;
        save::ReadRecordFields(reader, kBoatHead, boat);
        reader.ReadIntArray("guest_random", boat.guest_random);
        for (auto& keyword : boat.guest_keywords) {
            reader.ReadFixedText("guest_keywords[]", keyword.data());
        }
        reader.ReadIntArray("guest_counts", boat.guest_counts);
        save::ReadRecordFields(reader, kBoatTail, boat);
    });
}

void WriteBoats(save::SectionWriter& writer, const char* label, const FerryManager::BoatList& boats) {
    // A std::list has no index access, so the iterator steps once per callback and the index goes
    // unused. This relies on one call per boat, in order.
    auto it = boats.begin();
    writer.WriteList(label, boats.size(), [&](std::size_t) { WriteBoat(writer, *it++); });
}

}  // namespace

std::size_t NextBoatPosition(std::int32_t next_boat, std::size_t count) {
    if (next_boat == -1) return count;
    if (next_boat < 0) return 0;
    // With 3 boats, 2 gives 2, 3 gives 3 (the end), 4 gives 0 and 5 gives 1. The added 1 makes the
    // end a valid result and keeps the divisor from being 0 for an empty list.
    return static_cast<std::size_t>(static_cast<std::uint64_t>(next_boat) % (static_cast<std::uint64_t>(count) + 1));
}

bool WriteFerryManagerSection(const FerryManager& manager, const world_save::WriteContext* context,
                              nlohmann::ordered_json& target, std::string& error) {
    return save::WriteSectionRecord(kRecord, context, target, error, [&](save::SectionWriter& writer) {
        WriteBoats(writer, "boats", manager.boats);
        const std::optional<std::size_t> cursor = manager.CursorIndex();
        // With 3 boats, a cursor on the last is saved as 2. At the end (index 3) and unset both
        // become -1, which Load turns into the end.
        const bool at_boat = cursor.has_value() && *cursor < manager.boats.size();
        writer.WriteInt("next_boat", at_boat ? static_cast<std::int32_t>(*cursor) : -1);
        WriteBoats(writer, "performances", manager.performances);
        writer.WriteFloatArray("departures.average_happiness", manager.average_happiness.data(),
                               manager.average_happiness.size());
        writer.WriteUnsigned("departures.happy", manager.happy);
        writer.WriteUnsigned("departures.unhappy", manager.unhappy);
    });
}

bool FerryManager::Load(const nlohmann::json& section, const world_save::ReadContext* context, std::string& error) {
    // Everything is read into locals first and moved into the members only after the whole section
    // was read, so a failure halfway changes nothing.
    BoatList loaded_boats;
    BoatList loaded_performances;
    std::int32_t next_boat = -1;
    std::array<float, kBoatGuestSlots> loaded_average{};
    std::uint32_t loaded_happy = 0;
    std::uint32_t loaded_unhappy = 0;
    const bool read = save::ReadSectionRecord(kRecord, context, section, error, [&](save::SectionReader& reader) {
        ReadBoats(reader, "boats", loaded_boats);
        // A name is no position: only an integer or a boolean is read.
        if (const nlohmann::json* value = reader.Find("next_boat")) {
            next_boat = reader.ReadInteger("next_boat", *value);
        }
        ReadBoats(reader, "performances", loaded_performances);
        reader.ReadFloatArray("departures.average_happiness", loaded_average);
        loaded_happy = static_cast<std::uint32_t>(reader.ReadIntOrState("departures.happy"));
        loaded_unhappy = static_cast<std::uint32_t>(reader.ReadIntOrState("departures.unhappy"));
    });
    if (!read) return false;  // the manager stays as it was
    boats = std::move(loaded_boats);
    performances = std::move(loaded_performances);
    // The cursor is an iterator into `boats`, so it can be set only after the new list is in
    // place; the old one referred to entries that are now replaced.
    SetCursorIndex(NextBoatPosition(next_boat, boats.size()));
    average_happiness = loaded_average;
    happy = loaded_happy;
    unhappy = loaded_unhappy;
    return true;
}

bool ReadFerryManagerSection(const nlohmann::json& section, const world_save::ReadContext* context,
                             FerryManager& manager, std::string& error) {
    return manager.Load(section, context, error);
}

}  // namespace tdm::world
