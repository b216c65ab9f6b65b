// The JSON Schema texts that both programs carry.
//
// The texts are the files of src/foundation/schemas, compiled in byte for byte:
// the shared definitions "tdm.common" and one schema per document kind, each a
// NUL-terminated ASCII JSON text in read-only data that lives as long as the
// program. They are reachable by "$id" only through a Registry filled from
// these tables (Registry::AddEmbeddedSchemas, or a reader adding
// CatalogSchemaTexts in order).
#pragma once

#include <array>
#include <cstddef>

namespace tdm::json_schema {

inline constexpr std::size_t kEmbeddedSchemaCount = 36;
inline constexpr std::size_t kCatalogSchemaCount = 21;

// All embedded texts, in ascending byte order of their "$id".
extern const std::array<const char*, kEmbeddedSchemaCount> EmbeddedSchemaTexts;

// The texts the content readers validate with, in their fixed order:
// tdm.common, tdm.catalog_index, the thirteen catalogue kinds, tdm.guest_set,
// tdm.map, tdm.scenario, tdm.campaign, tdm.text, tdm.gui_layouts. Every
// reference inside them resolves among them.
extern const std::array<const char*, kCatalogSchemaCount> CatalogSchemaTexts;

}  // namespace tdm::json_schema
