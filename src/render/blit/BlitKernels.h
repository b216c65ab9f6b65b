// The pixel kernels the blit layer calls, as one table of function pointers.
//
// The layer calls every kernel through the table in force, which is the real
// kernels' table (render/SpanKernels.h, render/RleKernels.h) unless a test has
// installed one of its own to record what the layer hands over. The table is
// read on every call; installing one is for tests on the main thread.
#pragma once

#include <cstdint>

#include "render/RleKernels.h"
#include "render/SpanKernels.h"

namespace tdm::render {

struct BlitKernels {
    decltype(&BlitRleDepth32) depth32 = nullptr;
    decltype(&BlitRleHeight32) height32 = nullptr;
    decltype(&BlitShadow32) shadow32 = nullptr;
    decltype(&BlitRle16) rle16 = nullptr;
    decltype(&BlitRleTop32) top32 = nullptr;
    decltype(&BlitRleType2) type2 = nullptr;
    decltype(&BlitRleMax8) rleMax8 = nullptr;
    decltype(&BlitMaskClear8) maskClear8 = nullptr;
    decltype(&BlitMax8) max8 = nullptr;
    decltype(&BlitImageKeyed16) imageKeyed16 = nullptr;
    decltype(&BlitImage32) image32 = nullptr;
    decltype(&BlitWaterRect32) water = nullptr;
};

// The table of the real kernels.
const BlitKernels& RealBlitKernels();

// The table in force; never null.
const BlitKernels& CurrentBlitKernels();

// Installs a table (null: the real one again) and returns the one it replaces.
// The table must outlive its use.
const BlitKernels* SetBlitKernels(const BlitKernels* kernels);

}  // namespace tdm::render
