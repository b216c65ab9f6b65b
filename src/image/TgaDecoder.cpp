// The game's TGA decoder (DecodeTga of DecodedImage.h).
#include <cstring>
#include <new>

#include "image/DecodedImage.h"

namespace tdm::render {
namespace {

std::uint32_t U16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }

// Stored rows run bottom-up: source row i becomes image row height - 1 - i;
// 24- and 32-bit pixels go from B, G, R(, A) to R, G, B(, A).
void CopyRows(const std::uint8_t* source, DecodedImage& image) {
    const std::size_t bytesPerPixel = static_cast<std::size_t>(image.bits) / 8;
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * bytesPerPixel;
    if (rowBytes == 0) {
        return;  // an empty image has no pixel buffer to copy into
    }
    for (std::int32_t i = 0; i < image.height; ++i) {
        const std::uint8_t* from = source + static_cast<std::size_t>(i) * rowBytes;
        std::uint8_t* to = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - i) * rowBytes;
        if (bytesPerPixel == 1) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (std::size_t x = 0; x < rowBytes; x += bytesPerPixel) {
            to[x] = from[x + 2];
            to[x + 1] = from[x + 1];
            to[x + 2] = from[x];
            if (bytesPerPixel == 4) {
                to[x + 3] = from[x + 3];
            }
        }
    }
}

// Run-length packets into `target` (the pixel buffer's size): the count must
// not pass the pixels still missing, and every header and body must lie in
// the file; bytes after the last pixel are ignored.
bool DecodeRle(const std::uint8_t* bytes, std::size_t size, std::size_t at, std::size_t bytesPerPixel,
               std::vector<std::uint8_t>& target) {
    const std::size_t total = target.size() / bytesPerPixel;
    std::size_t done = 0;
    while (done < total) {
        if (at >= size) {
            return false;
        }
        const std::uint8_t header = bytes[at++];
        const std::size_t count = (header & 0x7Fu) + 1;
        if (count > total - done) {
            return false;
        }
        std::uint8_t* out = target.data() + done * bytesPerPixel;
        if (header & 0x80u) {
            if (bytesPerPixel > size - at) {
                return false;
            }
            for (std::size_t k = 0; k < count; ++k) {
                std::memcpy(out + k * bytesPerPixel, bytes + at, bytesPerPixel);
            }
            at += bytesPerPixel;
        } else {
            if (count * bytesPerPixel > size - at) {
                return false;
            }
            std::memcpy(out, bytes + at, count * bytesPerPixel);
            at += count * bytesPerPixel;
        }
        done += count;
    }
    return true;
}

bool Decode(const std::uint8_t* bytes, std::size_t size, DecodedImage& out) {
    if (size < 18) {
        return false;
    }
    const std::uint8_t idLength = bytes[0];
    const std::uint8_t mapType = bytes[1];
    const std::uint8_t type = bytes[2];
    const std::uint32_t firstEntry = U16(bytes + 3);
    const std::uint32_t mapLength = U16(bytes + 5);
    const std::uint8_t entryBits = bytes[7];
    const std::int32_t width = static_cast<std::int32_t>(U16(bytes + 12));
    const std::int32_t height = static_cast<std::int32_t>(U16(bytes + 14));
    const std::uint8_t depth = bytes[16];
    const std::uint8_t descriptor = bytes[17];

    bool withPalette = false;
    if (depth == 8) {
        if (mapType != 0) {
            if (entryBits != 24) {
                return false;
            }
            withPalette = true;
        }
    } else if (depth == 24 || depth == 32) {
        if (mapType != 0) {
            return false;
        }
    } else {
        return false;
    }
    // The game reads neither right-to-left nor top-down files, nor colour
    // maps that start past entry 0.
    if (firstEntry != 0 || (descriptor & 0x30) != 0) {
        return false;
    }
    if (!FileCanHoldPixels(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), depth, size)) {
        return false;
    }
    DecodedImage image;
    if (!image.Init(width, height, depth, withPalette)) {
        return false;
    }
    std::size_t at = 18 + static_cast<std::size_t>(idLength);
    switch (type) {
        case 0:
        case 3:
        case 11:
            return false;
        case 1:
        case 2:
        case 9:
        case 10:
            break;
        default:  // the game's: an all-zero image of the header's size
            out = std::move(image);
            return true;
    }
    if (type == 1 || type == 9) {
        if (!withPalette || mapLength > 256 || at > size || 3 * mapLength > size - at) {
            return false;
        }
        for (std::uint32_t j = 0; j < mapLength; ++j) {
            const std::uint8_t* entry = bytes + at + 3 * j;
            image.palette[3 * j] = entry[2];
            image.palette[3 * j + 1] = entry[1];
            image.palette[3 * j + 2] = entry[0];
        }
    }
    if (mapType != 0) {
        at += 3 * static_cast<std::size_t>(mapLength);
    }
    const std::size_t bytesPerPixel = depth / 8u;
    if (type == 1 || type == 2) {
        if (at > size || image.pixels.size() > size - at) {
            return false;
        }
        CopyRows(bytes + at, image);
    } else {
        std::vector<std::uint8_t> unpacked(image.pixels.size(), 0);
        if (!DecodeRle(bytes, size, at, bytesPerPixel, unpacked)) {
            return false;
        }
        CopyRows(unpacked.data(), image);
    }
    out = std::move(image);
    return true;
}

}  // namespace

bool DecodeTga(const std::uint8_t* bytes, std::size_t size, DecodedImage& out) {
    try {
        return Decode(bytes, size, out);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace tdm::render
