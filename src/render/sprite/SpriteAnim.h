// Sprite animations: the frames of one animation of a sprite, decoded from
// the pack's sheet pages the first time they are drawn.
//
// A SpriteAnim holds up to eight directions of frames. Loading only records
// where the frames come from (a SpriteAnimSource in the process-wide list
// SpriteAnimSources, which only grows); the first GetFramePixels decodes them
// into the engine's run-length form (content/sprites/SpriteFrames.h). Small
// animations (under 128000 pixels of unique frames) decode whole into one
// buffer; larger ones whose frame map keeps every direction's frames in its
// own contiguous range decode one direction at a time, each direction's
// frames placed by a worst-case layout of two bytes per pixel, so that a
// direction decodes without knowing the others' sizes. ReleaseFrames drops
// the decoded frames again (the sprite bank does so for idle animations);
// the next request decodes anew. A blank animation (headless runs) reads no
// sheet: every frame is one shared transparent frame.
//
// Every failure ends the process through SpriteAnimFatal: the log line
// "FatalError: sprite animation: %s" and exit code 1, outside the engine's
// FatalError path. Main thread only: there are no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/sprites/SpriteDocument.h"
#include "render/RleKernels.h"

namespace tdm::render {

// Where the frames of one loaded animation come from.
struct SpriteAnimSource {
    // The sprite document's animation as the reader delivered it (name,
    // plane, counts, size, hot spot, page layout, run length, sheets, frame
    // map).
    content::SpriteDocumentAnimation document;
    bool blank = false;  // decode to transparent frames without reading sheets
    // Every direction's frames lie in its own range of unique frames, in
    // direction order from 0, and the worst-case layout fits 32 bits.
    bool contiguous = false;
    // First unique frame of each direction; the entry after the last
    // direction holds the number of unique frames.
    std::array<std::int32_t, 9> first_unique{};
    // first_unique[d] x width x height x 2 when contiguous, else 0.
    std::array<std::int32_t, 8> direction_base{};
};

// Pixel counts from which a contiguous animation decodes per direction.
inline constexpr std::uint32_t kDirectionalPixelCount = 128000;

class SpriteAnim {
public:
    // Counts "ui.sprite-anim", then Init.
    SpriteAnim();
    // Counts "ui.sprite-anim", then FreeAll.
    ~SpriteAnim();
    SpriteAnim(const SpriteAnim&) = delete;
    SpriteAnim& operator=(const SpriteAnim&) = delete;

    // Every field zero, false or empty.
    static void Init(SpriteAnim& animation);
    // Frees the name, the frame map, the offsets and every pixel buffer.
    static void FreeAll(SpriteAnim& animation);

    // Start-up step: sheets are found below game_dir / the active pack root /
    // "sprites" from now on; installs the driver of "ui.sprite-anim".
    // Returns true.
    static bool InitDirectory(const std::filesystem::path& game_dir);
    // The directory InitDirectory set.
    static const std::filesystem::path& Directory();

    // Fills a constructed animation from one document animation, which is
    // moved into a new source appended to SpriteAnimSources. The animation
    // is left undecoded. More than eight directions is fatal.
    static void Load(SpriteAnim& animation, content::SpriteDocumentAnimation&& document, bool blank);

    // The run-length bytes of the frame; a frame or direction beyond the last
    // is the last. Decodes first when needed (whole, or this direction).
    // Counts "ui.sprite-anim". Null for an animation without frames or
    // directions (never loaded).
    static const std::uint8_t* GetFramePixels(SpriteAnim& animation, std::int32_t frame, std::int32_t direction);
    // Decode now, whole or one direction; each counts "ui.sprite-anim".
    static void DecodeAll(SpriteAnim& animation);
    static void DecodeDirection(SpriteAnim& animation, std::int32_t direction);
    // Drops the decoded frames and their run indexes; counts "ui.sprite-anim".
    static void ReleaseFrames(SpriteAnim& animation);
    // Indexes the runs (IndexRleRuns) of every decoded unique frame not yet
    // indexed. The decode does so for colour planes; code that fills the
    // frames of a colour animation itself calls it after.
    static void IndexFrameRuns(SpriteAnim& animation);
    // The run index of the frame GetFramePixels gives (same clamping); null
    // while it has none (undecoded, a count-only plane, never indexed).
    static const RleRunIndex* GetFrameRuns(const SpriteAnim& animation, std::int32_t frame,
                                           std::int32_t direction);
    // Both in one look-up: the pixels as GetFramePixels gives them (counted
    // and decoded alike) and, in `runs`, their run index as GetFrameRuns
    // would then give it (null with the pixels).
    static const std::uint8_t* GetFramePixelsAndRuns(SpriteAnim& animation, std::int32_t frame,
                                                     std::int32_t direction, const RleRunIndex*& runs);
    // The animation's source; a source index outside SpriteAnimSources is
    // fatal ("animation without converted frames").
    static const SpriteAnimSource& Source(const SpriteAnim& animation);

    std::string name;
    float last_used = 0.0f;  // game time it was last stepped or drawn
    bool decoded = false;    // decoded whole, or at least one direction
    std::uint16_t frames = 0;  // per direction
    std::uint8_t directions = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspot_x = 0;
    std::int16_t hotspot_y = 0;
    bool offsets_ready = false;  // frame map and offsets exist for per-direction decoding
    // unique frames x width x height when contiguous (saturated), else 0.
    std::uint32_t pixel_count = 0;
    std::uint32_t source_index = 0;
    std::array<std::int32_t, 8> direction_base{};
    std::uint16_t unique_frames = 0;
    // Unique frame of (direction d, frame f) at d x frames + f; empty while
    // undecoded.
    std::vector<std::uint16_t> frame_map;
    bool whole = false;
    std::vector<std::uint8_t> pixels;  // every unique frame, whole mode; empty otherwise
    // One direction's unique frames each, per-direction mode; empty while
    // that direction is undecoded.
    std::array<std::vector<std::uint8_t>, 8> direction_pixels;
    std::vector<std::uint32_t> frame_offsets;  // per unique frame; empty while undecoded
    // Per unique frame, its runs row by row (IndexFrameRuns); empty while
    // undecoded. An index holds offsets within its frame, so it stays right
    // for the same frame decoded again.
    std::vector<RleRunIndex> frame_runs;
};

// The process-wide list of sources; entries are never removed.
const std::vector<std::unique_ptr<SpriteAnimSource>>& SpriteAnimSources();

// True for the count-only planes, exactly "pick" and "shadow".
bool IsPickOrShadowPlane(std::string_view plane);

// The byte length of one frame of the animation's size.
std::size_t EncodedFrameSize(const std::uint8_t* frame, const SpriteAnim& animation, bool count_only);

// Logs "FatalError: sprite animation: %s" and exits with code 1.
[[noreturn]] void SpriteAnimFatal(const std::string& text);

}  // namespace tdm::render
