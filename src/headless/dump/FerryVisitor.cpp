/*
 * Writes the ferry manager's section: the boats, the marker of the next boat, the performances and
 * the figures on departures. Boats and performances are lists of the same record type and go
 * through the same two helpers. VisitEvents adds its records to this section later, so no other
 * section may be opened between the two.
 */
#include <span>

#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/managers/FerryManager.h"

namespace tdm::headless::dump {
namespace {

void VisitBoat(WorldFieldCollector& c, const world::BoatEvent& boat) {
    c.I32("guest_info", boat.guest_info);
    c.Ints("guest_random", std::span<const std::int32_t>(boat.guest_random));
    // The array's size goes along as the bound of the field, one record per keyword.
    for (const auto& keyword : boat.guest_keywords) {
        c.RecordFixedText("guest_keywords[]", keyword.data(), keyword.size());
    }
    c.Ints("guest_counts", std::span<const std::int32_t>(boat.guest_counts));
    c.I32("guests", boat.guests);
    c.F32("time", boat.time);
    c.I32("day", static_cast<std::int32_t>(boat.day));
    c.I32("time_flags", boat.time_flags);
}

void VisitBoats(WorldFieldCollector& c, const char* name, const world::FerryManager::BoatList& boats) {
    c.Count(name, boats.size());
    for (const world::BoatEvent& boat : boats) {
        VisitBoat(c, boat);
    }
}

}  // namespace

void VisitFerry(WorldFieldCollector& c, const world::FerryManager* ferry) {
    c.BeginSection("FerryManager");
    if (ferry == nullptr) {
        return;
    }
    VisitBoats(c, "boats", ferry->boats);
    // The marker's position among the boats; -1 unset or past the last one.
    const std::optional<std::size_t> cursor = ferry->CursorIndex();
    // The test for a value comes first, so an unset cursor is not dereferenced. With 3 boats, a
    // cursor of 2 is recorded as 2, while 3 is past the end and becomes 0xFFFFFFFF, the unsigned
    // form of -1.
    const bool on_boat = cursor.has_value() && *cursor < ferry->boats.size();
    c.U32("next_boat", on_boat ? static_cast<std::uint32_t>(*cursor) : 0xFFFFFFFFu);
    VisitBoats(c, "performances", ferry->performances);
    c.Floats("departures.average_happiness", std::span<const float>(ferry->average_happiness));
    c.U32("departures.happy", ferry->happy);
    c.U32("departures.unhappy", ferry->unhappy);
}

}  // namespace tdm::headless::dump
