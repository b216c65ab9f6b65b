// The inflater behind the PNG reader: zlib's raw inflate behind one function,
// so that no other file sees zlib. Internal to the image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace tdm::render::detail {

// Inflates one zlib stream that is to hold exactly `rows` rows of `rowSize`
// bytes, handing each row to `onRow` as soon as it is complete, top first
// (valid during the call; `room` more bytes after it may be read). The rows
// live in a small ring of the inflater's own, never the size of the whole
// image.
// The two-byte header must name deflate without a preset dictionary and pass
// its check; the Adler-32 trailer is not read. False for a corrupt or cut
// stream, or one that holds fewer or more bytes than the rows (the rows
// before the fault have been handed over). Any thread.
bool InflateZlibRows(std::span<const std::uint8_t> compressed, std::size_t rowSize, std::size_t rows,
                     std::size_t room, const std::function<void(const std::uint8_t* row)>& onRow);

}  // namespace tdm::render::detail
