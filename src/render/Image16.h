// What the renderer adds to the plain image record (image/Image.h):
// the 16-bit palette of an 8-bit image in the renderer's pixel format, the
// shrinking of a 16-bit image through a chain of halvings, and the start-up
// step that installs their self-test drivers.
//
// Main thread only (the counters and the last-missing-file text are process
// wide).
#pragma once

#include <cstdint>

#include "image/Image.h"

namespace tdm::render {

// The pixel format a shrink averages in.
struct ImageScaler {
    bool rgb555 = false;
};

// Gives the image a fresh 16-bit palette (the old one is dropped): each of
// the 256 palette entries with the low bits of every channel dropped, in
// RGB555 when `rgb555`, else RGB565; an image without palette bytes gets 256
// zeros. Bumps "ui.image-build-palette16". A null image ends the program
// through FatalError "Cannot build palette: no image; last missing file: %s"
// with Image::LastMissingFile(), or "(none)" when no load has failed.
void BuildPalette16(Image* image, bool rgb555);

// Shrinks the 16-bit `source` into the 16-bit `target` (at its own size) by
// halving while the target width is at most half the current width, then
// one resample (Downscale16), averaging in the scaler's format. Bumps
// "ui.image-build-half-size-chain". An image that is not 16-bit or whose
// store does not hold its pixels is a broken invariant.
void BuildHalfSizeChain(const ImageScaler& scaler, const Image& source, Image& target);

// The start-up step: installs the drivers of "ui.image-build-half-size-chain"
// and "ui.image-build-palette16" (each logs one hash line, see Image16.cpp).
// Returns true.
bool InstallImageDrivers();

// The 16-bit test image of the chain driver, w x h, from the generator state
// (advanced in place).
void FillTestImage16(Image& image, std::uint32_t& state);

}  // namespace tdm::render
