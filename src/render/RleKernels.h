// The renderer's run-length kernels: sprite frames into 16-bit targets, the
// world buffer and byte buffers.
//
// A frame is src_w x src_h pixels stored row after row as runs; a row ends
// when its decoded width reaches src_w. Each run starts with a signed count
// byte. In a colour frame a count c > 0 is followed by c pixel bytes (palette
// indices, or translucent pixel bytes: bits 7-6 the level, 5-0 an index into
// the first 64 palette entries), c < 0 stands for -c transparent pixels and 0
// is a run of length zero. A mask frame (shadows, occlusion masks) holds the
// count bytes alone: c > 0 covers c pixels. A height stream is as long as its
// colour frame and read in step with it: the byte at the offset of a pixel
// byte is that pixel's height.
//
// Every kernel decodes the frame in one forward pass, from row 0 to the last
// visible row (rows above the clip are decoded only to advance). In each row
// the first max(clip_x0, 0) source pixels are the left skip: consumed, never
// written. A pixel at column clip_x1 or beyond of a clipped frame, or at
// src_w or beyond in a run that overshoots its row, is never written. At full
// size visible source pixel (row, sx) lands on destination row dst_y + row -
// first row and column dst_x + sx - left skip. Half size (zoom level 2) draws
// every other row and column with rules of each kernel.
//
// The kernels trust their input as the sprite bank and the clip step give it:
// `CheckRleFrame` is the check a stream passes where it is read. They allocate
// nothing, keep no state and never fail. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "render/SpanKernels.h"

namespace tdm::render {

// Checks that `size` bytes hold a whole frame of `height` rows of `width`
// pixels (counts only when `counts_only`): no run crosses the end of its row
// and the stream does not end inside a row. On success sets `length` to the
// frame's byte length (trailing bytes are the next frame's); else a one-line
// `error` naming the row.
[[nodiscard]] bool CheckRleFrame(const std::uint8_t* bytes, std::size_t size, std::int32_t width,
                                 std::int32_t height, bool counts_only, std::size_t& length, std::string& error);

// Colour runs onto a 16-bit target (dst_pitch in pixels): palette[b], or with
// `translucent` BlendTranslucent16 of the byte over the target's colour.
void BlitRle16(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
               bool translucent, std::uint32_t masks);
void BlitRle16Plain(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect);
void BlitRle16Translucent(std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette,
                          SpanRect rect, std::uint32_t masks);

// As BlitRle16 into the world buffer: every written entry gets depth 0xFFFF
// (in front of everything). A frame cut on the left is drawn from column
// clip_x0 on, with or without translucency.
void BlitRleTop32(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
                  bool translucent, std::uint32_t masks);
void BlitRleTop32Plain(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect);
void BlitRleTop32Translucent(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                             SpanRect rect, std::uint32_t masks);

// The run-start draw. A clipped frame goes to BlitRleTop32 without
// translucency. An unclipped one keeps each entry's depth and replaces its
// colour: the first pixel of a colour run that starts a row or follows a
// transparent run takes the 16-bit value src_w itself (the frame width, as the
// game has it), every other pixel palette[b]. A zero count counts as a colour
// run.
void BlitRleType2(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect);

// How BlitRleDepth32 draws.
enum class DepthMode : std::int32_t {
    kOrdinary = 0,
    kKeyline = 1,  // hidden run ends of an unclipped frame become the keyline colour at depth 0
    kFlat = 2,     // ground-aligned: depth rises by 16 a row and the last row lands on the base
    kSelect = 3,   // also marks the light buffer: 4 under run ends of an unclipped full-size frame, else 2
};

// The colour runs of a frame, found once when the frame is made so that the
// depth draws need not walk its count bytes: the runs of row r are runs[k]
// for row_starts[r] <= k < row_starts[r + 1], each cut at the frame's width,
// without the zero-length ones.
struct RleRun {
    std::uint16_t x = 0;       // its first column
    std::uint16_t count = 0;   // its pixels, at least 1
    std::uint32_t offset = 0;  // its first pixel byte, counted from the frame's start
};
// The same runs cut in pieces of up to 16 pixels, row after row, and taken
// two by two (the last alone when their number is odd) as the wide depth
// draw reads them. Pixel i of piece `half` (0 or 1) is byte 8 (i / 4) + 4
// half + i % 4 of `pixels` (zero past the piece's count); the level masks
// have one bit a byte.
// A pair fills one cache line of its own.
struct alignas(64) RlePiecePair {
    std::uint8_t pixels[32] = {};
    std::uint32_t level1 = 0;       // bytes with bit 6 set
    std::uint32_t level2 = 0;       // bytes with bit 7 set
    std::uint32_t translucent = 0;  // either
    std::uint32_t level3 = 0;       // both
    std::uint16_t row[2] = {};      // side by side, as the depth of both is found in one step
    std::uint16_t x[2] = {};        // the pieces' first columns
    std::uint16_t live[2] = {};     // one bit for each pixel of the piece
};
struct RleRunIndex {
    std::int32_t width = 0;                 // the frame's
    std::vector<std::uint32_t> row_starts;  // rows + 1 entries; empty: not indexed
    std::vector<RleRun> runs;
    std::vector<RlePiecePair> pairs;
};

// Indexes the colour frame of `width` x `height` pixels (both up to 65535)
// at the start of `size` bytes. False, with `index` empty, when the stream
// ends inside a row or the frame is larger.
bool IndexRleRuns(const std::uint8_t* frame, std::size_t size, std::int32_t width, std::int32_t height,
                  RleRunIndex& index);

// The vector width of the full-size ordinary and flat depth-ramp draws and
// of the world present: kWide (AVX-512 with byte and word lanes) where the
// processor has it, else kBaseline (SSE2). Both draw the same pixels.
enum class KernelWidth : std::int32_t { kBaseline = 0, kWide = 1 };

// The widest the processor allows.
KernelWidth WidestKernelWidth();
// The width in use.
KernelWidth CurrentKernelWidth();
// Makes the draws use `width` (kWide only where the processor allows it, else
// kBaseline) and returns the width used before. Chosen at start-up as the
// widest; tests pin each in turn. Not while another thread draws.
KernelWidth UseKernelWidth(KernelWidth width);

// Sprites with a depth ramp. The depth starts at base - row_offset x 8 (base
// - src_h x 16 when flat; the base raised by 8 at half size in the ordinary
// mode when dst_y is odd); at each row it grows by 16, or shrinks by 8 while
// the row offset (the frame's rows above its anchor, negative above) is
// below 0; the offset rises by one a row. A pixel is drawn where the entry's
// depth is at most the ramp's: the entry becomes the ramp depth (or keeps its
// own under translucent pixels outside the keyline and select modes) with the
// blended colour. `light` (pitch `light_pitch`) is written in the select mode
// only and may be null otherwise. `runs`, when not null, is the frame's run
// index (IndexRleRuns): the draws that can use it read the runs from it, with
// the same result.
void BlitRleDepth32(std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette,
                    const SpanRect& rect, std::int32_t depth_base, std::int32_t row_offset, std::uint32_t masks,
                    DepthMode mode, bool half, std::uint16_t keyline, std::uint8_t* light,
                    std::int32_t light_pitch, const RleRunIndex* runs = nullptr);

// Frames with a height stream: pixel depth (base + trunc((height + bias) x
// scale)) << 16 in double precision, bias 1 for a clipped frame and 0 for an
// unclipped one (a NaN or out-of-range product counts as 0). Drawn where the
// entry's depth is at most the pixel's, as palette[b] or, translucent, half
// the palette colour plus half the entry's.
void BlitRleHeight32(std::uint32_t* world, const std::uint8_t* frame, const std::uint8_t* heights,
                     const std::uint16_t* palette, SpanRect rect, std::int32_t depth_base, float height_scale,
                     std::uint32_t masks, bool translucent, bool half);

// Mask frames as shadows: the depth starts at base - src_h x 16 and grows by
// 16 a row; a covered pixel halves the colour of an entry no nearer than
// that and gives it the shadow's depth.
void BlitShadow32(std::uint32_t* world, const std::uint8_t* mask, SpanRect rect, std::int32_t depth_base,
                  std::uint32_t masks, bool half);

// Every covered pixel of a mask frame clears its byte (full size only).
void BlitMaskClear8(std::uint8_t* bytes, const std::uint8_t* mask, SpanRect rect);

// Every pixel byte v of a colour frame raises its byte to v - 24 (values of
// 24 and below never write). Half size keeps the rows whose dst_y + row is
// even and the pixels whose dst_x + sx is even.
void BlitRleMax8(std::uint8_t* bytes, const std::uint8_t* frame, SpanRect rect, bool half);

}  // namespace tdm::render
