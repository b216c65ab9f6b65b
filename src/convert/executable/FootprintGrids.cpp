/*
 * Recovers building footprint grids from an executable image by matching data against the x86 code
 * that refers to it. It first takes the longest run of back-to-back records that look like grids,
 * then finds the instructions that store the address of one of them, and names each grid after the
 * key string pushed for a call shortly before its store. Both the run and the stores must number
 * exactly kExpectedFootprintGrids. Results come out in the file order of the stores, not of the
 * grids, and a failure at any step leaves the list empty.
 */
#include "convert/executable/FootprintGrids.h"

#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <span>

namespace tdm::convert {

namespace {

// With the 2 extra cells that IsPlausibleGrid allows, a side of 23 fills all 25 stored columns, so
// width + 2 never runs past a row.
constexpr std::uint32_t kMaxGridSide = 23;
constexpr std::uint32_t kGridColumns = 25;
constexpr std::uint32_t kStoredRows = 100;  // 4 layers of 25 rows
constexpr std::uint64_t kStoreLength = 11;   // C7 84 SIB disp32 imm32
constexpr std::uint64_t kCallWindow = 1024;
// A push with a 32-bit operand is 5 bytes long, so at this distance it ends right where the call
// begins.
constexpr std::uint64_t kPushNearest = 5;
constexpr std::uint64_t kPushFarthest = 32;
constexpr std::uint32_t kMaxKeyLength = 32;

// Assembles a little-endian word at any alignment. There is no bounds check: the caller must make
// sure that at + 3 is inside `bytes`.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Judges a record by its two sides and by the zeros around the used cells. It reads 8 + 100 * 25 *
// 4 = 10008 bytes, so kFootprintGridRecordSize must not be smaller than that.
bool IsPlausibleGrid(std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < kFootprintGridRecordSize) {
        return false;
    }
    const std::uint32_t width = U32(bytes, offset);
    const std::uint32_t height = U32(bytes, offset + 4);
    if (width < 1 || width > kMaxGridSide || height < 1 || height > kMaxGridSide) {
        return false;
    }
    for (std::uint32_t row = 0; row < kStoredRows; ++row) {
        // Used cells may fill the first width + 2 columns of the first height + 2 rows in each
        // 25-row layer. For width 3 and height 2, rows 0 to 3 must be zero from column 5 on, and
        // rows 4 to 24 must be zero throughout.
        const std::uint32_t first_zero = row % kGridColumns < height + 2 ? width + 2 : 0;
        const std::uint64_t row_start = offset + 8 + std::uint64_t{row} * kGridColumns * 4;
        for (std::uint32_t column = first_zero; column < kGridColumns; ++column) {
            if (U32(bytes, row_start + std::uint64_t{column} * 4) != 0) {
                return false;
            }
        }
    }
    return true;
}

std::optional<std::uint32_t> AddressOfOffset(const PeImage& image, std::uint64_t offset) {
    // The lookup takes 32 bits; a larger offset would be cut down to a different, wrong one.
    if (offset > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return image.VirtualAddressOf(static_cast<std::uint32_t>(offset));
}

// The addresses of the longest run of plausible grids lying back to back
// (the first of equally long runs); empty when any of them has no address.
std::vector<std::uint32_t> LongestGridRun(const PeImage& image) {
    const std::span<const std::uint8_t> bytes = image.bytes();
    // Keeps the subtraction for `last` from wrapping on a short file.
    if (bytes.size() < kFootprintGridRecordSize) {
        return {};
    }
    // Each offset is tested once: 0 untested, 1 plausible, 2 not.
    const std::uint64_t last = bytes.size() - kFootprintGridRecordSize;
    // Holds one state per 4-byte step, so the record size must be a multiple of 4 for offset / 4
    // to name a single offset.
    std::vector<std::uint8_t> tested(last / 4 + 1, 0);
    const auto plausible = [&](std::uint64_t offset) {
        std::uint8_t& state = tested[offset / 4];
        if (state == 0) {
            state = IsPlausibleGrid(bytes, offset) ? 1 : 2;
        }
        return state == 1;
    };
    std::uint64_t best_start = 0;
    std::uint64_t best_length = 0;
    for (std::uint64_t offset = 0; offset <= last; offset += 4) {
        // Only the first grid of a run is measured. An offset with a plausible grid exactly one
        // record before it belongs to a run already counted from its start.
        if (!plausible(offset) || (offset >= kFootprintGridRecordSize && plausible(offset - kFootprintGridRecordSize))) {
            continue;
        }
        std::uint64_t length = 1;
        while (offset + length * kFootprintGridRecordSize <= last && plausible(offset + length * kFootprintGridRecordSize)) {
            ++length;
        }
        if (length > best_length) {
            best_start = offset;
            best_length = length;
        }
    }
    std::vector<std::uint32_t> addresses;
    for (std::uint64_t index = 0; index < best_length; ++index) {
        const auto address = AddressOfOffset(image, best_start + index * kFootprintGridRecordSize);
        if (!address) {
            return {};
        }
        addresses.push_back(*address);
    }
    return addresses;
}

// Matches mov dword ptr [esi + index*4 + disp32], imm32. In the SIB byte the low three bits 110
// select esi and the top two bits 10 the scale 4, while the index register is left open: 0x86
// passes with eax. The caller must ensure that three bytes are readable.
bool IsGridStore(std::span<const std::uint8_t> bytes, std::uint64_t at) {
    const std::uint8_t sib = bytes[at + 2];
    return bytes[at] == 0xC7 && bytes[at + 1] == 0x84 && (sib & 0x07) == 0x06 && (sib >> 6) == 0x02;
}

// The key pushed 5 to 32 bytes before the call at `call`, if any.
std::optional<std::string> PushedKey(const PeImage& image, const std::set<std::string>& keys, std::uint64_t call) {
    const std::span<const std::uint8_t> bytes = image.bytes();
    for (std::uint64_t back = kPushNearest; back <= kPushFarthest && back <= call; ++back) {
        const std::uint64_t push = call - back;
        // The byte 0x68 may also lie inside another instruction, so a hit counts only when its
        // operand points to text found in `keys`. The nearest such push wins.
        if (bytes[push] != 0x68) {
            continue;
        }
        const auto text = image.CStringAt(U32(bytes, push + 1), kMaxKeyLength);
        if (text) {
            const auto found = keys.find(std::string(*text));
            if (found != keys.end()) {
                return *found;
            }
        }
    }
    return std::nullopt;
}

// The key of the nearest call before `store` (within the window) that
// targets a section and follows a key push.
std::optional<std::string> KeyBeforeStore(const PeImage& image, const std::set<std::string>& keys,
                                          std::uint64_t store) {
    const std::span<const std::uint8_t> bytes = image.bytes();
    for (std::uint64_t back = 1; back <= kCallWindow && back <= store; ++back) {
        const std::uint64_t call = store - back;
        if (call + 5 > bytes.size() || bytes[call] != 0xE8) {
            continue;
        }
        const auto address = AddressOfOffset(image, call);
        if (!address) {
            continue;
        }
        // The displacement counts from the end of the 5-byte call, and the unsigned sum wraps, so
        // backward calls work too: at 0x401000 a displacement of 0xFFFFFFF0 gives 0x400FF5.
        const std::uint32_t target = *address + 5 + U32(bytes, call + 1);
        // Rejects 0xE8 bytes that are not calls but happen to precede four other bytes, whenever
        // the computed target falls outside the sections.
        if (image.SectionOf(target) == nullptr) {
            continue;
        }
        if (auto key = PushedKey(image, keys, call)) {
            return key;
        }
    }
    return std::nullopt;
}

bool Fail(std::vector<FootprintGrid>& grids, std::string& error, std::string message) {
    grids.clear();
    error = std::move(message);
    return false;
}

}  // namespace

bool FindFootprintGrids(const PeImage& image, const std::set<std::string>& keys, std::vector<FootprintGrid>& grids,
                        std::string& error) {
    grids.clear();
    const std::vector<std::uint32_t> run = LongestGridRun(image);
    if (run.size() != kExpectedFootprintGrids) {
        return Fail(grids, error,
                    "found a run of " + std::to_string(run.size()) + " footprint grids, expected " +
                        std::to_string(kExpectedFootprintGrids));
    }
    // Maps each grid address to whether a store of it has been seen.
    std::map<std::uint32_t, bool> stored;
    for (const std::uint32_t address : run) {
        stored.emplace(address, false);
    }

    struct Store {
        // This is a file offset, while `grid` is a virtual address.
        std::uint64_t offset;
        std::uint32_t grid;
    };
    std::vector<Store> stores;
    const std::span<const std::uint8_t> bytes = image.bytes();
    // Instructions have no fixed alignment, so the scan moves byte by byte and jumps a whole
    // instruction only after a match.
    for (std::uint64_t at = 0; at + kStoreLength <= bytes.size();) {
        if (IsGridStore(bytes, at)) {
            // The immediate follows three opcode bytes and a 4-byte displacement.
            const std::uint32_t value = U32(bytes, at + 7);
            const auto grid = stored.find(value);
            if (grid != stored.end()) {
                if (grid->second) {
                    return Fail(grids, error, "footprint grid at " + std::to_string(value) + " is stored twice");
                }
                grid->second = true;
                stores.push_back({at, value});
                at += kStoreLength;
                continue;
            }
        }
        ++at;
    }
    // No address is stored twice by now, so an equal count means that every grid of the run has
    // exactly one store.
    if (stores.size() != kExpectedFootprintGrids) {
        return Fail(grids, error,
                    "found " + std::to_string(stores.size()) + " footprint grid stores, expected " +
                        std::to_string(kExpectedFootprintGrids));
    }

    std::set<std::string> assigned;
    std::vector<FootprintGrid> found;
    for (const Store& store : stores) {
        auto key = KeyBeforeStore(image, keys, store.offset);
        if (!key) {
            return Fail(grids, error, "no building key for the grid at " + std::to_string(store.grid));
        }
        // The search window can reach back past an earlier store, so two grids could arrive at the
        // same key; that is an error rather than a silent overwrite.
        if (!assigned.insert(*key).second) {
            return Fail(grids, error, *key + ": building key assigned twice");
        }
        const auto record = image.BytesAt(store.grid, kFootprintGridRecordSize);
        if (record.empty()) {
            return Fail(grids, error, *key + ": grid not backed by file data");
        }
        FootprintGrid grid;
        // The key is moved only here, after the error messages above have had their use of it.
        grid.key = std::move(*key);
        grid.address = store.grid;
        grid.width = U32(record, 0);
        grid.height = U32(record, 4);
        grid.cells.reserve(kFootprintGridCellCount);
        // Cells stay in file order, so layer l, row r, column c is at (l * 25 + r) * 25 + c; layer
        // 1, row 2, column 3 is cell 678.
        for (std::uint32_t cell = 0; cell < kFootprintGridCellCount; ++cell) {
            grid.cells.push_back(U32(record, 8 + std::uint64_t{cell} * 4));
        }
        found.push_back(std::move(grid));
    }
    grids = std::move(found);
    return true;
}

std::string FootprintLine(const FootprintGrid& grid) {
    std::string line = grid.key;
    // Shorter keys are padded to 16 characters so that the addresses line up; longer ones are kept
    // whole.
    if (line.size() < 16) {
        line.resize(16, ' ');
    }
    // The longest text is 34 characters, with two 10-digit sides, plus the NUL, so 48 bytes are
    // enough.
    char rest[48];
    std::snprintf(rest, sizeof rest, " 0x%08x %ux%u\n", static_cast<unsigned>(grid.address),
                  static_cast<unsigned>(grid.width), static_cast<unsigned>(grid.height));
    return line + rest;
}

}  // namespace tdm::convert
