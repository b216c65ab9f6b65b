// The read context of one save document to be loaded: the installed pack's
// object-state names, UTF-8 to the engine code page, and the catalogue key
// lookups of buildings, beers and events.
//
// The context shares the catalogue index it looks keys up in: every lookup
// holds the index by shared pointer, so a context (or a copy of one of its
// functions) can never outlive the index. The code-page table is built once
// per context and shared by every copy of its converter. Both the load of a
// save document and the old-save import read through such a context.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "save/SaveContexts.h"
#include "save/SaveOrigin.h"

namespace tdm::save {

// A catalogue index ("catalog/index.json"), read only, shared by its lookups.
using SharedCatalogIndex = std::shared_ptr<const nlohmann::json>;

// The read context of the pack `origin` over `catalog_index` (null reads as
// an index without lists). Text converts through Windows-1250 when the
// origin's language is exactly "pl", else Windows-1252; a byte the code page
// leaves undefined stands for the code point of its own number, and of two
// bytes for one character the lower one wins. A character without a byte
// (one outside the Basic Multilingual Plane included) makes the converter
// answer false. A lookup gives the first position of the key (compared byte
// by byte) in its list "buildings", "beers" or "events", skipping entries
// that are not texts; -1 when the list is missing, not a list, or lacks the
// key. Cannot fail.
world_save::ReadContext MakeReadContext(const SaveOrigin& origin, SharedCatalogIndex catalog_index);

}  // namespace tdm::save
