/*
 * Reads a binary file of kernel cases into memory: a four-byte mark, then counted lists of
 * palettes, frames and cases, where a case refers to the first two by index. Reader walks through
 * the bytes, and the first short read stops the whole load. Large buffers are not stored; the file
 * gives a seed from which SeededBuffer::Fill makes them again. ChangesBetween puts the differences
 * between two buffers into the index-and-value form the file uses for changes.
 */
#include "KernelCases.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace tdm::test {

namespace {

// Copies values out in the machine's own byte order, at any alignment. The position moves only
// after a length check has passed, so it never goes beyond the end, and a failed read leaves it
// where it was.
class Reader {
public:
    explicit Reader(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    template <typename T>
    bool Next(T& value) {
        if (at_ + sizeof(T) > bytes_.size()) {
            return false;
        }
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    bool Bytes(std::uint32_t count, std::vector<std::uint8_t>& out) {
        // Subtracting cannot wrap, because at_ never exceeds the size. An oversized count is
        // refused before any memory is taken for it.
        if (bytes_.size() - at_ < count) {
            return false;
        }
        out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                   bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + count));
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<char> bytes_;
    std::size_t at_ = 0;
};

bool ReadBuffer(Reader& in, SeededBuffer& b) {
    return in.Next(b.entry_bytes) && in.Next(b.entries) && in.Next(b.seed) && in.Next(b.modulus);
}

bool ReadChanges(Reader& in, std::vector<Change>& changes) {
    std::uint32_t count = 0;
    if (!in.Next(count)) {
        return false;
    }
    changes.resize(count);
    for (Change& c : changes) {
        if (!in.Next(c.index) || !in.Next(c.value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Each entry is one step of a 32-bit xorshift. From seed 1 the state goes to 8193, stays there,
// then becomes 270369 (0x42021); a two-byte entry keeps 0x2021 and a modulus of 100 gives 69. Seed
// 0 stays 0 and fills the buffer with zeros. Expected results rest on this sequence, so the shifts
// must not change.
std::vector<std::uint32_t> SeededBuffer::Fill() const {
    std::vector<std::uint32_t> out(entries);
    std::uint32_t x = seed;
    // Four bytes need their own case, since shifting a 32-bit value by 32 is undefined.
    const std::uint32_t mask = entry_bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * entry_bytes)) - 1;
    for (std::uint32_t& v : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // A modulus replaces the mask, so it must itself keep the values within the entry's width.
        v = modulus != 0 ? x % modulus : x & mask;
    }
    return out;
}

bool ReadKernelCases(const std::string& path, KernelCaseFile& file, std::string& error) {
    std::ifstream stream(path, std::ios::binary);
    // A file that cannot be opened yields no bytes, so it ends in the same message as an empty
    // one.
    std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    Reader in(std::move(bytes));
    char magic[4] = {};
    for (char& c : magic) {
        if (!in.Next(c)) {
            error = path + ": missing or empty";
            return false;
        }
    }
    if (std::memcmp(magic, "RLEK", 4) != 0) {
        error = path + ": not a kernel case file";
        return false;
    }
    // Set in advance so that every short read below can simply return false. A failed load may
    // leave `file` partly filled.
    error = path + ": truncated";
    std::uint32_t count = 0;
    if (!in.Next(count)) {
        return false;
    }
    file.palettes.assign(count, std::vector<std::uint16_t>(256));
    for (auto& palette : file.palettes) {
        for (auto& colour : palette) {
            if (!in.Next(colour)) {
                return false;
            }
        }
    }
    if (!in.Next(count)) {
        return false;
    }
    file.frames.resize(count);
    for (KernelFrame& f : file.frames) {
        std::uint8_t counts_only = 0;
        std::uint32_t size = 0;
        // The operands run from left to right, so their order is the layout of the file. `size` is
        // read anew before each of the two byte blocks.
        if (!in.Next(f.width) || !in.Next(f.height) || !in.Next(counts_only) || !in.Next(size) ||
            !in.Bytes(size, f.bytes) || !in.Next(size) || !in.Bytes(size, f.heights)) {
            return false;
        }
        f.counts_only = counts_only != 0;
    }
    if (!in.Next(count)) {
        return false;
    }
    file.cases.resize(count);
    for (KernelCase& c : file.cases) {
        if (!in.Next(c.kernel) || !in.Next(c.frame) || !in.Next(c.palette)) {
            return false;
        }
        for (std::int32_t& v : c.rect) {
            if (!in.Next(v)) {
                return false;
            }
        }
        if (!in.Next(c.depth_base) || !in.Next(c.row_offset) || !in.Next(c.mode) || !in.Next(c.flags) ||
            !in.Next(c.colour) || !in.Next(c.light_pitch) || !in.Next(c.height_scale) || !in.Next(c.masks) ||
            !ReadBuffer(in, c.destination) || !ReadBuffer(in, c.source) || !ReadBuffer(in, c.second) ||
            !ReadChanges(in, c.destination_changes) || !ReadChanges(in, c.second_changes)) {
            return false;
        }
        // A negative frame means the case has none, but the palette index is checked in every
        // case, so a file with cases needs at least one palette.
        if (c.palette >= file.palettes.size() ||
            (c.frame >= 0 && static_cast<std::size_t>(c.frame) >= file.frames.size())) {
            error = path + ": a case names a palette or frame it does not hold";
            return false;
        }
    }
    // Left-over bytes mean that the writer and this reader disagree about the layout, even if
    // every read succeeded.
    if (!in.AtEnd()) {
        error = path + ": bytes after the last case";
        return false;
    }
    error.clear();
    return true;
}

// Compares only the length both have in common: {5, 6, 7} against {5, 9, 7, 1} gives the single
// change of index 1 to 9.
std::vector<Change> ChangesBetween(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after) {
    std::vector<Change> out;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            out.push_back({static_cast<std::uint32_t>(i), after[i]});
        }
    }
    return out;
}

}  // namespace tdm::test
