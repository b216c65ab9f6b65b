// The original sprite archive ("Data/Sprites/LDSprite.hdr" and ".dat")
// becomes the pack's "sprites" folder: per sprite a palettes image, the
// animation sheets and a "tdm.sprite" document (SpriteSheets.h), plus
// "sprites/conversion.stamp", which names the archive the stored sprites came
// from:
//   tdm.sprite output 4
//   header <SHA-256 of LDSprite.hdr>
//   data bytes <size of LDSprite.dat>
//   path tiles <SHA-256 of Data/pathtiles.lde>   (only with path-tile sprites)
//
// ConvertSprites compares that stamp with the archive's: the same stamp (and
// every sprite's document still in the pack) means nothing to do; a change of
// the path-tile table alone (or a stamp of output 3 over the same files)
// rewrites only the "autotile" of the path-tile sprites' documents; anything
// else converts every sprite again. The old stamp is removed before anything
// is written and the new one stored last, so a stamp never claims output that
// an interrupted run did not finish.
//
// Sprites are converted on worker threads (RunConversionUnits); whatever the
// job count, files reach the pack in one order with the same bytes: sprite by
// sprite in header order, each its palettes, its sheets, then its document.
// With a UnitExchange the work is shared between executions: a shard converts
// its share and emits each sprite's files, the gathering execution fetches
// and stores them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "convert/PackSink.h"
#include "convert/SpriteHeader.h"
#include "convert/UnitExchange.h"
#include "convert/source/ByteSource.h"
#include "foundation/JsonSchemaRegistry.h"

namespace tdm::convert {

// The counts of a conversion and its settings. The caller starts with every
// count 0; the conversion only adds.
struct SpriteConversionStats {
    std::int32_t sprites = 0;        // documents stored
    std::int32_t animations = 0;     // animations of the stored sprites
    std::int32_t unique_frames = 0;  // their stored frames
    std::int32_t files = 0;          // files written under sprites/, the stamp excepted
    bool up_to_date = false;         // the stored sprites were current; nothing written
    std::int32_t jobs = 0;           // worker threads; 0 or less: one per hardware thread
    UnitExchange* exchange = nullptr;  // set when executions share the work
    // Called with (documents stored, sprites of the header); may be empty.
    std::function<void(std::int32_t done, std::int32_t total)> progress;
};

// The bytes of memory one sprite's conversion holds at its peak, to balance
// shards and bound the threads' work in flight.
[[nodiscard]] std::uint64_t SpriteConversionCost(const SpriteRecord& record);

// An opened archive (OpenSpriteArchive). It refers to the source, which must
// outlive it; everything else it owns.
struct SpriteArchive {
    std::vector<std::uint8_t> header_bytes;
    std::vector<std::uint8_t> path_tile_bytes;  // empty without path-tile sprites
    nlohmann::ordered_json autotile;            // null, or the path-tile table
    const ByteSource* source = nullptr;
    std::string data_path;                       // resolved path of LDSprite.dat
    std::map<std::string, std::int32_t> tone_groups;  // lower-cased sprite name -> 1..4

    // The stamp of this archive (see the top of this file).
    [[nodiscard]] std::string StampText() const;

    // Parses the header; `has_path_tiles` tells whether a sprite's lower-cased
    // name starts with "pathtile_" (9 characters at least).
    [[nodiscard]] bool InspectHeader(bool& has_path_tiles, std::string& error) const;

    // Converts the sprites whose lower-cased name contains the lower-cased
    // `filter` (every sprite for an empty one) into "sprites/". False with
    // one line in `error`; files stored before stay.
    [[nodiscard]] bool Convert(PackSink& sink, const json_schema::Registry& registry, const std::string& filter,
                               SpriteConversionStats& stats, std::string& error) const;

    // Puts the archive's path-tile table into the stored document of every
    // path-tile sprite and writes it again; nothing else is touched.
    [[nodiscard]] bool RefreshPathTiles(PackSink& sink, const json_schema::Registry& registry,
                                        SpriteConversionStats& stats, std::string& error) const;
};

// Opens the archive of an installation: its header, the path-tile table when
// path-tile sprites exist, and the tone groups of the guest scripts' sprites.
[[nodiscard]] bool OpenSpriteArchive(const ByteSource& source, SpriteArchive& archive, std::string& error);

// True when "Data/Sprites/LDSprite.dat" exists and its first byte reads.
[[nodiscard]] bool OpenSpriteData(const ByteSource& source, std::string& error);

// The guest scripts as stored (inverted), in order; every distinct sprite
// they name, in ascending byte order, the first four getting tone groups 1
// to 4. False with "guest set: " and the script reader's message.
[[nodiscard]] bool CollectToneGroups(const std::vector<std::vector<std::uint8_t>>& scripts,
                                     std::map<std::string, std::int32_t>& tone_groups, std::string& error);

// The sprites step (see the top of this file). A non-empty filter converts
// the matching sprites and stores no stamp.
[[nodiscard]] bool ConvertSprites(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                                  const std::string& filter, SpriteConversionStats& stats, std::string& error);

}  // namespace tdm::convert
