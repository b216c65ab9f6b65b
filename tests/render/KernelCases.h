#pragma once

// The kernel cases of tests/fixtures/rle_frames.py: palettes, frames and
// cases with the entries each kernel changed in the independent
// transcription.

#include <cstdint>
#include <string>
#include <vector>

namespace tdm::test {

// The kernel numbers of the case file, in the generator's order, and the
// bits of KernelCase::flags.
namespace kernel_ids {
enum Kernel : std::uint8_t {
    kBlend, kRle16, kTop32, kType2, kDepth32, kHeight32, kShadow32, kClear8, kRleMax8, kMax8, kKeyed16, kImage32,
    kWater, kKernelCount
};
constexpr std::uint32_t kTranslucent = 1, kHalf = 2, kSkipZero = 4, kCodes = 8;
}  // namespace kernel_ids

// A case buffer's entries narrowed to the kernel's entry type, and back.
template <typename T>
std::vector<T> Narrow(const std::vector<std::uint32_t>& wide) {
    return std::vector<T>(wide.begin(), wide.end());
}
template <typename T>
std::vector<std::uint32_t> Widen(const std::vector<T>& narrow) {
    return std::vector<std::uint32_t>(narrow.begin(), narrow.end());
}

struct KernelFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool counts_only = false;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> heights;
};

// A buffer filled from a seed (see the generator): entry bytes 0 when absent.
struct SeededBuffer {
    std::uint8_t entry_bytes = 0;
    std::uint32_t entries = 0;
    std::uint32_t seed = 0;
    std::uint32_t modulus = 0;

    // The buffer's entries before the kernel ran, each widened to 32 bits.
    std::vector<std::uint32_t> Fill() const;
};

struct Change {
    std::uint32_t index = 0;
    std::uint32_t value = 0;
    bool operator==(const Change&) const = default;
};

struct KernelCase {
    std::uint8_t kernel = 0;
    std::int32_t frame = -1;
    std::uint8_t palette = 0;
    std::int32_t rect[9] = {};
    std::int32_t depth_base = 0;
    std::int32_t row_offset = 0;
    std::int32_t mode = 0;
    std::uint32_t flags = 0;
    std::uint32_t colour = 0;
    std::int32_t light_pitch = 0;
    float height_scale = 0;
    std::uint32_t masks = 0;
    SeededBuffer destination;
    SeededBuffer source;
    SeededBuffer second;
    std::vector<Change> destination_changes;
    std::vector<Change> second_changes;
};

struct KernelCaseFile {
    std::vector<std::vector<std::uint16_t>> palettes;
    std::vector<KernelFrame> frames;
    std::vector<KernelCase> cases;
};

// False with a reason when the file is missing, damaged or truncated.
bool ReadKernelCases(const std::string& path, KernelCaseFile& file, std::string& error);

// The entries where `after` differs from `before`, in index order.
std::vector<Change> ChangesBetween(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after);

}  // namespace tdm::test
