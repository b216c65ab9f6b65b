// The row filter of the PNG encoder, for the benchmark that compresses the
// same scanlines with other encoders. Internal to convert/graphics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tdm::convert::detail {

struct Scanlines {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;  // height x (width x channels + 1)
};

// The adaptively filtered scanlines of an 8-bit image (the sizes already
// checked); `bytes` null when the buffer cannot be allocated.
Scanlines FilterPngRows(int width, int height, int channels, const std::uint8_t* pixels);

// Filters `height` rows of `pixels` into `out` (height x (row bytes + 1)),
// each row's filter chosen as the encoder's rule says. `above` is the raw row
// over the first one (zeros at the top of an image); the first row chooses
// among the first `firstRowFilters` filters only (2: None and Sub, which do
// not read the row above).
void FilterPngRowsInto(int width, int height, int channels, const std::uint8_t* pixels, const std::uint8_t* above,
                       int firstRowFilters, std::uint8_t* out);

}  // namespace tdm::convert::detail
