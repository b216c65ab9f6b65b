// The frame blocks of the original game's sprite archive, "LDSprite.dat".
//
// One block per animation (found through the animation's block offset), all
// integers little-endian, F = frames, D = directions, U = unique frames,
// P = pixel bytes of the animation record:
//
//   frame map:     F x D u16, entry direction x F + frame, each the index
//                  (0 to U - 1) of the stored frame shown
//   frame offsets: U u32, counted from the start of the run data
//   run data:      P bytes
//
// A stored frame is H rows, top first, nothing between them; a row is runs
// covering exactly W pixels. A run is a signed count byte c, never 0: c < 0
// is -c transparent pixels, c > 0 is c opaque pixels followed by their c
// palette indices (absent in count-only mode, the coverage masks of the
// "pick" and "shadow" planes).
//
// The game encodes the converted frames again with EncodeSpriteRuns, so a
// frame is accepted only when that encoder, given the decoded pixels and the
// animation's split length, rebuilds its bytes exactly. Every offset and size
// is computed in 64 bits and every read is checked against the block; a frame
// over 16384 pixels either way or over 16,777,216 pixels, or run data too
// short for H rows of W pixels, is refused before the pixel buffer exists.
// No state between calls; several blocks may be decoded at once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "convert/SpriteHeader.h"

namespace tdm::convert {

// Receives one decoded stored frame: its number, its 2 x W x H bytes
// (palette index, then alpha: (0, 0) transparent, (index, 255) opaque,
// (0, 255) opaque in count-only mode; valid only during the call) and the
// error text to fill when it returns false.
using FrameSink = std::function<bool(int frame, std::span<const std::uint8_t> pixels, std::string& error)>;

// Checks and decodes the frame block of `animation`. `frame_map` becomes the
// block's F x D entries in file order; `split_length` is 0 on entry and on
// success the split length the frames show (127 when none splits a run). The
// sink is called for stored frames 0, 1, ..., U - 1, each after its checks;
// when it returns false decoding stops and false is returned with the sink's
// text. Every other failure is one line "animation <name>: ...". Throws
// nothing for malformed bytes.
[[nodiscard]] bool DecodeAnimationBlock(const SpriteAnimRecord& animation, std::span<const std::uint8_t> block,
                                        bool count_only, std::vector<std::uint16_t>& frame_map,
                                        std::uint32_t& split_length, const FrameSink& sink, std::string& error);

}  // namespace tdm::convert
