#include "render/image/ZlibInflate_internal.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <zlib.h>

namespace tdm::render::detail {

namespace {

// The first output block; later blocks double it up to the cap.
constexpr std::size_t kFirstOutputBytes = 64 * 1024;

// Deflate expands its input at most about 1032 times, so that much output
// (bounded by the cap) can be set aside at once without letting a short
// stream claim a large size.
constexpr std::size_t kMostExpansion = 1032;

std::size_t FirstOutputSize(std::size_t compressed, std::size_t cap) {
    const std::size_t bound =
        compressed > (SIZE_MAX - kFirstOutputBytes) / kMostExpansion ? SIZE_MAX : compressed * kMostExpansion;
    return std::min(cap, std::max(kFirstOutputBytes, bound));
}

// CMF and FLG: deflate (method 8), no preset dictionary, and the check that
// makes the pair a multiple of 31. The window size is not looked at.
bool ZlibHeaderIsValid(std::uint8_t cmf, std::uint8_t flg) {
    return (cmf * 256 + flg) % 31 == 0 && (flg & 0x20) == 0 && (cmf & 0x0F) == 8;
}

}  // namespace

std::int64_t InflateZlib(std::span<const std::uint8_t> compressed, std::size_t expected,
                         std::vector<std::uint8_t>& out) {
    out.clear();
    if (compressed.size() < 2 || compressed.size() > UINT_MAX || !ZlibHeaderIsValid(compressed[0], compressed[1])) {
        return -1;
    }
    // One byte beyond the expected size tells a stream that goes on from one
    // that ends exactly there.
    const std::size_t cap = expected + 1;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return -1;
    }
    stream.next_in = const_cast<Bytef*>(compressed.data() + 2);
    stream.avail_in = static_cast<uInt>(compressed.size() - 2);
    std::size_t produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (produced == out.size()) {
            if (out.size() == cap) {
                break;  // more output than the image holds
            }
            out.resize(out.empty() ? FirstOutputSize(compressed.size(), cap)
                                   : std::min(cap, std::max(kFirstOutputBytes, out.size() * 2)));
        }
        const std::size_t room = std::min<std::size_t>(out.size() - produced, UINT_MAX);
        stream.next_out = out.data() + produced;
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_out != 0) {
            break;  // the input ended inside the stream
        }
        if (status == Z_BUF_ERROR) {
            status = Z_OK;  // only the output was full
        }
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced > expected) {
        out.clear();
        return -1;
    }
    out.resize(produced);
    return static_cast<std::int64_t>(produced);
}

}  // namespace tdm::render::detail
