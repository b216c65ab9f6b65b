// Queueing a saved game: QueueTdmSave reads a save document, validates it
// against the embedded schema and the installed pack, completes it into the
// flat form, test-reads every section into scratch targets
// (ProbeLoadDocument) and every object entry into a bare object of its class
// (CheckObjects), reads the deferred load state and stores the queued game
// load (QueuedLoad.h). A failure at any step is one line of text and leaves
// the running game and an earlier queued load as they were.
//
// The per-class object checks of the bare-object code (ObjectChecks.h) are
// installed by default; SetObjectCheckTable replaces the table (tests install
// another or none). While no table is installed (or the table has no check
// for a class), CheckObjects answers "not checked" for those entries and
// QueueTdmSave logs that answer; it never counts them as passed. The live
// load's failure stays the backstop for such an entry.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"
#include "savegame/QueuedLoad.h"

namespace tdm::savegame {

// The check of one "objects" entry read as class `object_type` (1-20): true
// when the class's reader accepts the entry in a bare object; false with one
// line in `error`.
using ObjectEntryCheck = bool (*)(const nlohmann::json& entry, const world_save::ReadContext& context,
                                  std::uint8_t object_type, std::string& error);
// The check of a class id; null for a class without one.
using ObjectCheckTable = ObjectEntryCheck (*)(std::uint8_t class_id);

// Installs the checks' table (null: none) and returns the one it replaced.
ObjectCheckTable SetObjectCheckTable(ObjectCheckTable table);

enum class ObjectCheckOutcome {
    kPassed,      // every entry passed its class's check
    kFailed,      // `error` holds the first failure
    kNotChecked,  // no entry failed, but `unchecked` entries had no check
};

// Reads the identity of every entry (object::ReadObjectIdentity) and runs
// the check of its class. Errors: "objects: not an array", the identity
// reader's message, "objects[<i>]: no reader for object type <t>" for a type
// outside 1-20, or the class check's message. `unchecked` counts the entries
// without a check.
[[nodiscard]] ObjectCheckOutcome CheckObjects(const nlohmann::json& objects,
                                              const world_save::ReadContext& context, std::string& error,
                                              std::size_t& unchecked);

// Reads every section of the load's document into scratch targets made,
// owned and freed by the call (no counter, no registration), in the order of
// the live load. False with the first reader's message.
[[nodiscard]] bool ProbeLoadDocument(const QueuedLoad& load, std::string& error);

// The whole first phase. True when a queued game load was stored; false with
// one line in `error`: the registry's, the pack identity's or ReadJsonFile's
// message ("cannot open <path>", "invalid JSON in <path>", "<path>: <n>
// bytes, above 256 MiB"), the schema's or the semantic checks' first error
// with its count, a section reader's or object check's message, "header:
// scenario <s> has no number", "header: scenario <s> is not in the installed
// pack", or "tdm.save load: <what>" for a JSON library or file-system
// failure. Validation warnings are logged as "tdm.save <path>: <warning>".
// The hang limit is raised for the call.
[[nodiscard]] bool QueueTdmSave(const std::filesystem::path& path, std::string& error);

}  // namespace tdm::savegame
