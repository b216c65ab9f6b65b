// A kernel table for the blit layer that draws nothing and records every
// call: which kernel, its parameter block and its variant. Installs itself
// while it exists and puts the previous table back. One at a time, main
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/SpanKernels.h"
#include "render/blit/BlitKernels.h"

namespace tdm::render::fakes {

struct KernelCall {
    std::string kernel;                // the kernel's name, "BlitRleDepth32" ...
    std::array<std::int64_t, 9> block{};  // the parameter block's fields in order (unused ones 0)
    const void* destination = nullptr;
    const void* source = nullptr;    // frame, image or source cells
    const void* second = nullptr;    // depth bytes or mask bytes
    const std::uint16_t* palette = nullptr;
    std::int32_t depth = 0;          // depth base
    std::int32_t row_parameter = 0;
    std::int32_t mode = -1;          // select mode, -1 where the kernel has none
    bool half = false;
    bool translucent = false;
    bool skip_zero = false;
    std::uint32_t masks = 0;
    std::uint16_t white = 0;         // keyline colour, or the image colour mask
    HighlightTints whites{};
    const std::uint8_t* light = nullptr;
    std::int32_t light_pitch = 0;
    const RleRunIndex* runs = nullptr;  // the depth kernel's run index
    float scale = 0.0f;
};

class RecordingBlitKernels {
public:
    RecordingBlitKernels();
    ~RecordingBlitKernels();
    RecordingBlitKernels(const RecordingBlitKernels&) = delete;
    RecordingBlitKernels& operator=(const RecordingBlitKernels&) = delete;

    // The calls since construction or the last Take, in order; clears them.
    std::vector<KernelCall> Take();

private:
    const BlitKernels* previous_ = nullptr;
};

}  // namespace tdm::render::fakes
