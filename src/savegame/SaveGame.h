// Saving the running game: the whole world as one "tdm.save" document
// (version 2), validated against the embedded schema and then written to its
// file, which it replaces whole or not at all.
//
// SaveGameToFile is the entry: it raises the hang watchdog's limit for its
// run, reads the active pack's identity, builds the document in its flat form
// (WriteDocument: "format", "version", "header", "world", "player", "map",
// "objects", "managers", "view", in that order), packs it into the stored
// form and hands it to save::WriteSaveFile. WriteDocument lends the section
// writers of the world, the objects and the managers one WriteContext, built
// for the call from the pack's origin and catalogue index and dropped at its
// end.
//
// Everything reads the game context's world and the installed game core
// (SaveGameCore.h) and runs on the main thread. Failures are one line in the
// error text; nothing here keeps state between calls but the shared schema
// registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"
#include "save/SaveOrigin.h"

namespace tdm::savegame {

// Writes the running game to `path`. True when the file was written. False
// with one line in `error`: the registry's, the pack identity's or the
// catalogue index's message, a section writer's message, "header: negative
// guest count <n>", the schema's report, "cannot write <path>: <reason>"
// (the old file whole), or "save: <reason>" for a missing world or game
// core, a folder that cannot be made and a text the JSON library refuses.
// `object_count`, when given, receives the number of "objects" entries as
// soon as the document is complete, even when a later step fails. The hang
// limit is back at its old value on every way out.
[[nodiscard]] bool SaveGameToFile(const std::filesystem::path& path, std::uint32_t saved_at, std::string& error,
                                  std::size_t* object_count = nullptr);

// Replaces `document` by the whole document in its flat form. `object_count`
// is set to 0 when the objects are reached and counts the entries appended.
// False with the failing reader's or writer's own message; the partial
// document is then the caller's to drop. May throw the JSON library's type
// error for a catalogue entry that is not a text.
[[nodiscard]] bool WriteDocument(const save::SaveOrigin& origin, std::uint32_t saved_at,
                                 nlohmann::ordered_json& document, std::size_t& object_count, std::string& error);

// Replaces `header` by the header object: "saved_at", "scenario", "sandbox",
// "title" (only for a key of A-Z, a-z, 0-9, "_", "." and "-"), "title_text",
// "day", "day_time", "cash", "guests", "packs", "converted_from". False with
// "header: negative guest count <n>" or "save: no game core" / "save: no
// world" / "save: the world has no player".
[[nodiscard]] bool WriteHeader(const save::SaveOrigin& origin, const world_save::WriteContext& context,
                               std::uint32_t saved_at, nlohmann::ordered_json& header, std::string& error);

// The write context of a save for the pack `origin` and its catalogue index
// (catalog/index.json). The key lookups refer to `catalog_index`, which must
// outlive the context. Engine text becomes UTF-8 through Windows-1250 when
// the origin's language is exactly "pl", else Windows-1252; a byte the code
// page leaves undefined keeps its own number as its code point. The
// construction predicates ask the world's construction manager while one
// exists.
world_save::WriteContext MakeWriteContext(const save::SaveOrigin& origin, const nlohmann::json& catalog_index);

}  // namespace tdm::savegame
