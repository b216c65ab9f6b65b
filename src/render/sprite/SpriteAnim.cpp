/*
 * Turns sprite animations from pack sheets into run-length encoded frames on first use and hands
 * out pointers to them. Load records the sizes and moves the document into a process-wide source
 * list without decoding. GetFramePixelsAndRuns then decodes on demand, either the whole animation
 * into one buffer or one direction into its own, depending on the pixel count, and indexes the
 * runs. ReleaseFrames drops the decoded data while the source stays, so a later request decodes
 * again. InitDirectory must run before sheets are decoded, and errors in the data end the program.
 */
#include "render/sprite/SpriteAnim.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "content/sprites/SpriteFrames.h"
#include "foundation/Counter.h"
#include "foundation/DataPack.h"
#include "foundation/Fatal.h"
#include "foundation/Log.h"
#include "render/RenderCounters.h"

namespace tdm::render {

void SpriteAnimDrive(std::int32_t stride);  // SpriteAnimDrive.cpp

namespace {

foundation::Counter g_spriteAnim{kCounterSpriteAnim};

// Animations refer to this list by index and nothing here removes an entry, so an index stays
// valid. The entries are held by pointer, so a reference from Source survives when Load makes the
// list grow.
std::vector<std::unique_ptr<SpriteAnimSource>>& Sources() {
    static std::vector<std::unique_ptr<SpriteAnimSource>> sources;
    return sources;
}

// Empty until InitDirectory sets it.
std::filesystem::path& SheetDirectory() {
    static std::filesystem::path directory;
    return directory;
}

// Appends the frames [first, end) of the source to `bytes`, offsets[u] =
// base + the frame's position: from the sheets, or for a blank source one
// transparent frame that every offset of the range points at.
void DecodeAnimFrames(const SpriteAnimSource& source, std::int32_t first, std::int32_t end, std::uint32_t base,
                      std::vector<std::uint8_t>& bytes, std::vector<std::uint32_t>& offsets) {
    const content::SpriteDocumentAnimation& document = source.document;
    if (source.blank) {
        // Two zero bytes per pixel, encoded once. Both callers pass an empty byte buffer, so the
        // encoded frame lies at its start and base is its offset.
        const std::vector<std::uint8_t> clear(std::size_t{document.width} * document.height * 2, 0);
        content::EncodeSpriteRuns(clear, document.width, document.height, IsPickOrShadowPlane(document.plane),
                                  document.run_length, bytes);
        for (std::int32_t u = std::max(first, 0); u < end && static_cast<std::size_t>(u) < offsets.size(); ++u) {
            offsets[static_cast<std::size_t>(u)] = base;
        }
        return;
    }
    // Sheet names come from the pack: each must stay below the sprite directory.
    for (const std::string& sheet : document.sheets) {
        // The test comes before the encoder opens a sheet, so a name that leads out of the pack
        // stops the program first.
        if (!foundation::IsPackRelativePath(sheet)) {
            SpriteAnimFatal("sheet " + sheet + ": not a relative path inside the pack");
        }
    }
    std::string error;
    if (!content::EncodeAnimationFrames(SheetDirectory(), document, first, end, base, bytes, offsets, error)) {
        SpriteAnimFatal(error);
    }
}

// The map entry of (frame, direction), both already clamped.
std::size_t MapIndex(const SpriteAnim& animation, std::int32_t frame, std::int32_t direction) {
    // The map holds one direction after another: with 10 frames, frame 3 of direction 2 is entry 2
    // x 10 + 3 = 23.
    return static_cast<std::size_t>(direction) * animation.frames + static_cast<std::size_t>(frame);
}

void DecodeAllSteps(SpriteAnim& animation) {
    const SpriteAnimSource& source = SpriteAnim::Source(animation);
    // Decoding goes into local buffers that are moved into the animation afterwards.
    std::vector<std::uint32_t> offsets(animation.unique_frames, 0);
    std::vector<std::uint8_t> bytes;
    DecodeAnimFrames(source, 0, animation.unique_frames, 0, bytes, offsets);
    animation.frame_map = source.document.frame_map;
    animation.frame_offsets = std::move(offsets);
    animation.whole = true;
    animation.pixels = std::move(bytes);
    animation.decoded = true;
    if (!IsPickOrShadowPlane(source.document.plane)) {
        // Must come last, because the indexing reads whole, pixels, frame_map and frame_offsets as
        // set above.
        SpriteAnim::IndexFrameRuns(animation);
    }
}

// Decodes the unique frames of one direction into that direction's buffer and leaves the others as
// they are.
void DecodeDirectionSteps(SpriteAnim& animation, std::int32_t direction) {
    const SpriteAnimSource& source = SpriteAnim::Source(animation);
    const auto d = static_cast<std::size_t>(direction);
    animation.whole = false;
    // Runs for the first direction after a load or release. Doing it again would zero the offsets
    // of directions decoded earlier.
    if (!animation.offsets_ready) {
        animation.frame_map = source.document.frame_map;
        animation.frame_offsets.assign(animation.unique_frames, 0);
        animation.direction_base = source.direction_base;
        animation.offsets_ready = true;
    }
    std::vector<std::uint32_t> offsets(animation.unique_frames, 0);
    std::vector<std::uint8_t> bytes;
    // Entry d + 1 is where this direction's frames end; for the last direction it is the total
    // that Load put there.
    const std::int32_t first = source.first_unique[d];
    const std::int32_t end = source.first_unique[d + 1];
    // Offsets are stored as if all directions shared one buffer, starting at the direction's base.
    // GetFramePixelsAndRuns and IndexFrameRuns subtract the same base again.
    DecodeAnimFrames(source, first, end, static_cast<std::uint32_t>(animation.direction_base[d]), bytes, offsets);
    // The local list has zeros outside this direction's range, so only the range is copied back.
    for (std::int32_t u = std::max(first, 0); u < end && static_cast<std::size_t>(u) < offsets.size(); ++u) {
        animation.frame_offsets[static_cast<std::size_t>(u)] = offsets[static_cast<std::size_t>(u)];
    }
    animation.direction_pixels[d] = std::move(bytes);
    animation.decoded = true;
    if (!IsPickOrShadowPlane(source.document.plane)) {
        SpriteAnim::IndexFrameRuns(animation);
    }
}

}  // namespace

SpriteAnim::SpriteAnim() {
    g_spriteAnim.BumpOnOneThread();
    Init(*this);
}

SpriteAnim::~SpriteAnim() {
    g_spriteAnim.BumpOnOneThread();
    FreeAll(*this);
}

// Source index 0 can belong to another animation. The zero frame and direction counts make
// GetFramePixelsAndRuns return null before the index is used.
void SpriteAnim::Init(SpriteAnim& a) {
    a.name.clear();
    a.last_used = 0.0f;
    a.decoded = false;
    a.frames = 0;
    a.directions = 0;
    a.width = 0;
    a.height = 0;
    a.hotspot_x = 0;
    a.hotspot_y = 0;
    a.offsets_ready = false;
    a.pixel_count = 0;
    a.source_index = 0;
    a.direction_base = {};
    a.unique_frames = 0;
    a.frame_map = {};
    a.whole = false;
    a.pixels = {};
    a.direction_pixels = {};
    a.frame_offsets = {};
    a.frame_runs = {};
}

// Empties the containers but leaves the counts and the decoded flag, so the animation must not be
// asked for frames afterwards without Init and Load. Its entry in the source list stays too.
void SpriteAnim::FreeAll(SpriteAnim& a) {
    a.name = {};
    a.frame_map = {};
    a.frame_offsets = {};
    a.pixels = {};
    for (std::vector<std::uint8_t>& buffer : a.direction_pixels) {
        buffer = {};
    }
    a.frame_runs = {};
}

bool SpriteAnim::InitDirectory(const std::filesystem::path& game_dir) {
    // If the pack root is an absolute path, the / operator drops game_dir and uses the pack root
    // alone.
    SheetDirectory() = game_dir / foundation::ActivePackRoot() / "sprites";
    foundation::SetCounterDriver(kCounterSpriteAnim, &SpriteAnimDrive);
    return true;
}

const std::filesystem::path& SpriteAnim::Directory() { return SheetDirectory(); }

// Takes the document over and leaves the caller an empty one. The decoded flag and the pixel
// buffers are not reset, so the animation must be fresh from Init or ReleaseFrames.
void SpriteAnim::Load(SpriteAnim& a, content::SpriteDocumentAnimation&& d, bool blank) {
    // The per-direction arrays have eight slots, and the writes below rely on this limit.
    if (d.directions > 8) {
        SpriteAnimFatal("more than eight directions");
    }
    a.name = d.name;
    a.frame_runs = {};
    a.frames = d.frames;
    a.directions = d.directions;
    a.width = d.width;
    a.height = d.height;
    a.hotspot_x = d.hotspot_x;
    a.hotspot_y = d.hotspot_y;
    a.unique_frames = d.unique_frames;

    if (d.frame_map.empty()) {
        // The document reader supplies the identity map; a record built by
        // hand may leave it out.
        d.frame_map.resize(std::size_t{d.directions} * d.frames);
        for (std::size_t i = 0; i < d.frame_map.size(); ++i) {
            d.frame_map[i] = static_cast<std::uint16_t>(i);
        }
    }
    auto source = std::make_unique<SpriteAnimSource>();
    source->blank = blank;
    const std::size_t frames = d.frames;
    for (std::size_t dir = 0; dir < d.directions; ++dir) {
        const std::size_t at = dir * frames;
        // The unique frame shown first by a direction is taken as the start of its range.
        source->first_unique[dir] = at < d.frame_map.size() ? d.frame_map[at] : 0;
    }
    // One extra entry closes the last range, so a range can be read as entries dir and dir + 1.
    source->first_unique[d.directions] = d.unique_frames;

    // Decoding by direction needs each direction to use a non-empty range of unique frames of its
    // own, the first starting at 0. With three frames each, the map 0 1 2 3 4 5 gives the ranges 0
    // to 3 and 3 to 6. The map 0 1 2 0 1 2 starts both directions at 0, so the first range is
    // empty and the test fails.
    bool contiguous = true;
    for (std::size_t dir = 0; dir < d.directions && contiguous; ++dir) {
        const std::int32_t low = source->first_unique[dir];
        const std::int32_t high = source->first_unique[dir + 1];
        contiguous = low < high && (dir != 0 || low == 0);
        for (std::size_t f = 0; f < frames && contiguous; ++f) {
            const std::size_t at = dir * frames + f;
            contiguous = at < d.frame_map.size() && d.frame_map[at] >= low && d.frame_map[at] < high;
        }
    }
    const std::uint64_t area = std::uint64_t{d.width} * d.height;
    // Two bytes per pixel for all unique frames must also fit in 32 bits, since the offsets are
    // 32-bit.
    source->contiguous = contiguous && std::uint64_t{d.unique_frames} * area * 2 <= 0xFFFFFFFFull;
    for (std::size_t dir = 0; dir < 8; ++dir) {
        // A base is spaced by the unencoded size, not by real encoded lengths: at 10 x 20 pixels,
        // a direction starting at unique frame 3 gets 3 x 200 x 2 = 1200. It is stored signed and
        // cast back to unsigned before use, so large values survive.
        source->direction_base[dir] =
            source->contiguous ? static_cast<std::int32_t>(std::uint64_t(source->first_unique[dir]) * area * 2) : 0;
    }
    // A count of 0 keeps a non-contiguous animation below the directional threshold, so a frame
    // request decodes it whole. Larger counts are capped at the 32-bit limit.
    a.pixel_count = source->contiguous
                        ? static_cast<std::uint32_t>(std::min<std::uint64_t>(d.unique_frames * area, 0xFFFFFFFFull))
                        : 0;

    // Taken before the push below, so it is the index the new source will get.
    a.source_index = static_cast<std::uint32_t>(Sources().size());
    // The move must follow the last read of the document's fields above.
    source->document = std::move(d);
    d = content::SpriteDocumentAnimation{};
    Sources().push_back(std::move(source));
}

namespace {

// Null for a number out of range and for a frame not indexed, which includes frames of pick and
// shadow planes. The pointer goes into frame_runs and is lost when the frames are released.
const RleRunIndex* RunsOfUnique(const SpriteAnim& a, std::size_t unique) {
    return unique < a.frame_runs.size() && !a.frame_runs[unique].row_starts.empty() ? &a.frame_runs[unique] : nullptr;
}

}  // namespace

const std::uint8_t* SpriteAnim::GetFramePixels(SpriteAnim& a, std::int32_t frame, std::int32_t direction) {
    const RleRunIndex* runs = nullptr;
    return GetFramePixelsAndRuns(a, frame, direction, runs);
}

// Returns the encoded bytes of a frame, decoding first if needed, and sets runs to its index or
// null. The pointers hold until the frames are released or decoded again.
const std::uint8_t* SpriteAnim::GetFramePixelsAndRuns(SpriteAnim& a, std::int32_t frame, std::int32_t direction,
                                                      const RleRunIndex*& runs) {
    g_spriteAnim.BumpOnOneThread();
    runs = nullptr;
    if (a.frames == 0 || a.directions == 0) {
        return nullptr;
    }
    // Out-of-range requests show the nearest frame: with 10 frames, -1 gives 0 and 99 gives 9. The
    // zero test above must come first, as clamp needs a valid range.
    frame = std::clamp<std::int32_t>(frame, 0, a.frames - 1);
    direction = std::clamp<std::int32_t>(direction, 0, a.directions - 1);
    const auto d = static_cast<std::size_t>(direction);
    // In directional mode decoded says only that some direction is ready, so this direction's own
    // buffer is checked as well.
    if (!a.decoded || (!a.whole && a.direction_pixels[d].empty())) {
        if (a.pixel_count < kDirectionalPixelCount) {
            DecodeAllSteps(a);
        } else {
            DecodeDirectionSteps(a, direction);
        }
    }
    const std::size_t u = a.frame_map[MapIndex(a, frame, direction)];
    runs = RunsOfUnique(a, u);
    if (a.whole) {
        return a.pixels.data() + a.frame_offsets[u];
    }
    // Undoes the shared numbering: with base 1200 and stored offset 1275 the frame starts at byte
    // 75 of this direction's buffer.
    return a.direction_pixels[d].data() + (a.frame_offsets[u] - static_cast<std::uint32_t>(a.direction_base[d]));
}

void SpriteAnim::IndexFrameRuns(SpriteAnim& a) {
    // Keeps the indexes already built for other directions.
    a.frame_runs.resize(a.unique_frames);
    // Directions not decoded yet have empty buffers and are passed over; they get their turn when
    // they are decoded.
    for (std::size_t d = 0; d < a.directions && d < a.direction_pixels.size(); ++d) {
        const std::vector<std::uint8_t>& bytes = a.whole ? a.pixels : a.direction_pixels[d];
        const std::uint32_t base = a.whole ? 0u : static_cast<std::uint32_t>(a.direction_base[d]);
        for (std::size_t f = 0; f < a.frames && !bytes.empty(); ++f) {
            const std::size_t at = d * a.frames + f;
            // A missing map entry becomes a number just past the end, which the next test rejects.
            const std::size_t u = at < a.frame_map.size() ? a.frame_map[at] : a.frame_runs.size();
            // Skips frames already indexed through another map entry and offsets outside the
            // buffer. The comparison with base must precede the subtraction, which is unsigned and
            // would wrap.
            if (u >= a.frame_runs.size() || u >= a.frame_offsets.size() ||
                !a.frame_runs[u].row_starts.empty() || a.frame_offsets[u] < base ||
                a.frame_offsets[u] - base >= bytes.size()) {
                continue;
            }
            const std::size_t offset = a.frame_offsets[u] - base;
            // A frame's own encoded length is not recorded, so the limit passed is everything left
            // in the buffer.
            IndexRleRuns(bytes.data() + offset, bytes.size() - offset, a.width, a.height, a.frame_runs[u]);
        }
    }
}

// Unlike GetFramePixelsAndRuns this neither decodes nor counts: before decoding or after a release
// the map is empty and the result is null.
const RleRunIndex* SpriteAnim::GetFrameRuns(const SpriteAnim& a, std::int32_t frame, std::int32_t direction) {
    if (a.frames == 0 || a.directions == 0) {
        return nullptr;
    }
    frame = std::clamp<std::int32_t>(frame, 0, a.frames - 1);
    direction = std::clamp<std::int32_t>(direction, 0, a.directions - 1);
    const std::size_t at = MapIndex(a, frame, direction);
    return RunsOfUnique(a, at < a.frame_map.size() ? a.frame_map[at] : a.frame_runs.size());
}

// Decodes into one buffer whatever the pixel count; later requests read from it until a release.
void SpriteAnim::DecodeAll(SpriteAnim& a) {
    g_spriteAnim.BumpOnOneThread();
    DecodeAllSteps(a);
}

// Puts the animation into directional mode. It suits a source that Load found contiguous, because
// elsewhere a direction may use frames outside its own range.
void SpriteAnim::DecodeDirection(SpriteAnim& a, std::int32_t direction) {
    g_spriteAnim.BumpOnOneThread();
    DecodeDirectionSteps(a, std::clamp<std::int32_t>(direction, 0, 7));
}

// Pointers handed out earlier are no longer valid after this. The sizes and source index stay,
// which is what lets the next request decode again.
void SpriteAnim::ReleaseFrames(SpriteAnim& a) {
    g_spriteAnim.BumpOnOneThread();
    a.decoded = false;
    a.frame_map = {};
    a.frame_offsets = {};
    a.frame_runs = {};
    a.offsets_ready = false;
    // The whole flag still tells how the frames were decoded, and so which buffers to empty.
    if (a.whole) {
        a.pixels = {};
    } else {
        for (std::vector<std::uint8_t>& buffer : a.direction_pixels) {
            buffer = {};
        }
    }
}

const SpriteAnimSource& SpriteAnim::Source(const SpriteAnim& a) {
    if (a.source_index >= Sources().size()) {
        SpriteAnimFatal("animation without converted frames");
    }
    return *Sources()[a.source_index];
}

const std::vector<std::unique_ptr<SpriteAnimSource>>& SpriteAnimSources() { return Sources(); }

// Frames of these two planes are encoded with a different setting and get no run index.
bool IsPickOrShadowPlane(std::string_view plane) { return plane == "pick" || plane == "shadow"; }

// Walks a frame's runs to find its length in bytes. No buffer end is passed, so the data must be
// complete and match the animation's width and height.
std::size_t EncodedFrameSize(const std::uint8_t* frame, const SpriteAnim& animation, bool count_only) {
    std::size_t size = 0;
    for (std::uint32_t row = 0; row < animation.height; ++row) {
        std::uint32_t covered = 0;
        while (covered < animation.width) {
            const auto count = static_cast<std::int8_t>(frame[size]);
            // A count of zero or less skips that many transparent pixels in one byte; a positive
            // one covers that many pixels. For a row of width 10 with counts -3, 4, -3 the size is
            // 1 + 5 + 1 = 7, or 3 with count_only, where no pixel bytes follow a count.
            if (count <= 0) {
                covered += static_cast<std::uint32_t>(-count);
                size += 1;
            } else {
                covered += static_cast<std::uint32_t>(count);
                size += count_only ? 1 : 1 + static_cast<std::size_t>(count);
            }
        }
    }
    return size;
}

// Callers rely on this not returning: Source, for one, indexes the list right after its check.
void SpriteAnimFatal(const std::string& text) {
    foundation::LogPrint("FatalError: sprite animation: %s", text.c_str());
    foundation::ExitNow(1);
}

}  // namespace tdm::render
