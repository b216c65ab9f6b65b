// Animation frame sheets and the engine's run encoding of frames.
//
// The unique frames of an animation fill its sheet pages (8-bit gray + alpha
// PNGs beside the sprite document) left to right and top down, `columns`
// frames per row and `frames_per_page` per page; only the last page may hold
// fewer rows. The gray value of a pixel is its palette index; its alpha only
// says whether it is drawn (0 transparent, anything else opaque).
//
// In memory a frame is its rows, top to bottom, with nothing between them and
// no end mark. A row is a sequence of runs whose lengths add up to the frame
// width; a run is one signed count byte c: c < 0 is -c transparent pixels;
// c > 0 is c opaque pixels followed by their c index bytes, unless the frame
// is counts-only (the "pick" and "shadow" planes), when nothing follows. A
// count is never 0 and never longer than the animation's run length; a
// longer stretch of one kind is cut into full runs and a remainder.
//
// The functions keep no state and may run on any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "content/sprites/SpriteDocument.h"

namespace tdm::content {

// The encoded frames of one animation, owned by the caller: the frames' bytes
// one after another, and per unique frame the offset of its first byte (a base
// of the caller's choice plus the byte count before it).
struct EncodedFrames {
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> offsets;
};

// How a sheet page is read: ReadWholeFile's contract. Tests pass their own to
// watch or fail the reads.
using SheetFileReader =
    std::function<bool(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::string& error)>;

// Appends the encoding of the rows of a `width` x `height` block of (index,
// alpha) byte pairs, row after row, to `bytes`. `max_run` is 1..127. A height
// or width of 0 or less appends nothing.
void EncodeSpriteRuns(std::span<const std::uint8_t> pixels, std::int32_t width, std::int32_t height,
                      bool counts_only, std::int32_t max_run, std::vector<std::uint8_t>& bytes);

// Encodes the unique frames first..end-1 of `animation` in increasing order,
// appending each to `bytes` and setting offsets[u] = base + the byte count
// before frame u. Sheet pages are <directory>/<sheet> (a copy in the mod
// overlay wins), each read and decoded once per call; the one frame buffer is
// allocated once the first page has passed its size check. True at once when
// first >= end. False with one line in `error`, bytes and offsets then filled
// as far as they got:
//   "<sheet path>: cannot open (Import the game data again)",
//   "<sheet path>: <PNG reader message>",
//   "<sheet path>: not a gray + alpha sheet of <rows used> rows of <columns> frames",
//   "<sheet>: not a relative path inside the pack",
//   "animation <name>: frames <first>..<end> outside the unique frames or the offset table",
//   "animation <name>: empty sheet page", "animation <name>: <n> sheets for <p> pages"
// (the last three only for a record that ReadSpriteAnimation would refuse).
[[nodiscard]] bool EncodeAnimationFrames(const std::filesystem::path& directory,
                                         const SpriteDocumentAnimation& animation, std::int32_t first,
                                         std::int32_t end, std::uint32_t base, std::vector<std::uint8_t>& bytes,
                                         std::span<std::uint32_t> offsets, std::string& error,
                                         const SheetFileReader& read_sheet = ReadWholeFile);

}  // namespace tdm::content
