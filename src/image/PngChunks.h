// The framing every PNG file of both programs shares: the signature, chunks
// with their CRC-32, and the Adler-32 that ends a zlib stream.
//
// The CRC is the one of PNG and zlib (reflected polynomial 0xEDB88320, the
// value inverted before and after), folded by carry-less multiplication (512-
// bit AVX-512 lanes or 128-bit ones, whichever the processor has; zlib's for
// the last bytes and elsewhere); the Adler-32 is the one of RFC 1950, summed
// 64 bytes a step with AVX-512 or 32 with AVX2 where the processor has it,
// by zlib elsewhere.
// Everything here is reentrant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tdm::image {

inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// The running CRC register after `n` more bytes (start from 0xFFFFFFFF and
// invert the result to get the checksum).
[[nodiscard]] std::uint32_t UpdateCrc32(std::uint32_t crc, const std::uint8_t* bytes, std::size_t n);

// The CRC-32 of the bytes.
[[nodiscard]] std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The Adler-32 of the bytes (1 for none), and a running one carried on
// over more bytes.
[[nodiscard]] std::uint32_t Adler32(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::uint32_t UpdateAdler32(std::uint32_t adler, std::span<const std::uint8_t> bytes);

void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value);

// Appends one chunk: data length, the four type letters, the data, the CRC of
// type and data.
void AppendPngChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size);

// The 13 data bytes of IHDR: the sizes, bit depth, colour type, and methods 0.
[[nodiscard]] std::array<std::uint8_t, 13> PngHeader(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth,
                                                     std::uint8_t colourType);

}  // namespace tdm::image
