// The work exchange of an execution that shares a conversion (the sprites,
// the map images) with other executions.
//
// Every cooperating execution splits the same units the same way
// (AssignUnitsToShards). A shard converts only its own units and hands each
// unit's result to `emit` instead of storing it; the gathering execution asks
// `fetch` for every unit's result instead of converting it, and stores what it
// receives. How results travel between executions is the exchange owner's
// business; the conversions only see this record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::convert {

// One file a unit produced: its path, relative to the folder of the
// conversion's kind ("sprites/" for sprites), and its bytes.
struct ConversionFile {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

// What one converted unit hands over: its files in the order they are to be
// stored, and an error text, empty when the unit converted. A failed unit's
// files are those it produced before the failure.
struct ConversionUnitResult {
    std::vector<ConversionFile> files;
    std::string error;
};

// This execution's share: shard `index` (0 to count - 1) of `count` shards.
struct ConversionShard {
    std::int32_t index = 0;
    std::int32_t count = 1;
};

struct UnitExchange {
    // Set when this execution is a shard; then `emit` must be set too.
    std::optional<ConversionShard> shard;
    // Hands the result of unit `unit` of the conversion `kind` ("sprites",
    // "maps") to whoever gathers.
    std::function<void(std::string_view kind, std::uint64_t unit, const ConversionUnitResult& result)> emit;
    // Fills `result` with unit `unit`'s result; false when none is available.
    // Set (and no shard) when this execution gathers.
    std::function<bool(std::string_view kind, std::uint64_t unit, ConversionUnitResult& result)> fetch;
    // Both may be called from several worker threads at once.
};

}  // namespace tdm::convert
