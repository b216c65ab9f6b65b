/*
 * Swaps the blit layer's kernel table for one whose entries draw nothing and log their arguments.
 * Each entry calls Record, which appends a KernelCall to one file-wide list, and then fills in the
 * fields its kernel has. The entries are lambdas without captures, so they reach that list as a
 * global and not through the recorder object. The recorder installs the table and empties the list
 * when built, hands the list over in Take, and puts the earlier table back when destroyed.
 */
#include "render/fakes/RecordingBlitKernels.h"

#include <utility>

namespace tdm::render::fakes {
namespace {

// Shared by the table's entries and every recorder, without a lock. Building or destroying a
// recorder empties it, so a second one alive at the same time would wipe the first one's calls.
std::vector<KernelCall> g_calls;

// The overload is chosen by the block's type, and the slot order differs between them: dst_pitch
// is slot 0 here, slot 1 for an ImageRect and slot 5 for a CopyRect.
std::array<std::int64_t, 9> Fields(const SpanRect& r) {
    return {r.dst_pitch, r.dst_x, r.dst_y, r.src_w, r.src_h, r.clip_x0, r.clip_y0, r.clip_x1, r.clip_y1};
}

// Eight fields for nine slots, so the last is a fixed 0 and blocks of all kinds compare as
// equal-sized arrays.
std::array<std::int64_t, 9> Fields(const ImageRect& r) {
    return {r.src_pitch, r.dst_pitch, r.src_x, r.src_y, r.dst_x, r.dst_y, r.width, r.height, 0};
}

std::array<std::int64_t, 9> Fields(const CopyRect& r) {
    return {r.src_pitch, r.src_x, r.src_y, r.width, r.height, r.dst_pitch, r.dst_x, r.dst_y, 0};
}

// The new call starts from KernelCall's defaults, so whatever an entry leaves unset stays
// recognisable, such as mode -1. The reference points into the vector and may dangle after the
// next Record, so an entry finishes with it before returning.
KernelCall& Record(const char* kernel, const void* destination, const void* source) {
    KernelCall& call = g_calls.emplace_back();
    call.kernel = kernel;
    call.destination = destination;
    call.source = source;
    return call;
}

// Entries fill the table by position and must follow the member order of BlitKernels.
// BlitMaskClear8 and BlitMax8 take the same parameter types, so the compiler would not notice
// those two being swapped.
const BlitKernels kRecording = {
    [](std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, const SpanRect& rect,
       std::int32_t depth_base, std::int32_t row_offset, std::uint32_t masks, DepthMode mode, bool half,
       std::uint16_t keyline, std::uint8_t* light, std::int32_t light_pitch, const RleRunIndex* runs) {
        // Only the addresses are kept, here and in the other entries; the pixels behind them are
        // neither read nor copied.
        KernelCall& c = Record("BlitRleDepth32", world, frame);
        c.runs = runs;
        c.block = Fields(rect);
        c.palette = palette;
        c.depth = depth_base;
        c.row_parameter = row_offset;
        c.masks = masks;
        c.mode = static_cast<std::int32_t>(mode);
        c.half = half;
        c.white = keyline;
        c.light = light;
        c.light_pitch = light_pitch;
    },
    [](std::uint32_t* world, const std::uint8_t* frame, const std::uint8_t* heights,
       const std::uint16_t* palette, SpanRect rect, std::int32_t depth_base, float height_scale,
       std::uint32_t masks, bool translucent, bool half) {
        KernelCall& c = Record("BlitRleHeight32", world, frame);
        c.block = Fields(rect);
        c.second = heights;
        c.palette = palette;
        c.depth = depth_base;
        c.scale = height_scale;
        c.masks = masks;
        c.translucent = translucent;
        c.half = half;
    },
    [](std::uint32_t* world, const std::uint8_t* mask, SpanRect rect, std::int32_t depth_base,
       std::uint32_t masks, bool half) {
        KernelCall& c = Record("BlitShadow32", world, mask);
        c.block = Fields(rect);
        c.depth = depth_base;
        c.masks = masks;
        c.half = half;
    },
    [](std::uint16_t* target, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
       bool translucent, std::uint32_t masks) {
        KernelCall& c = Record("BlitRle16", target, frame);
        c.block = Fields(rect);
        c.palette = palette;
        c.translucent = translucent;
        c.masks = masks;
    },
    [](std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect,
       bool translucent, std::uint32_t masks) {
        KernelCall& c = Record("BlitRleTop32", world, frame);
        c.block = Fields(rect);
        c.palette = palette;
        c.translucent = translucent;
        c.masks = masks;
    },
    [](std::uint32_t* world, const std::uint8_t* frame, const std::uint16_t* palette, SpanRect rect) {
        KernelCall& c = Record("BlitRleType2", world, frame);
        c.block = Fields(rect);
        c.palette = palette;
    },
    [](std::uint8_t* bytes, const std::uint8_t* frame, SpanRect rect, bool half) {
        KernelCall& c = Record("BlitRleMax8", bytes, frame);
        c.block = Fields(rect);
        c.half = half;
    },
    [](std::uint8_t* bytes, const std::uint8_t* mask, SpanRect rect) {
        KernelCall& c = Record("BlitMaskClear8", bytes, mask);
        c.block = Fields(rect);
    },
    [](std::uint8_t* destination, const std::uint8_t* source, SpanRect rect) {
        KernelCall& c = Record("BlitMax8", destination, source);
        c.block = Fields(rect);
    },
    [](std::uint16_t* destination, const std::uint8_t* image, const std::uint16_t* palette, ImageRect rect) {
        KernelCall& c = Record("BlitImageKeyed16", destination, image);
        c.block = Fields(rect);
        c.palette = palette;
        // This kernel has no skip flag among its parameters; the constant lets its calls be
        // compared with those of BlitImage32 that pass skip_zero as true.
        c.skip_zero = true;
    },
    [](std::uint32_t* destination, const std::uint8_t* image, const std::uint16_t* palette, ImageRect rect,
       bool skip_zero, std::uint16_t colour_mask) {
        KernelCall& c = Record("BlitImage32", destination, image);
        c.block = Fields(rect);
        c.palette = palette;
        c.skip_zero = skip_zero;
        // Shares the field that holds the keyline for BlitRleDepth32, so its meaning depends on
        // the kernel name.
        c.white = colour_mask;
    },
    [](std::uint32_t* destination, const std::uint32_t* source, const std::uint8_t* codes, CopyRect rect,
       std::uint32_t masks, HighlightTints tints, bool half) {
        KernelCall& c = Record("BlitWaterRect32", destination, source);
        c.block = Fields(rect);
        c.second = codes;
        c.masks = masks;
        c.whites = tints;
        c.half = half;
    },
};

}  // namespace

// The table goes in first, in the member initialiser, which also keeps the one it replaced; then
// calls left in the list are dropped.
RecordingBlitKernels::RecordingBlitKernels() : previous_(SetBlitKernels(&kRecording)) { g_calls.clear(); }

// Restores the table seen at construction, so nested table changes must be undone in reverse
// order.
RecordingBlitKernels::~RecordingBlitKernels() {
    SetBlitKernels(previous_);
    g_calls.clear();
}

// Moves the list out and leaves an empty one, so a second Take with no call between them returns
// nothing.
std::vector<KernelCall> RecordingBlitKernels::Take() { return std::exchange(g_calls, {}); }

}  // namespace tdm::render::fakes
