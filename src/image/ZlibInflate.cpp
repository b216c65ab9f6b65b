#include "image/ZlibInflate_internal.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include <zlib.h>

namespace tdm::render::detail {

namespace {

// The ring the rows are inflated into: about this many bytes, at least one
// row.
constexpr std::size_t kRingBytes = 256 * 1024;

// CMF and FLG: deflate (method 8), no preset dictionary, and the check that
// makes the pair a multiple of 31. The window size is not looked at.
bool ZlibHeaderIsValid(std::uint8_t cmf, std::uint8_t flg) {
    return (cmf * 256 + flg) % 31 == 0 && (flg & 0x20) == 0 && (cmf & 0x0F) == 8;
}

// zlib's raw inflate state, ended however the call leaves.
class RawInflater {
public:
    RawInflater() { ready_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
    ~RawInflater() {
        if (ready_) {
            inflateEnd(&stream_);
        }
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

    // Inflates into `out` (at most `room` bytes); the bytes produced, or -1
    // when the stream is corrupt or its input ends inside it. `ended` is set
    // once the stream's end has been read.
    std::int64_t Inflate(std::uint8_t* out, std::size_t room, bool& ended) {
        stream_.next_out = out;
        stream_.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream_, Z_NO_FLUSH);
        const std::size_t produced = room - stream_.avail_out;
        if (status == Z_STREAM_END) {
            ended = true;
        } else if (status == Z_BUF_ERROR ? stream_.avail_out != 0 : status != Z_OK) {
            return -1;
        }
        return static_cast<std::int64_t>(produced);
    }

private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

bool InflateZlibRows(std::span<const std::uint8_t> compressed, std::size_t rowSize, std::size_t rows,
                     std::size_t room, const std::function<void(const std::uint8_t* row)>& onRow) {
    if (compressed.size() < 2 || compressed.size() > UINT_MAX || !ZlibHeaderIsValid(compressed[0], compressed[1]) ||
        rowSize == 0) {
        return false;
    }
    RawInflater inflater;
    if (!inflater.ready()) {
        return false;
    }
    inflater.stream().next_in = const_cast<Bytef*>(compressed.data() + 2);
    inflater.stream().avail_in = static_cast<uInt>(compressed.size() - 2);

    const std::size_t ringRows = std::max<std::size_t>(1, std::min(rows, kRingBytes / rowSize));
    const std::size_t ringBytes = ringRows * rowSize;
    const std::unique_ptr<std::uint8_t[]> ring(new std::uint8_t[ringBytes + room]());
    std::size_t handed = 0;  // rows handed over
    std::size_t fill = 0;    // bytes in the ring since it last wrapped
    bool ended = false;
    while (handed < rows) {
        if (ended) {
            return false;  // the stream ended before the last row
        }
        const std::size_t wanted = (rows - handed) * rowSize - fill % rowSize;
        const std::int64_t produced = inflater.Inflate(ring.get() + fill, std::min(ringBytes - fill, wanted), ended);
        if (produced < 0) {
            return false;
        }
        const std::size_t end = fill + static_cast<std::size_t>(produced);
        for (std::size_t row = fill / rowSize; row < end / rowSize; ++row) {
            onRow(ring.get() + row * rowSize);
            ++handed;
        }
        fill = end == ringBytes ? 0 : end;
    }
    // Every row is there: the stream must end here, without another byte.
    while (!ended) {
        std::uint8_t extra = 0;
        const std::int64_t produced = inflater.Inflate(&extra, 1, ended);
        if (produced != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace tdm::render::detail
