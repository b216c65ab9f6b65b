// The maps step: every map the scenario parameter files of an installation
// name becomes its document and layers under maps/ of the pack (MapWriter.h),
// skipped while its inputs and outputs are unchanged.
//
// The stamp "maps/conversion.stamp" records what the last complete run read
// and wrote:
//   tdm.map output 1
//   inputs <SHA-256 of the inputs manifest>
//   file <pack path>        one per file written, sorted by byte order
//   end
// The inputs manifest lists, sorted by key, the building list, every
// parameter file, and the map image, grid, height picture, water animation
// and world script each names (keys: their paths lowered), one line each:
// "<key> <bytes> <SHA-256>", or "<key> absent" for a height picture or water
// animation that is named but not installed. A run whose stamp starts with
// the current header, ends with "end" and lists only files the pack still
// holds writes nothing. The stamp is removed before a conversion and written
// again only after it succeeded. When the manifest cannot be made (a required
// file missing) the step converts without a stamp. With no stamp in the pack
// and more than one thread, the manifest is made on a thread of its own while
// the maps convert, since no skip depends on it.
#pragma once

#include <optional>
#include <string>

#include "convert/MapWriter.h"

namespace tdm::convert::maps {

// The manifest text described above; empty optional when it cannot be made.
[[nodiscard]] std::optional<std::string> MapInputsManifest(const ByteSource& source);

// Whether `stamp` is current for `header` (its first two lines) and the files
// of `sink`.
[[nodiscard]] bool IsMapStampCurrent(std::string_view stamp, std::string_view header, PackSink& sink);

// The step. `skipped` (when given) tells whether the stamp was current;
// `jobs` 0 or less means one worker per hardware thread; with a shard in
// `exchange` no stamp is read or written. False with one line in `error`,
// also for an exception thrown inside (its text). `count` is the number of
// files written.
[[nodiscard]] bool ConvertMaps(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                               int& count, std::string& error, const MapProgress& progress, bool* skipped,
                               int jobs, const UnitExchange* exchange);

}  // namespace tdm::convert::maps
