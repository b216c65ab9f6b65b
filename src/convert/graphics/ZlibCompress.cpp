#include "convert/graphics/ZlibCompress.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include <zlib.h>

namespace tdm::convert {
namespace {

constexpr int kBucketCount = 16384;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kStoredPiece = 32767;

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                                       15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,
                                                         17,   25,   33,   49,   65,   97,    129,   193,
                                                         257,  385,  513,  769,  1025, 1537,  2049,  3073,
                                                         4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

std::uint32_t ReverseBits(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    for (int k = 0; k < length; ++k) {
        reversed = (reversed << 1) | (code & 1);
        code >>= 1;
    }
    return reversed;
}

// A code ready to be written least significant bit first: the bits and their
// count.
struct BitCode {
    std::uint32_t bits = 0;
    std::uint8_t length = 0;
};

// The fixed literal/length codes (RFC 1951, 3.2.6) and, for every match
// length and distance, its whole code (symbol followed by extra bits) built
// once per process.
struct FixedTables {
    std::array<BitCode, 286> symbols;
    std::array<BitCode, kMaxMatch + 1> lengths;     // index 3-258
    std::array<std::uint8_t, kWindow + 1> distanceCode;  // index 1-32768

    FixedTables() {
        for (std::uint32_t s = 0; s < 286; ++s) {
            BitCode& c = symbols[s];
            if (s <= 143) {
                c = {ReverseBits(0x30 + s, 8), 8};
            } else if (s <= 255) {
                c = {ReverseBits(0x190 + (s - 144), 9), 9};
            } else if (s <= 279) {
                c = {ReverseBits(s - 256, 7), 7};
            } else {
                c = {ReverseBits(0xC0 + (s - 280), 8), 8};
            }
        }
        for (int len = 3; len <= kMaxMatch; ++len) {
            std::size_t j = 0;
            while (j + 1 < kLengthBase.size() && kLengthBase[j + 1] <= len) {
                ++j;
            }
            const BitCode& symbol = symbols[257 + j];
            lengths[len] = {symbol.bits | (static_cast<std::uint32_t>(len - kLengthBase[j]) << symbol.length),
                            static_cast<std::uint8_t>(symbol.length + kLengthExtra[j])};
        }
        std::size_t k = 0;
        for (int d = 1; d <= kWindow; ++d) {
            while (k + 1 < kDistanceBase.size() && kDistanceBase[k + 1] <= d) {
                ++k;
            }
            distanceCode[d] = static_cast<std::uint8_t>(k);
        }
    }
};

const FixedTables& Tables() {
    static const FixedTables tables;  // thread-safe one-time construction
    return tables;
}

// The hash buckets: counts and one flat store of 2 x quality positions per
// bucket, kept from call to call.
struct MatchTables {
    int quality = 0;
    std::vector<std::int32_t> positions;
    std::array<std::uint8_t, kBucketCount> counts{};
};

// The tables are lent from one free list for the process rather than kept
// per thread: the conversions start fresh threads for every run of units, and
// a thread's own tables (1 MiB at quality 8) would be new pages, which cost
// far more to touch for the first time than the compression that fills them.
// As many tables exist as compressions ever ran at once; they are kept until
// the process ends.
class MatchTablePool {
public:
    std::unique_ptr<MatchTables> Take() {
        {
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                std::unique_ptr<MatchTables> tables = std::move(free_.back());
                free_.pop_back();
                return tables;
            }
        }
        return std::make_unique<MatchTables>();
    }
    void Give(std::unique_ptr<MatchTables> tables) {
        std::lock_guard lock(mutex_);
        free_.push_back(std::move(tables));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<MatchTables>> free_;
};

MatchTablePool& TablePool() {
    static MatchTablePool pool;  // thread-safe one-time construction
    return pool;
}

// Tables ready for one block at `quality`, given back however the block ends.
class TableLease {
public:
    explicit TableLease(int quality) : tables_(TablePool().Take()) {
        if (tables_->quality != quality) {
            tables_->positions.assign(static_cast<std::size_t>(kBucketCount) * 2 * quality, 0);
            tables_->quality = quality;
        }
        tables_->counts.fill(0);
    }
    TableLease(const TableLease&) = delete;
    TableLease& operator=(const TableLease&) = delete;
    ~TableLease() {
        try {
            TablePool().Give(std::move(tables_));
        } catch (...) {
            // No room to keep them: they are freed.
        }
    }
    MatchTables& operator*() const { return *tables_; }

private:
    std::unique_ptr<MatchTables> tables_;
};

std::uint32_t Bucket(const std::uint8_t* p) {
    std::uint32_t h = p[0] + (static_cast<std::uint32_t>(p[1]) << 8) + (static_cast<std::uint32_t>(p[2]) << 16);
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h & (kBucketCount - 1);
}

// How many bytes from `a` equal those from `b`, at most `limit`; eight at a
// time while both stay inside the limit.
int MatchLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
    int length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (const std::uint64_t diff = x ^ y; diff != 0) {
            return length + (__builtin_ctzll(diff) >> 3);
        }
        length += 8;
    }
    while (length < limit && a[length] == b[length]) {
        ++length;
    }
    return length;
}

// Bits gathered in a 64-bit accumulator, stored 32 at a time (little-endian
// order, as deflate fills bytes from the least significant bit). The buffer
// is sized so that no store needs a bounds check.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : out_(out) {}

    void Put(std::uint32_t bits, int count) {
        accumulator_ |= static_cast<std::uint64_t>(bits) << count_;
        count_ += count;
        if (count_ >= 32) {
            const auto word = static_cast<std::uint32_t>(accumulator_);
            out_[0] = static_cast<std::uint8_t>(word);
            out_[1] = static_cast<std::uint8_t>(word >> 8);
            out_[2] = static_cast<std::uint8_t>(word >> 16);
            out_[3] = static_cast<std::uint8_t>(word >> 24);
            out_ += 4;
            accumulator_ >>= 32;
            count_ -= 32;
        }
    }
    void Put(const BitCode& code) { Put(code.bits, code.length); }

    // Writes what is left, padded with zero bits to a whole byte; returns the
    // end of the written bytes.
    std::uint8_t* Finish() {
        while (count_ > 0) {
            *out_++ = static_cast<std::uint8_t>(accumulator_);
            accumulator_ >>= 8;
            count_ -= 8;
        }
        count_ = 0;
        return out_;
    }

private:
    std::uint8_t* out_;
    std::uint64_t accumulator_ = 0;
    int count_ = 0;
};

// The fixed-Huffman block of the whole input, from the block header to the
// padded end-of-block code; returns the end of the written bytes.
std::uint8_t* WriteFixedBlock(const std::uint8_t* data, int n, int quality, bool last, std::uint8_t* out) {
    const FixedTables& fixed = Tables();
    const TableLease lease(quality);
    MatchTables& tables = *lease;
    const int capacity = 2 * quality;
    std::int32_t* const store = tables.positions.data();
    std::uint8_t* const counts = tables.counts.data();

    BitWriter bits(out);
    bits.Put(last ? 1 : 0, 1);  // BFINAL
    bits.Put(1, 2);              // BTYPE 01, fixed Huffman
    int i = 0;
    while (i < n - 3) {
        const std::uint32_t h = Bucket(data + i);
        std::int32_t* bucket = store + static_cast<std::size_t>(h) * capacity;
        int best = 3;
        int bestPosition = -1;
        const int limit = n - i < kMaxMatch ? n - i : kMaxMatch;
        for (int j = 0; j < counts[h]; ++j) {
            const std::int32_t p = bucket[j];
            if (p > i - kWindow) {
                const int length = MatchLength(data + p, data + i, limit);
                if (length >= best) {
                    best = length;
                    bestPosition = p;
                }
            }
        }
        if (counts[h] == capacity) {
            std::memmove(bucket, bucket + quality, sizeof(std::int32_t) * quality);
            counts[h] = static_cast<std::uint8_t>(quality);
        }
        bucket[counts[h]++] = i;

        if (bestPosition >= 0) {
            // One-step lazy check: a longer match at the next byte makes this
            // byte a literal.
            const std::uint32_t next = Bucket(data + i + 1);
            const std::int32_t* nextBucket = store + static_cast<std::size_t>(next) * capacity;
            const int nextLimit = n - i - 1 < kMaxMatch ? n - i - 1 : kMaxMatch;
            for (int j = 0; j < counts[next]; ++j) {
                const std::int32_t p = nextBucket[j];
                if (p > i - (kWindow - 1) && MatchLength(data + p, data + i + 1, nextLimit) > best) {
                    bestPosition = -1;
                    break;
                }
            }
        }

        if (bestPosition >= 0) {
            const int distance = i - bestPosition;
            bits.Put(fixed.lengths[best]);
            const int k = fixed.distanceCode[distance];
            bits.Put(ReverseBits(static_cast<std::uint32_t>(k), 5) |
                         (static_cast<std::uint32_t>(distance - kDistanceBase[k]) << 5),
                     5 + kDistanceExtra[k]);
            i += best;
        } else {
            bits.Put(fixed.symbols[data[i]]);
            ++i;
        }
    }
    for (; i < n; ++i) {
        bits.Put(fixed.symbols[data[i]]);
    }
    bits.Put(fixed.symbols[256]);
    if (!last) {
        bits.Put(0, 3);  // an empty stored block, not final, brings the piece to a byte boundary
    }
    std::uint8_t* end = bits.Finish();
    if (!last) {
        static constexpr std::uint8_t kEmptyStored[4] = {0x00, 0x00, 0xFF, 0xFF};
        std::memcpy(end, kEmptyStored, 4);
        end += 4;
    }
    return end;
}

// The piece of `n` bytes at `out` (room for (9 n + 7) / 8 + 64 bytes, grown
// with realloc when stored blocks need more): the fixed block, or stored
// blocks of 32,767 bytes when those are shorter. Returns the buffer (maybe
// moved) or null, freeing it, when memory runs out; `length` is the piece's.
std::uint8_t* WritePiece(const std::uint8_t* data, int n, int quality, bool last, std::uint8_t* out,
                         std::size_t offset, std::size_t capacity, std::size_t& length) {
    std::uint8_t* end;
    try {
        end = WriteFixedBlock(data, n, quality, last, out + offset);
    } catch (const std::bad_alloc&) {  // a block that builds its tables
        std::free(out);
        return nullptr;
    }
    length = static_cast<std::size_t>(end - out) - offset;
    const std::size_t size = static_cast<std::size_t>(n);
    const std::size_t blocks = (size + kStoredPiece - 1) / kStoredPiece;
    // An empty input keeps its fixed block: zero stored blocks would end no
    // stream.
    if (n == 0 || length <= size + 5 * blocks) {
        return out;
    }
    const std::size_t storedCapacity = offset + size + 5 * blocks + 6;
    if (storedCapacity > capacity) {
        auto* grown = static_cast<std::uint8_t*>(std::realloc(out, storedCapacity));
        if (grown == nullptr) {
            std::free(out);
            return nullptr;
        }
        out = grown;
    }
    length = 0;
    std::uint8_t* const piece = out + offset;
    for (std::size_t at = 0; at < size;) {
        const std::size_t part = size - at < kStoredPiece ? size - at : kStoredPiece;
        piece[length++] = last && at + part == size ? 1 : 0;  // BFINAL, BTYPE 00
        piece[length++] = static_cast<std::uint8_t>(part);
        piece[length++] = static_cast<std::uint8_t>(part >> 8);
        piece[length++] = static_cast<std::uint8_t>(~part);
        piece[length++] = static_cast<std::uint8_t>(~part >> 8);
        std::memcpy(piece + length, data + at, part);
        length += part;
        at += part;
    }
    return out;
}

std::size_t PieceCapacity(std::size_t size) { return (9 * size + 7) / 8 + 64; }

}  // namespace

std::uint32_t Adler32(const std::uint8_t* data, std::size_t n) {
    return static_cast<std::uint32_t>(adler32_z(1, data, n));
}

std::uint32_t Adler32Combine(std::uint32_t first, std::uint32_t second, std::uint64_t secondLength) {
    return static_cast<std::uint32_t>(adler32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

std::uint8_t* DeflatePiece(const std::uint8_t* data, int n, int quality, bool last, int& outLength) {
    if (n < 0) {
        return nullptr;
    }
    if (quality < 5) {
        quality = 5;
    }
    const std::size_t capacity = PieceCapacity(static_cast<std::size_t>(n));
    auto* out = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (out == nullptr) {
        return nullptr;
    }
    std::size_t length = 0;
    out = WritePiece(data, n, quality, last, out, 0, capacity, length);
    if (out != nullptr) {
        outLength = static_cast<int>(length);
    }
    return out;
}

std::uint8_t* ZlibCompress(const std::uint8_t* data, int n, int& outLength, int quality) {
    if (n < 0) {
        return nullptr;
    }
    if (quality < 5) {
        quality = 5;
    }
    const std::size_t size = static_cast<std::size_t>(n);
    const std::size_t capacity = PieceCapacity(size);
    auto* out = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (out == nullptr) {
        return nullptr;
    }
    out[0] = 0x78;  // deflate, 32 KiB window
    out[1] = 0x5E;  // check bits, level 1
    std::size_t length = 0;
    out = WritePiece(data, n, quality, true, out, 2, capacity, length);
    if (out == nullptr) {
        return nullptr;
    }
    length += 2;
    const std::uint32_t adler = Adler32(data, size);
    out[length++] = static_cast<std::uint8_t>(adler >> 24);
    out[length++] = static_cast<std::uint8_t>(adler >> 16);
    out[length++] = static_cast<std::uint8_t>(adler >> 8);
    out[length++] = static_cast<std::uint8_t>(adler);
    outLength = static_cast<int>(length);
    return out;
}

}  // namespace tdm::convert
