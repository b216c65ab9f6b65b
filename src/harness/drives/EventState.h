// The harness's view of a stage's show slots: one canonical text of a
// BuildingEvents record, the lines the building-events hooks log around a
// tick, a finished show and a restore from a save, and the recorded states
// that the save commands take and the loads compare against.
//
// The text: "owner=<id>", with the slot " slot=<current>", " active=<0|1>",
// then per slot i " [<i> event=<e> start=<s> duration=<d> price=<p>
// actors=<n>:<id>,...  guests=<n>:<id>,...]" (no blank inside the queues,
// every id followed by ","); the floats as a stream writes them by default
// (%g of the float widened), the counts those of the queues' ids.
//
// Main thread only (the hooks run from the world's tick, messages and load).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::building {
struct BuildingEvents;
}

namespace tdm::test {

[[nodiscard]] std::string FormatEventState(const building::BuildingEvents& events, bool with_slot);

// Logs "autotest: events <label> <text with slot>".
void LogEventState(std::string_view label, const building::BuildingEvents& events);

// The ids of one slot queue in queue order.
[[nodiscard]] std::vector<std::int32_t> QueueIds(const std::deque<std::int32_t>& queue);

// Records the state (text without slot, current slot) of every building with
// show slots, by owner id, replacing what was recorded.
void SnapshotEventStates();
// Forgets the recorded states and sets the expected index back to -1.
void ClearEventSnapshots();
// How many owners are recorded.
[[nodiscard]] std::size_t RecordedEventStates();

// The slot index a restore is expected to come back with; -1: the recorded
// one.
void SetExpectedEventIndex(std::int32_t index);
[[nodiscard]] std::int32_t ExpectedEventIndex();

// The restore hook: logs "load-after" and, for a recorded owner, the
// comparison "autotest: PASS|FAILED event save/load state comparison" and
// "autotest: event index saved=%d loaded=%d expected=%d".
void CompareLoadedEvents(building::BuildingEvents& events);
// The tick hook: phase 0 logs "update" when a tick changed the text; phase 1
// logs "advance-before" and "advance-after" around a finished show.
void EventTickHook(std::int32_t phase, building::BuildingEvents& events, std::int32_t after);
// Installs both hooks; true.
bool InstallEventTestHooks();

}  // namespace tdm::test
