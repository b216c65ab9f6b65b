/*
 * Keeps the queued and the pending load in function-local statics, made on first use, and finds
 * manager sections, with one shared null for whatever is absent.
 */
#include "savegame/QueuedLoad.h"

#include <utility>

namespace tdm::savegame {

namespace {

std::optional<QueuedGameLoad>& QueuedSlot() {
    static std::optional<QueuedGameLoad> slot;
    return slot;
}

std::shared_ptr<const QueuedLoad>& PendingSlot() {
    static std::shared_ptr<const QueuedLoad> slot;
    return slot;
}

}  // namespace

void SetQueuedGameLoad(QueuedGameLoad load) {
    std::optional<QueuedGameLoad>& slot = QueuedSlot();
    slot.reset();
    slot.emplace(std::move(load));
}

bool HasQueuedGameLoad() { return QueuedSlot().has_value(); }

// Moving from an optional leaves it engaged; exchanging it with nullopt is what empties the slot,
// so a second take returns nothing.
std::optional<QueuedGameLoad> TakeQueuedGameLoad() { return std::exchange(QueuedSlot(), std::nullopt); }

const std::shared_ptr<const QueuedLoad>& PendingSave() { return PendingSlot(); }

void SetPendingSave(std::shared_ptr<const QueuedLoad> load) { PendingSlot() = std::move(load); }

const nlohmann::json& SharedNull() {
    static const nlohmann::json null_value;
    return null_value;
}

const nlohmann::json& ManagerSection(const nlohmann::json& document, std::string_view name) {
    const nlohmann::json& null_value = SharedNull();
    if (!document.is_object()) {
        return null_value;
    }
    const auto managers = document.find("managers");
    if (managers == document.end() || !managers->is_object()) {
        return null_value;
    }
    const auto member = managers->find(name);
    // A member stored as null and a missing one look the same to the caller.
    return member != managers->end() ? *member : null_value;
}

}  // namespace tdm::savegame
