// The zlib stream encoder behind every PNG the importer writes.
//
// Pack files are identified by their SHA-256 and a re-import must give the
// same bytes, so the stream is fixed exactly: the two header bytes 78 5E, one
// final deflate block with the fixed Huffman codes, the Adler-32. Matches are
// found through a hash of the next three bytes into 16,384 buckets of short
// position lists (2 x quality positions, trimmed to the newest `quality` when
// full), with a one-step lazy check; when the block would be longer than the
// input in stored blocks of 32,767 bytes, stored blocks are written instead.
// The result is byte for byte what stb_image_write's own compressor returns,
// which is small and fast rather than strong.
//
// Reentrant: the match tables are lent to one call at a time from a pool the
// process keeps; the fixed code table is built once per process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tdm::convert {

// Compresses `n` bytes at `data` into a zlib stream. Returns a buffer from
// std::malloc (the caller frees it with std::free) holding `outLength` bytes,
// or null when memory cannot be had or `n` is negative. `quality` below 5 is
// raised to 5; the PNG encoder passes 8. An empty input gives the stream of an
// empty fixed block.
[[nodiscard]] std::uint8_t* ZlibCompress(const std::uint8_t* data, int n, int& outLength, int quality);

// The Adler-32 of the bytes (RFC 1950), as the stream ends with it.
std::uint32_t Adler32(const std::uint8_t* data, std::size_t n);

// The Adler-32 of two byte runs one after the other, from the checksum of
// each and the length of the second.
std::uint32_t Adler32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength);

// One piece of a raw deflate stream, compressed as ZlibCompress compresses
// (fixed block or stored blocks) but on its own: its matches reach back only
// inside the piece. Unless `last`, no block of the piece is final and an
// empty stored block brings its end to a byte boundary, so that pieces joined
// in order, the last one `last`, make one stream. Same buffer and failure
// rules as ZlibCompress; no zlib header and no Adler-32.
[[nodiscard]] std::uint8_t* DeflatePiece(const std::uint8_t* data, int n, int quality, bool last, int& outLength);

}  // namespace tdm::convert
