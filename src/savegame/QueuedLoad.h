// The records that carry a checked save document from the load queue into
// the running game, and the two process-wide slots that hold them.
//
// QueueTdmSave (LoadQueue.h) makes a QueuedLoad behind a shared pointer and
// stores a QueuedGameLoad whose `prepare` and `finish` hold that pointer.
// The game core takes the queued game load and applies it: `prepare` makes
// the load the pending save and registers the pending-save readers
// (PendingSaveReaders.h) in the world's and the object manager's slots; the
// new world pulls its sections through them; `finish` clears the pending
// save and the readers and applies the deferred load state. A queued game
// load replaced before it is applied frees its QueuedLoad unapplied (unless
// that load is the pending save at the time).
//
// Main thread only; the slots are plain process-wide values, released by
// static destruction when still set at exit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"
#include "save/SaveReadContext.h"

namespace tdm::savegame {

// One checked document with what its readers need. Filled once by
// QueueTdmSave and never changed afterwards.
struct QueuedLoad {
    // Completed from the schema defaults and in the flat form.
    nlohmann::json document;
    // The installed pack's "catalog/index.json", shared with the context's lookups.
    save::SharedCatalogIndex catalog_index;
    world_save::ReadContext context;
};

// The load handed to the game core. Either callable may be empty.
struct QueuedGameLoad {
    std::int32_t scenario_index = 0;  // the header scenario's number minus 1
    bool sandbox = false;
    std::function<void()> prepare;
    std::function<void()> finish;
};

// Stores `load` as the queued game load, releasing the one there first.
void SetQueuedGameLoad(QueuedGameLoad load);
// Whether a queued game load is stored.
bool HasQueuedGameLoad();
// Moves the queued game load out (none when empty); the slot is then empty.
std::optional<QueuedGameLoad> TakeQueuedGameLoad();

// The load being applied, or null.
const std::shared_ptr<const QueuedLoad>& PendingSave();
// Makes `load` the pending save (null clears it), releasing the one before.
void SetPendingSave(std::shared_ptr<const QueuedLoad> load);

// The member `name` of the document's "managers" object, or one process-wide
// JSON null when the document has no such member (or "managers" is not an
// object). Thread-safe; the reference lives as long as the document.
const nlohmann::json& ManagerSection(const nlohmann::json& document, std::string_view name);
// The process-wide JSON null that ManagerSection hands out.
const nlohmann::json& SharedNull();

}  // namespace tdm::savegame
