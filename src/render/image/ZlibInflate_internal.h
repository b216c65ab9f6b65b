// The inflater behind the PNG reader: zlib's raw inflate behind one function,
// so that no other file sees zlib. Internal to render/image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tdm::render::detail {

// Inflates one zlib stream into `out`, which grows only as output arrives and
// never past `expected` + 1 bytes, so that a size declared by a file costs
// memory only once its data is there. The two-byte header must name deflate
// without a preset dictionary and pass its check; the Adler-32 trailer is not
// read. Returns the number of bytes produced (`out` is cut to it), or -1 for a
// corrupt or cut stream, or one that would produce more than `expected`
// bytes. Any thread.
std::int64_t InflateZlib(std::span<const std::uint8_t> compressed, std::size_t expected,
                         std::vector<std::uint8_t>& out);

}  // namespace tdm::render::detail
