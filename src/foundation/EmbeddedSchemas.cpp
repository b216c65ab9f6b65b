/*
 * Lists the compiled-in schema texts in two tables, one complete and one a subset for content
 * readers, both pointing at the same texts. The include sits inside the unnamed namespace, so
 * other source files reach the texts through these tables and not by name.
 */
#include "foundation/EmbeddedSchemas.h"

namespace tdm::json_schema {

namespace {

// kEmbeddedText_<id> for every src/foundation/schemas/<id>.schema.json,
// generated at build time by cmake/EmbedTexts.cmake.
#include "EmbeddedSchemaTexts.inc"

}  // namespace

// A new schema needs an entry here at its sorted place and a higher kEmbeddedSchemaCount. Too many
// entries fail to compile, but too few compile and leave null pointers at the end.
const std::array<const char*, kEmbeddedSchemaCount> EmbeddedSchemaTexts = {
    kEmbeddedText_tdm_beer,
    kEmbeddedText_tdm_building,
    kEmbeddedText_tdm_campaign,
    kEmbeddedText_tdm_catalog_index,
    kEmbeddedText_tdm_commodity,
    kEmbeddedText_tdm_commodity_family,
    kEmbeddedText_tdm_common,
    kEmbeddedText_tdm_credits,
    kEmbeddedText_tdm_desire,
    kEmbeddedText_tdm_desire_slot,
    kEmbeddedText_tdm_event,
    kEmbeddedText_tdm_fine,
    kEmbeddedText_tdm_font,
    kEmbeddedText_tdm_game_parameters,
    kEmbeddedText_tdm_guest_set,
    kEmbeddedText_tdm_gui_layouts,
    kEmbeddedText_tdm_image,
    kEmbeddedText_tdm_map,
    kEmbeddedText_tdm_map_props,
    kEmbeddedText_tdm_object_browser,
    kEmbeddedText_tdm_object_script_vocabulary,
    kEmbeddedText_tdm_opening_hours,
    kEmbeddedText_tdm_pack,
    kEmbeddedText_tdm_palette_modifiers,
    kEmbeddedText_tdm_save,
    kEmbeddedText_tdm_scenario,
    kEmbeddedText_tdm_scenery,
    kEmbeddedText_tdm_sound_script,
    kEmbeddedText_tdm_sprite,
    kEmbeddedText_tdm_staff,
    kEmbeddedText_tdm_table,
    kEmbeddedText_tdm_text,
    kEmbeddedText_tdm_vehicle,
    kEmbeddedText_tdm_water_anim,
    kEmbeddedText_tdm_weather_parameters,
    kEmbeddedText_tdm_world_script_vocabulary,
};

// Positions differ from the table above: tdm_common is entry 0 here and entry 6 there, so an index
// must not be carried from one to the other.
const std::array<const char*, kCatalogSchemaCount> CatalogSchemaTexts = {
    kEmbeddedText_tdm_common,
    kEmbeddedText_tdm_catalog_index,
    kEmbeddedText_tdm_commodity_family,
    kEmbeddedText_tdm_commodity,
    kEmbeddedText_tdm_opening_hours,
    kEmbeddedText_tdm_desire,
    kEmbeddedText_tdm_desire_slot,
    kEmbeddedText_tdm_staff,
    kEmbeddedText_tdm_event,
    kEmbeddedText_tdm_beer,
    kEmbeddedText_tdm_fine,
    kEmbeddedText_tdm_vehicle,
    kEmbeddedText_tdm_table,
    kEmbeddedText_tdm_scenery,
    kEmbeddedText_tdm_building,
    kEmbeddedText_tdm_guest_set,
    kEmbeddedText_tdm_map,
    kEmbeddedText_tdm_scenario,
    kEmbeddedText_tdm_campaign,
    kEmbeddedText_tdm_text,
    kEmbeddedText_tdm_gui_layouts,
};

}  // namespace tdm::json_schema
