/*
 * Converts a sprite archive into picture files and one JSON document per sprite, and uses a stamp
 * file to avoid repeating finished work. OpenSpriteArchive loads the header and the side data, and
 * ConvertSprites compares stamps to choose between doing nothing, refreshing the path tile data in
 * stored documents, and a full conversion. A conversion runs through ArchiveConversion, which
 * works locally on one or more threads, as a shard that emits its results, or as a gatherer that
 * writes results fetched from workers. A full run removes the stamp first and writes it last, so
 * an interrupted run is not taken for a finished one.
 */
#include "convert/SpriteArchive.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <utility>

#include "convert/ConversionUnits.h"
#include "convert/PathTiles.h"
#include "convert/SpriteSheets.h"
#include "convert/StepDocuments.h"
#include "foundation/AsciiCase.h"
#include "foundation/ContentKey.h"
#include "foundation/SchemaSet.h"
#include "foundation/Sha256.h"

namespace tdm::convert {

namespace {

// Part of the stamp, so raising it makes stored stamps differ. ConvertSprites also spells out
// version 3 as one that a path tile refresh can bring up to date; that rule has to be reconsidered
// together with this number.
constexpr int kOutputVersion = 4;
constexpr std::string_view kStampPath = "sprites/conversion.stamp";
constexpr std::string_view kHeaderPath = "Data/Sprites/LDSprite.hdr";
constexpr std::string_view kDataPath = "Data/Sprites/LDSprite.dat";
constexpr std::string_view kPathTilesPath = "Data/pathtiles.lde";
// The header file and the data file begin with the same 24 bytes, which Run compares.
constexpr std::size_t kStampAndVersion = 24;
// RunShard emits and RunGather fetches under this kind and the unit's index, so both sides must
// use the same value.
constexpr std::string_view kKind = "sprites";

constexpr const char* kGuestScripts[] = {
    "guests01", "guests02", "guests03", "guests04", "guests05", "guests06", "guests07", "guests08",
    "guests09", "guests10", "guests11", "guests12", "sandboxe_guests", "sandboxm_guests", "sandboxh_guests",
};

// The prefix is compared as it stands, so callers must pass a name that is already lowered.
bool IsPathTileName(std::string_view lower_name) {
    return lower_name.size() >= 9 && lower_name.substr(0, 9) == "pathtile_";
}

// The span borrows the string's memory. Passing a temporary is fine within a single call
// expression, because the temporary lives until that expression ends.
std::span<const std::uint8_t> TextBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string InstallationName(const ByteSource& source) {
    return source.NativePath("");
}

// One unit's result in the threaded mode.
struct Converted {
    // The files collected before a failure are kept beside the error, because the consumer writes
    // them before it reports the failure.
    std::vector<ConversionFile> files;
    nlohmann::ordered_json document;
    std::string error;
    bool ok = false;
};

// The collecting writer of the threaded and shard modes: keeps a copy of
// every file and never fails.
SpriteFileWriter CollectInto(std::vector<ConversionFile>& files) {
    // The writer holds a reference to the vector, which must outlive it. The bytes are copied
    // because the span is only borrowed for the call.
    return [&files](const std::string& name, std::span<const std::uint8_t> bytes, std::string&) {
        files.push_back({name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
        return true;
    };
}

// True when a worker's file is one a sprite of that name produces:
// <name>.json, <name>.palettes.png or <name>/<key>[_p<n>].png.
bool IsSpriteFileName(const std::string& name, const std::string& path) {
    if (path == name + ".json" || path == name + ".palettes.png") {
        return true;
    }
    const std::string folder = name + "/";
    constexpr std::string_view kPng = ".png";
    // The length must exceed folder plus extension, so the key has at least one character and the
    // comparison from the end cannot start before the path does.
    if (path.size() <= folder.size() + kPng.size() || path.compare(0, folder.size(), folder) != 0 ||
        path.compare(path.size() - kPng.size(), kPng.size(), kPng) != 0) {
        return false;
    }
    // For the sprite "duck" and "duck/walk_p1.png" the folder takes 5 characters and the extension
    // 4 of 16, which leaves the 7 of "walk_p1" to be tested as a content key. The page suffix is
    // tested as part of that key.
    return foundation::IsContentKey(
        std::string_view(path).substr(folder.size(), path.size() - folder.size() - kPng.size()));
}

// One Convert call: the parsed header, the selection and the writers.
class ArchiveConversion {
public:
    ArchiveConversion(const SpriteArchive& archive, PackSink& sink, const json_schema::Registry& registry,
                      SpriteConversionStats& stats)
        : archive_(archive), sink_(sink), registry_(registry), stats_(stats) {}

    bool Run(const std::string& filter, std::string& error) {
        if (!ParseSpriteHeader(archive_.header_bytes, header_, error)) {
            return false;
        }
        if (archive_.source == nullptr) {
            error = "the sprite archive is not open";
            return false;
        }
        std::uint8_t start[kStampAndVersion];
        // Comparing the shared start catches a header and a data file of different revisions
        // before the header's offsets are applied to the data.
        if (!archive_.source->Read(archive_.data_path, 0, start) ||
            std::memcmp(start, archive_.header_bytes.data(), kStampAndVersion) != 0) {
            error = "LDSprite.dat does not start with the stamp and version of LDSprite.hdr (files of different "
                    "revisions)";
            return false;
        }
        // If the size cannot be learnt it counts as 0, and ReadAnimationBlock then refuses each
        // block that is not empty.
        data_size_ = archive_.source->Stat(archive_.data_path).value_or(0);
        Select(filter);
        // The shard is tested first and wins if a fetch function is set as well. A shard returns
        // true even when a sprite failed, because its errors travel in the emitted results.
        if (stats_.exchange != nullptr && stats_.exchange->shard) {
            RunShard();
            return true;
        }
        if (stats_.exchange != nullptr && stats_.exchange->fetch) {
            if (!RunGather(error)) {
                return false;
            }
        } else if (!RunLocal(error)) {
            return false;
        }
        // A repeated sprite name found by Select is reported only now, after the units selected
        // before it were converted.
        if (!held_error_.empty()) {
            error = held_error_;
            return false;
        }
        return true;
    }

private:
    struct Unit {
        // Points into header_.records, so the header must not change once Select has run.
        const SpriteRecord* record;
        std::string name;
    };

    // Picks sprites whose lowered name contains the lowered filter; an empty filter takes them
    // all. A unit's position in the list is its identity between shard and gatherer, so both must
    // select from the same header with the same filter.
    void Select(const std::string& filter) {
        const std::string wanted = foundation::AsciiLowerText(filter);
        std::set<std::string> chosen;
        for (const SpriteRecord& record : header_.records) {
            std::string name = foundation::AsciiLowerText(record.name);
            if (!wanted.empty() && name.find(wanted) == std::string::npos) {
                continue;
            }
            if (!chosen.insert(name).second) {
                // Two such sprites would write the same paths. Selection stops here but keeps the
                // earlier units, and Run reports the message when they are done.
                held_error_ = "sprite " + name + " occurs twice (names differ only in case)";
                return;
            }
            units_.push_back({&record, std::move(name)});
        }
    }

    // A sprite without an entry in the tone groups gets tone 0.
    std::int32_t ToneOf(const std::string& name) const {
        const auto found = archive_.tone_groups.find(name);
        return found == archive_.tone_groups.end() ? 0 : found->second;
    }

    bool ReadAnimationBlock(const SpriteAnimRecord& animation, std::vector<std::uint8_t>& bytes,
                            std::string& error) const {
        // The block holds 2 bytes per frame and direction, 4 per unique frame, and the pixel
        // bytes. With 8 frames, 4 directions, 5 unique frames and 1000 pixel bytes that is 64 + 20
        // + 1000 = 1084. The ull factors make the products 64 bits wide.
        const std::uint64_t length = 2ull * animation.frames * animation.directions + 4ull * animation.unique_frames +
                                     animation.pixel_bytes;
        // A block that ends exactly at the end of the file is accepted. The test comes before the
        // resize, so the header's figures are checked before they size the buffer.
        if (data_size_ < animation.block_offset + length) {
            error = "animation " + animation.name + ": block outside LDSprite.dat";
            return false;
        }
        bytes.resize(length);
        if (!archive_.source->Read(archive_.data_path, animation.block_offset, bytes)) {
            error = "animation " + animation.name + ": cannot read its block";
            return false;
        }
        return true;
    }

    AnimationBlockReader BlockReader() const {
        // In the threaded mode several workers use such readers at once, so ReadAnimationBlock
        // must not write to members. The lambda holds this and is valid only as long as the
        // conversion object.
        return [this](const SpriteAnimRecord& animation, std::vector<std::uint8_t>& bytes, std::string& error) {
            return ReadAnimationBlock(animation, bytes, error);
        };
    }

    bool WriteSpriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
        if (!sink_.WriteFile("sprites/" + path, bytes, error)) {
            return false;
        }
        ++stats_.files;
        return true;
    }

    bool FinishSpriteDocument(const std::string& name, nlohmann::ordered_json& document, std::string& error) const {
        // The autotile data has to be added before validation, so that the schema check covers the
        // document as it is stored.
        if (IsPathTileName(name) && !archive_.autotile.is_null()) {
            document["autotile"] = archive_.autotile;
        }
        if (!json_schema::ValidateAgainstSchema(registry_, "tdm.sprite", document, error)) {
            error = "sprites/" + name + ".json: " + error;
            return false;
        }
        return true;
    }

    // Called once a sprite's document is stored, so failed sprites are not counted. The total
    // given to progress is the number of header records, also when a filter selected fewer.
    void Count(const SpriteRecord& record) {
        ++stats_.sprites;
        stats_.animations += static_cast<std::int32_t>(record.animations.size());
        for (const SpriteAnimRecord& animation : record.animations) {
            stats_.unique_frames += animation.unique_frames;
        }
        if (stats_.progress) {
            stats_.progress(stats_.sprites, static_cast<std::int32_t>(header_.records.size()));
        }
    }

    // The document is written after the sprite's pictures. EveryDocumentStored relies on this
    // order when it takes a document as the sign of a converted sprite.
    bool StoreSpriteDocument(const Unit& unit, nlohmann::ordered_json& document, std::string& error) {
        if (!FinishSpriteDocument(unit.name, document, error) ||
            !WriteSpriteFile(unit.name + ".json", TextBytes(DocumentText(document)), error)) {
            return false;
        }
        Count(*unit.record);
        return true;
    }

    bool RunLocal(std::string& error) {
        const std::uint64_t n = units_.size();
        const unsigned hardware = std::thread::hardware_concurrency();
        if (ConversionThreadCount(n, stats_.jobs, hardware) <= 1) {
            // With one thread the files go straight to the sink instead of being collected in
            // memory first.
            const SpriteFileWriter write = [this](const std::string& path, std::span<const std::uint8_t> bytes,
                                                  std::string& write_error) {
                return WriteSpriteFile(path, bytes, write_error);
            };
            for (const Unit& unit : units_) {
                nlohmann::ordered_json document;
                if (!ConvertSprite(*unit.record, BlockReader(), write, document, error, ToneOf(unit.name),
                                   stats_.jobs) ||
                    !StoreSpriteDocument(unit, document, error)) {
                    return false;
                }
            }
            return true;
        }
        const std::function<std::uint64_t(std::uint64_t)> cost = [this](std::uint64_t i) {
            return SpriteConversionCost(*units_[i].record);
        };
        const std::function<Converted(std::uint64_t)> produce = [this](std::uint64_t i) {
            Converted converted;
            // The error goes into the unit's own result, because a worker must not touch the error
            // string shared by the run.
            converted.ok = ConvertSprite(*units_[i].record, BlockReader(), CollectInto(converted.files),
                                         converted.document, converted.error, ToneOf(units_[i].name), stats_.jobs);
            return converted;
        };
        const std::function<bool(std::uint64_t, Converted&)> consume = [this, &error](std::uint64_t i,
                                                                                      Converted& converted) {
            // Files are written before the failure is reported, which leaves the same files behind
            // as the single-threaded path. This function changes sink_ and stats_ without a lock,
            // so it must not run for two units at once.
            for (const ConversionFile& file : converted.files) {
                if (!WriteSpriteFile(file.path, file.bytes, error)) {
                    return false;
                }
            }
            if (!converted.ok) {
                error = std::move(converted.error);
                return false;
            }
            return StoreSpriteDocument(units_[i], converted.document, error);
        };
        return RunConversionUnits<Converted>(n, stats_.jobs, kSpriteUnitBudget, cost, produce, consume);
    }

    void RunShard() {
        const ConversionShard shard = *stats_.exchange->shard;
        std::vector<std::uint64_t> costs;
        costs.reserve(units_.size());
        for (const Unit& unit : units_) {
            costs.push_back(SpriteConversionCost(*unit.record));
        }
        // Each worker computes the whole assignment from the same costs and takes the units that
        // carry its index, so the workers need no further agreement on who converts what.
        const std::vector<int> shards = AssignUnitsToShards(costs, shard.count);
        const auto mine = static_cast<std::int32_t>(std::count(shards.begin(), shards.end(), shard.index));
        if (stats_.progress) {
            stats_.progress(0, mine);
        }
        std::int32_t handed = 0;
        for (std::size_t i = 0; i < units_.size(); ++i) {
            if (shards[i] != shard.index) {
                continue;
            }
            ConversionUnitResult result;
            nlohmann::ordered_json document;
            // If conversion or validation fails, the message is left in the result, and the files
            // collected so far stay with it.
            if (ConvertSprite(*units_[i].record, BlockReader(), CollectInto(result.files), document, result.error,
                              ToneOf(units_[i].name), stats_.jobs) &&
                FinishSpriteDocument(units_[i].name, document, result.error)) {
                const std::string text = DocumentText(document);
                result.files.push_back({units_[i].name + ".json", std::vector<std::uint8_t>(text.begin(), text.end())});
            }
            // Emitted on failure too, since the result is the only way the message reaches the
            // gatherer.
            stats_.exchange->emit(kKind, i, result);
            // Units are handled in ascending order, so the ones left out here come after the
            // failed one. RunGather also goes upwards and stops at the failed unit before it could
            // miss them.
            if (!result.error.empty()) {
                return;
            }
            ++handed;
            if (stats_.progress) {
                stats_.progress(handed, mine);
            }
        }
    }

    bool RunGather(std::string& error) {
        for (std::size_t i = 0; i < units_.size(); ++i) {
            const Unit& unit = units_[i];
            ConversionUnitResult result;
            if (!stats_.exchange->fetch(kKind, i, result)) {
                error = "sprite " + unit.name + ": no result from the worker that converted it";
                return false;
            }
            // All names are checked before the first file is written, so a result with one foreign
            // name leaves nothing of that unit in the pack.
            for (const ConversionFile& file : result.files) {
                if (!IsSpriteFileName(unit.name, file.path)) {
                    error = "sprite " + unit.name + ": the worker's result names the file " + file.path;
                    return false;
                }
            }
            for (const ConversionFile& file : result.files) {
                if (!WriteSpriteFile(file.path, file.bytes, error)) {
                    return false;
                }
            }
            // The failure comes after the writes, as in the local modes. The document is among the
            // files and was already validated by the shard, so it is not checked again here.
            if (!result.error.empty()) {
                error = result.error;
                return false;
            }
            Count(*unit.record);
        }
        return true;
    }

    const SpriteArchive& archive_;
    PackSink& sink_;
    const json_schema::Registry& registry_;
    SpriteConversionStats& stats_;
    SpriteHeader header_;
    std::uint64_t data_size_ = 0;
    std::vector<Unit> units_;
    std::string held_error_;
};

// True when the pack holds the document of every sprite of the header.
bool EveryDocumentStored(const SpriteArchive& archive, PackSink& sink) {
    SpriteHeader header;
    std::string error;
    std::vector<std::string> paths;
    if (!ParseSpriteHeader(archive.header_bytes, header, error) || !sink.ListFiles(paths, error)) {
        return false;
    }
    const std::set<std::string> stored(paths.begin(), paths.end());
    return std::all_of(header.records.begin(), header.records.end(), [&stored](const SpriteRecord& record) {
        return stored.count("sprites/" + foundation::AsciiLowerText(record.name) + ".json") != 0;
    });
}

std::string BytesText(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// Estimates the memory one sprite needs, as the figure by which units are budgeted across threads
// and divided among shards. The largest animation counts in full, and half a byte per pixel of the
// unique frames is added over all animations.
std::uint64_t SpriteConversionCost(const SpriteRecord& record) {
    std::uint64_t peak = 0;
    std::uint64_t spread = 0;
    for (const SpriteAnimRecord& animation : record.animations) {
        const std::uint64_t w = animation.width;
        const std::uint64_t h = animation.height;
        const std::uint64_t u = animation.unique_frames;
        // An animation with a zero here adds nothing, and it must not reach the layout and the
        // division by its columns.
        if (w == 0 || h == 0 || u == 0) {
            continue;
        }
        const SheetLayout layout = SpriteSheetLayout(w, h, u);
        const std::uint64_t first = std::min(u, layout.per_sheet);
        // Rounds the frames of the first sheet up to whole rows: 5 frames in 4 columns give (5 +
        // 3) / 4 * 4 = 8.
        const std::uint64_t rounded = (first + layout.columns - 1) / layout.columns * layout.columns;
        // Suppose 10 by 20 pixels, 5 unique frames rounded to 8, 4 directions, 2 frames and 1000
        // pixel bytes. The sum is 1000 + 2 * (8 + 10 + 4800) = 10636, and the spread adds 500.
        const std::uint64_t animation_peak =
            animation.pixel_bytes +
            2 * (static_cast<std::uint64_t>(animation.directions) * animation.frames + 2 * u + 3 * w * h * rounded);
        peak = std::max(peak, animation_peak);
        spread += (h * w * u) / 2;
    }
    return peak + spread;
}

// The header enters as a hash but the data file only by its size, so a change of data that keeps
// both leaves the stamp equal. The line order matters to ConvertSprites, which replaces the first
// line and cuts the text at "path tiles ".
std::string SpriteArchive::StampText() const {
    const std::uint64_t data_size = source == nullptr ? 0 : source->Stat(data_path).value_or(0);
    std::string text = "tdm.sprite output " + std::to_string(kOutputVersion) + "\n" + "header " +
                       foundation::Sha256Hex(std::span<const std::uint8_t>(header_bytes)) + "\n" + "data bytes " +
                       std::to_string(data_size) + "\n";
    if (!path_tile_bytes.empty()) {
        text += "path tiles " + foundation::Sha256Hex(std::span<const std::uint8_t>(path_tile_bytes)) + "\n";
    }
    return text;
}

// Checks that the header parses and tells whether the path tile file is needed. The flag is left
// untouched on failure.
bool SpriteArchive::InspectHeader(bool& has_path_tiles, std::string& error) const {
    SpriteHeader header;
    if (!ParseSpriteHeader(header_bytes, header, error)) {
        return false;
    }
    has_path_tiles = std::any_of(header.records.begin(), header.records.end(), [](const SpriteRecord& record) {
        return IsPathTileName(foundation::AsciiLowerText(record.name));
    });
    return true;
}

bool SpriteArchive::Convert(PackSink& sink, const json_schema::Registry& registry, const std::string& filter,
                            SpriteConversionStats& stats, std::string& error) const {
    ArchiveConversion conversion(*this, sink, registry, stats);
    return conversion.Run(filter, error);
}

// Replaces the autotile member in the stored documents of the path tile sprites and leaves the
// pictures alone. This suffices when the old stamp shows the same header and data size, which
// ConvertSprites establishes first.
bool SpriteArchive::RefreshPathTiles(PackSink& sink, const json_schema::Registry& registry,
                                     SpriteConversionStats& stats, std::string& error) const {
    SpriteHeader header;
    if (!ParseSpriteHeader(header_bytes, header, error)) {
        return false;
    }
    for (const SpriteRecord& record : header.records) {
        const std::string name = foundation::AsciiLowerText(record.name);
        if (!IsPathTileName(name)) {
            continue;
        }
        // The name becomes part of a path in the pack, so it is checked before the path is built.
        if (!foundation::IsContentKey(name)) {
            error = "sprite \"" + record.name + "\": the name is not a content key";
            return false;
        }
        const std::string path = "sprites/" + name + ".json";
        const std::optional<std::vector<std::uint8_t>> stored = sink.ReadFile(path);
        if (!stored) {
            error = path + ": the stored document is missing";
            return false;
        }
        // Without exceptions, text that does not parse yields a discarded value. That is no
        // object, so the test below covers it as well.
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(stored->begin(), stored->end(), nullptr,
                                                                        /*allow_exceptions=*/false);
        if (!document.is_object()) {
            error = path + ": the stored document is not a JSON object";
            return false;
        }
        document["autotile"] = autotile;
        if (!json_schema::ValidateAgainstSchema(registry, "tdm.sprite", document, error) ||
            !sink.WriteFile(path, TextBytes(DocumentText(document)), error)) {
            return false;
        }
        ++stats.sprites;
        ++stats.files;
    }
    return true;
}

bool OpenSpriteArchive(const ByteSource& source, SpriteArchive& archive, std::string& error) {
    const std::optional<std::string> header_path = ResolveInstallPath(source, kHeaderPath);
    const std::optional<std::string> data_path = ResolveInstallPath(source, kDataPath);
    if (!header_path || !data_path) {
        error = "no Data/Sprites/LDSprite.hdr and LDSprite.dat under " + InstallationName(source);
        return false;
    }
    // An unreadable header becomes an empty buffer and goes through the same check in
    // InspectHeader as any other content.
    archive.header_bytes = ReadSourceFile(source, *header_path).value_or(std::vector<std::uint8_t>());
    // The archive keeps a pointer to the source and reads blocks from it during conversion, so the
    // source must outlive the archive.
    archive.source = &source;
    archive.data_path = *data_path;
    bool has_path_tiles = false;
    if (!archive.InspectHeader(has_path_tiles, error)) {
        return false;
    }
    // The path tile file is required only if the header has a sprite that uses it. Otherwise its
    // bytes stay empty and the stamp has no line for it.
    if (has_path_tiles) {
        const std::optional<std::string> tiles_path = ResolveInstallPath(source, kPathTilesPath);
        if (!tiles_path) {
            error = "no Data/pathtiles.lde under " + InstallationName(source);
            return false;
        }
        archive.path_tile_bytes = ReadSourceFile(source, *tiles_path).value_or(std::vector<std::uint8_t>());
        if (!ParsePathTiles(archive.path_tile_bytes, archive.autotile, error)) {
            return false;
        }
    }
    std::vector<std::vector<std::uint8_t>> scripts;
    // Absent scripts are skipped without an error, while an unreadable one is passed on as an
    // empty buffer.
    for (const char* script : kGuestScripts) {
        const std::optional<std::string> path = ResolveInstallPath(source, "Data/Script/" + std::string(script) + ".lde");
        if (path) {
            scripts.push_back(ReadSourceFile(source, *path).value_or(std::vector<std::uint8_t>()));
        }
    }
    return CollectToneGroups(scripts, archive.tone_groups, error);
}

bool OpenSpriteData(const ByteSource& source, std::string& error) {
    const std::optional<std::string> path = ResolveInstallPath(source, kDataPath);
    std::uint8_t first = 0;
    // Reading one byte shows that the file can be opened and read, which finding its path alone
    // would not.
    if (path && source.Read(*path, 0, std::span<std::uint8_t>(&first, 1))) {
        return true;
    }
    error = "no readable Data/Sprites/LDSprite.dat under " + InstallationName(source);
    return false;
}

bool ConvertSprites(const ByteSource& source, PackSink& sink, const json_schema::Registry& registry,
                    const std::string& filter, SpriteConversionStats& stats, std::string& error) {
    SpriteArchive archive;
    if (!OpenSpriteArchive(source, archive, error)) {
        return false;
    }
    const std::string stamp = archive.StampText();
    const std::optional<std::vector<std::uint8_t>> stored = sink.ReadFile(kStampPath);
    // A filtered run converts its sprites whatever the stamp says and writes no stamp, since it
    // does not stand for the whole archive.
    if (!filter.empty()) {
        // Sprites converted from another archive make the stored stamp false.
        if (stored && BytesText(*stored) != stamp) {
            sink.RemoveFile(kStampPath);
        }
        return archive.Convert(sink, registry, filter, stats, error);
    }
    // A stamp counts only while every sprite it stands for has its document.
    const std::string old = stored && EveryDocumentStored(archive, sink) ? BytesText(*stored) : std::string();
    if (stored && old == stamp) {
        stats.up_to_date = true;
        return true;
    }
    // Removed before any file changes. If the run stops halfway, the next one finds no stamp and
    // converts everything.
    sink.RemoveFile(kStampPath);
    // Keeps the version, header and data lines. Without a path tile line the search finds nothing
    // and the whole text remains.
    const std::string current = stamp.substr(0, stamp.find("path tiles "));
    // Swaps only the first line: "tdm.sprite output 4" followed by the header and data lines
    // becomes "tdm.sprite output 3" followed by the same lines.
    const std::string version3 = "tdm.sprite output 3" + current.substr(current.find('\n'));
    // The pictures can stay if the old stamp is exactly the version 3 text, or begins with the
    // current lines and differs only in what follows, the path tile line.
    const bool same_archive = old == version3 || (old.size() >= current.size() && old.compare(0, current.size(),
                                                                                                current) == 0);
    const bool converted = same_archive ? archive.RefreshPathTiles(sink, registry, stats, error)
                                        : archive.Convert(sink, registry, std::string(), stats, error);
    // The stamp is written only after success and as the last file, so its presence vouches for
    // the files before it.
    return converted && sink.Write(kStampPath, TextBytes(stamp), error);
}

}  // namespace tdm::convert
