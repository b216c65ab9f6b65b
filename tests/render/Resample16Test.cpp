// Palette conversion, bilinear resample and downscale of 16-bit images,
// against an independent transcription and by their own rules.
#include "render/Resample16.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tdm::render {
namespace {

// Reads a binary case file front to back. The data carries no field markers, so the sequence of
// Next calls must match the order in which the values were written.
class CaseReader {
public:
    // A file that cannot be opened leaves bytes_ empty, which the test checks through Empty before
    // it reads a count.
    explicit CaseReader(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Empty() const { return bytes_.empty(); }
    template <typename T>
    T Next() {
        T value{};
        // A short read records a failure, returns zero and leaves at_ where it was, so the
        // caller's loop keeps running.
        if (at_ + sizeof(T) > bytes_.size()) {
            ADD_FAILURE() << "case file truncated";
            return value;
        }
        // Copied bytewise because values are packed: after the 4-byte count and two single bytes,
        // the first int32 starts at offset 6.
        std::memcpy(&value, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return value;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::vector<char> bytes_;
    std::size_t at_ = 0;
};

TEST(Resample16Test, AgreesWithTheTranscription) {
    CaseReader in(TDM_RESAMPLE16_CASES);
    ASSERT_FALSE(in.Empty()) << TDM_RESAMPLE16_CASES;
    const auto count = in.Next<std::uint32_t>();
    for (std::uint32_t n = 0; n < count; ++n) {
        const auto op = in.Next<std::uint8_t>();
        const bool is555 = in.Next<std::uint8_t>() != 0;
        const auto sw = in.Next<std::int32_t>();
        const auto sh = in.Next<std::int32_t>();
        const auto dw = in.Next<std::int32_t>();
        const auto dh = in.Next<std::int32_t>();
        const auto fill = in.Next<std::uint16_t>();
        const std::string label = "case " + std::to_string(n) + ": " + std::to_string(sw) + "x" + std::to_string(sh) +
                                  " to " + std::to_string(dw) + "x" + std::to_string(dh) + (is555 ? " 555" : " 565");
        // A zero or negative area becomes an empty buffer. Prefilling with the case's own value
        // makes pixels the kernel leaves alone comparable too.
        std::vector<std::uint16_t> out(static_cast<std::size_t>(std::max(dw * dh, 0)), fill);
        std::vector<std::uint16_t> expected(out.size());
        if (op == 2) {
            std::vector<std::uint8_t> palette(768);
            for (auto& b : palette) b = in.Next<std::uint8_t>();
            // A palette case yields 256 entries whatever dw and dh say, so both buffers are
            // resized here.
            out.assign(256, 0);
            expected.resize(256);
            PaletteToRgb16(palette.data(), is555, out.data());
        } else {
            std::vector<std::uint16_t> source(static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh));
            for (auto& p : source) p = in.Next<std::uint16_t>();
            (op == 0 ? Resample16 : Downscale16)(source.data(), sw, sh, out.data(), dw, dh, is555);
        }
        // The expected pixels follow the inputs in the file, so they can be read only after the
        // palette or source.
        for (auto& p : expected) p = in.Next<std::uint16_t>();
        ASSERT_EQ(out, expected) << label;
        for (const std::uint16_t p : out) {
            if (op != 2 && p != fill) {
                // Blended channels have five bits, so bit 15 stays clear in 555 and green's lowest
                // bit, 0x0020, in 565. Pixels equal to the fill may be untouched and are skipped;
                // palette conversion can set that green bit, as white gives 0xFFFF.
                ASSERT_EQ(p & (is555 ? 0x8000 : 0x0020), 0) << label;
            }
        }
    }
    EXPECT_TRUE(in.AtEnd());
    // Without this, a file with a count of zero would pass.
    EXPECT_GT(count, 40u);
}

TEST(Resample16Test, RulesOfTheBlend) {
    // Half to even.
    EXPECT_EQ(Lerp5(2, 3, 0.5f, 0.5f), 2);
    // 3.5 goes up to 4 while 2.5 went down to 2, so neither truncating nor always rounding halves
    // up passes both.
    EXPECT_EQ(Lerp5(3, 4, 0.5f, 0.5f), 4);
    std::uint8_t white[768] = {};
    for (int i = 0; i < 3; ++i) white[i] = 255;
    std::uint16_t out[256];
    PaletteToRgb16(white, false, out);
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x0000);
    PaletteToRgb16(white, true, out);
    EXPECT_EQ(out[0], 0x7FFF);

    // The same size is no copy: column x samples x * (W - 1) / W, so a hard
    // edge between columns 1 and 2 of a 4-wide image blurs into column 2.
    const std::uint16_t source[8] = {0, 0, 0x001F, 0x001F, 0, 0, 0x001F, 0x001F};
    std::uint16_t same[8] = {};
    Resample16(source, 4, 2, same, 4, 2, false);
    EXPECT_EQ(same[0], 0);
    EXPECT_EQ(same[1], 0);
    // Column 2 samples at 2 * 3 / 4 = 1.5, midway between 0 and 31, while column 1 samples at
    // 0.75, where both neighbours are 0.
    EXPECT_GT(same[2] & 31, 0);
    EXPECT_LT(same[2] & 31, 31);

    // Nothing is written for a one-pixel-high source or an empty destination.
    std::uint16_t kept[4] = {7, 7, 7, 7};
    Resample16(source, 4, 1, kept, 2, 2, false);
    Resample16(source, 4, 2, kept, 0, 2, false);
    Downscale16(source, 4, 2, kept, 0, 0, false);
    EXPECT_EQ(kept[0], 7);
    EXPECT_EQ(kept[3], 7);
}

}  // namespace
}  // namespace tdm::render
