// The event state text, its hooks and the recorded states.
#include "harness/drives/EventState.h"

#include <cstdio>
#include <map>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "object/Manager.h"

namespace tdm::test {

namespace {

// Renders a building's show slots as one line of text and finds changes by comparing such lines
// rather than fields. A snapshot fills the map by owner id; the restore hook looks its owner up
// there and judges the text and the slot index separately, which is why the stored text leaves the
// slot out. The tick hook keeps its earlier text in a single string, so the calls before and after
// one building's tick must come as a pair.
struct EventSnapshot {
    std::string text;  // without slot
    std::int32_t slot = 0;
};

std::map<std::int32_t, EventSnapshot> recorded;
// A value from 0 up overrides the recorded slot in the restore check. SnapshotEventStates leaves
// it alone, so it can be set before or after the snapshot.
std::int32_t expected_index = -1;
std::string last_update;

void AppendInt(std::string& out, long long value) { out += std::to_string(value); }

// As an output stream writes a float by default: %g of the value widened.
void AppendFloat(std::string& out, float value) {
    // %g of a float takes at most 12 characters, as in -3.40282e+38, so the text is never cut and
    // length stays inside the buffer.
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    out.append(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// An empty queue gives "0:", the ids 4 and 9 give "2:4,9,". The same ids in another order make a
// different text.
void AppendQueue(std::string& out, const std::deque<std::int32_t>& queue) {
    AppendInt(out, static_cast<long long>(queue.size()));
    out += ':';
    for (const std::int32_t id : queue) {
        AppendInt(out, id);
        out += ',';
    }
}

}  // namespace

// Equal texts mean floats equal to six significant digits only: 1234567 and 1234568 both print as
// 1.23457e+06.
std::string FormatEventState(const building::BuildingEvents& events, bool with_slot) {
    std::string out = "owner=";
    AppendInt(out, events.building_id);
    if (with_slot) {
        out += " slot=";
        AppendInt(out, events.current_slot);
    }
    out += " active=";
    out += events.running ? '1' : '0';
    for (std::size_t i = 0; i < building::kShowSlots; ++i) {
        const building::BuildingEvents::EventSlot& slot = events.slots[i];
        out += " [";
        AppendInt(out, static_cast<long long>(i));
        out += " event=";
        AppendInt(out, slot.event_id);
        out += " start=";
        AppendFloat(out, slot.start);
        out += " duration=";
        AppendFloat(out, slot.duration);
        out += " price=";
        AppendFloat(out, slot.price);
        out += " actors=";
        AppendQueue(out, slot.performers);
        out += " guests=";
        AppendQueue(out, slot.audience);
        out += ']';
    }
    return out;
}

void LogEventState(std::string_view label, const building::BuildingEvents& events) {
    const std::string text = FormatEventState(events, true);
    foundation::LogPrint("autotest: events %.*s %s", static_cast<int>(label.size()), label.data(), text.c_str());
}

std::vector<std::int32_t> QueueIds(const std::deque<std::int32_t>& queue) {
    return std::vector<std::int32_t>(queue.begin(), queue.end());
}

void SnapshotEventStates() {
    // Cleared before the manager is looked up, so without a manager the map ends empty and later
    // restores are logged but not compared.
    recorded.clear();
    const object::Manager* manager = game::GetObjectManager();
    if (manager == nullptr) {
        return;
    }
    for (object::Base* base : manager->buildings()) {
        if (base == nullptr) {
            continue;
        }
        const auto* building = static_cast<const building::Building*>(base);
        if (!building->events) {
            continue;
        }
        const building::BuildingEvents& events = *building->events;
        // Keyed by the record's own building_id, the key CompareLoadedEvents searches by; a second
        // record with the same id replaces the first.
        recorded[events.building_id] = EventSnapshot{FormatEventState(events, false), events.current_slot};
    }
}

void ClearEventSnapshots() {
    recorded.clear();
    expected_index = -1;
}

std::size_t RecordedEventStates() { return recorded.size(); }

void SetExpectedEventIndex(std::int32_t index) { expected_index = index; }
std::int32_t ExpectedEventIndex() { return expected_index; }

void CompareLoadedEvents(building::BuildingEvents& events) {
    LogEventState("load-after", events);
    const auto found = recorded.find(events.building_id);
    if (found == recorded.end()) {
        return;
    }
    const EventSnapshot& saved = found->second;
    // With a recorded slot 1 and an expected index 2, a restore at slot 2 passes and one at slot 1
    // fails.
    const std::int32_t expected = expected_index >= 0 ? expected_index : saved.slot;
    const bool same = saved.text == FormatEventState(events, false) && expected == events.current_slot;
    foundation::LogPrint("autotest: %s event save/load state comparison", same ? "PASS" : "FAILED");
    foundation::LogPrint("autotest: event index saved=%d loaded=%d expected=%d", saved.slot, events.current_slot,
                         expected);
}

void EventTickHook(std::int32_t phase, building::BuildingEvents& events, std::int32_t after) {
    if (phase == 0) {
        std::string text = FormatEventState(events, true);
        if (after == 0) {
            // This text includes the slot, so a tick that changes nothing but the current slot is
            // logged as well.
            last_update = std::move(text);
        } else if (text != last_update) {
            LogEventState("update", events);
        }
    } else if (phase == 1) {
        LogEventState(after == 0 ? "advance-before" : "advance-after", events);
    }
}

bool InstallEventTestHooks() {
    (void)building::SetBuildingEventsTickHook(&EventTickHook);
    (void)building::SetBuildingEventsHook(&CompareLoadedEvents);
    return true;
}

}  // namespace tdm::test
