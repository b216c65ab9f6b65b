// The named form of the island grid's 32-bit cell flag words.
//
// Where cell words leave the program they are split into 17 named layers
// (terrain, building, border ... free_land), whose masks do not overlap and
// together cover all 32 bits. The save document stores a map's cells as
// "cell_state": one run-length list of [count, value] runs per layer, in cell
// order. Building footprints in the catalogue describe one cell as an object
// holding its non-zero layers.
//
// Nothing here keeps state; every function may be called from any thread. The
// conversions catch nothing: a value of the wrong JSON type fails with the JSON
// library's own exception, which the caller's document boundary turns into its
// error text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tdm::content {

// The most cells a "cell_state" object may describe: far more than the
// island's 128 x 128 grid, but a bound that stops a corrupt run count from
// allocating gigabytes.
inline constexpr std::uint64_t kMaxCellStateCells = 1u << 20;

// A layer: its name in documents and its mask in the flag word.
struct CellStateLayer {
    std::string_view name;
    std::uint32_t mask = 0;
};

// The 17 layers in document order (also the order of the save schema's
// required members): terrain 0xF, building 0x10 ... free_land 0x80000000.
std::span<const CellStateLayer> CellStateLayerNames();

// (word AND mask) shifted down to the mask's lowest bit.
std::uint32_t ExtractCellLayer(std::uint32_t word, const CellStateLayer& layer);

// The value shifted up into the layer and masked: bits beyond the layer's
// width are dropped.
std::uint32_t InsertCellLayer(std::uint32_t value, const CellStateLayer& layer);

// The per-cell list of flag words (a JSON array of integers; a floating value
// is truncated) as the "cell_state" object: every layer present, in table
// order, each a list of maximal [count, value] runs.
nlohmann::ordered_json FlagsToCellState(const nlohmann::json& flags);
// The same of a list held in insertion-ordered JSON (a save document's flat
// form), read as it stands.
nlohmann::ordered_json FlagsToCellState(const nlohmann::ordered_json& flags);

// The "cell_state" object back into a JSON array of unsigned flag words.
// Members of other names are ignored; the list is as long as the largest
// coverage of any layer, and a layer covering fewer cells (or missing) leaves
// its bits 0 in the remaining words. Run counts are not compared with the
// grid here: the save-document check does that. A negative count, or runs
// that would reach past kMaxCellStateCells cells, throw std::runtime_error
// "cell_state <layer>: runs cover more than 1048576 cells" before anything is
// allocated.
nlohmann::json CellStateToFlags(const nlohmann::json& cell_state);

// A JSON number as a 32-bit word: an integer keeps its low 32 bits, a
// fractional number is cut toward zero first, a boolean counts 0 or 1 (a
// non-finite value gives 0). Any other type fails with the JSON library's
// "type must be number, but is ..." error.
std::uint32_t CellWordFromJsonNumber(const nlohmann::json& value);
std::uint32_t CellWordFromJsonNumber(const nlohmann::ordered_json& value);

// One footprint cell object as a flag word: each layer's member (0 when
// missing; a boolean counts 0 or 1, a fractional number is truncated) inserted
// and ORed in; members of other names are ignored. A value that is not an
// object fails with the JSON library's "cannot use value() with ..." error, a
// member that is not a number with its "type must be number, but is ..." error.
std::uint32_t CellFlagsFromJson(const nlohmann::json& cell);

// A flag word as a footprint cell object holding its non-zero layers, in
// table order; 0 gives an empty object.
nlohmann::ordered_json CellFlagsToJson(std::uint32_t word);

}  // namespace tdm::content
