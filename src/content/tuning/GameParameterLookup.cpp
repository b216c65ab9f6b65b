/*
 * Walks the slot chain linearly for a name and copies one field of the matching slot to the
 * caller. The three getters differ only in the member pointer they pass to GetField, which alone
 * does the counting and keeps the caller's value on a miss.
 */
#include "content/tuning/GameParameterLookup.h"

#include "content/tuning/TuningCounters.h"
#include "foundation/Counter.h"

namespace tdm::content {

namespace {

foundation::Counter game_parameter_calls{counters::kGameParametersCalls};

// One getter: counts the call and copies the found slot's field.
template <typename Value, typename Field>
bool GetField(const GameParameterSlot* table, Value& value, std::string_view name, Field GameParameterSlot::*field) {
    // Bumped before the search, so misses and null tables count as well.
    game_parameter_calls.Bump();
    const GameParameterSlot* slot = nullptr;
    if (!FindGameParameter(table, name, slot)) {
        return false;
    }
    // The type letter is not checked against the field: GetInt with a found "bNAME" succeeds and
    // replaces the caller's default with that slot's integer.
    value = slot->*field;
    return true;
}

}  // namespace

bool FindGameParameter(const GameParameterSlot* table, std::string_view name, const GameParameterSlot*& slot) {
    for (; table != nullptr; table = table->next) {
        if (std::string_view(table->name) == name) {
            slot = table;
            return true;
        }
    }
    slot = nullptr;
    return false;
}

bool GetBool(const GameParameterSlot* table, bool& value, std::string_view name) {
    return GetField(table, value, name, &GameParameterSlot::flag);
}

bool GetInt(const GameParameterSlot* table, std::int32_t& value, std::string_view name) {
    return GetField(table, value, name, &GameParameterSlot::integer);
}

bool GetString(const GameParameterSlot* table, const char*& value, std::string_view name) {
    return GetField(table, value, name, &GameParameterSlot::text);
}

foundation::Counter& GameParameterCalls() { return game_parameter_calls; }

}  // namespace tdm::content
