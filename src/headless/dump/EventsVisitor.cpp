/*
 * Appends the event manager's position in its events, the current events and the day offsets to
 * the section that is already open. It has to run while the ferry manager's section is open, or
 * the records land under another name and count towards another section hash.
 */
#include "headless/dump/Visitors_internal.h"
#include "headless/dump/WorldFieldCollector.h"
#include "world/managers/EventManager.h"

namespace tdm::headless::dump {

// No class line: the records stay in the ferry manager's section.
void VisitEvents(WorldFieldCollector& c, const world::EventManager* events) {
    // A missing manager leaves no trace at all, since no section is opened here.
    if (events == nullptr) {
        return;
    }
    c.I32("next_event", static_cast<std::int32_t>(events->next_event));
    c.I32("event_count", static_cast<std::int32_t>(events->event_count));
    c.I32("current_event_count", static_cast<std::int32_t>(events->current_event_count));
    c.Count("current_events", events->current_events.size());
    for (const std::uint32_t index : events->current_events) {
        c.I32("current_events[]", static_cast<std::int32_t>(index));
    }
    c.I32("day_offset", events->day_offset);
    c.I32("current_day_offset", events->current_day_offset);
}

}  // namespace tdm::headless::dump
