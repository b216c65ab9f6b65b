// The drawing helpers: the byte ratio of a sprite's depth, the bottom cut of
// a blit's rows and the big-endian read, over the listed cases and 10,000
// random inputs each against a float32 python3 transcription.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "image/ByteOrder.h"
#include "render/SpriteMaths.h"
#include "support/TestSupport.h"

namespace tdm::render {
namespace {

// Checks ByteRatio, SpriteRowSpan::CutBottom and ReadU32BE, first against fixed values and then
// against a Python script. The random test writes one line of input per case and keeps the C++
// answer as text at the same position, so both lists must grow together and in the same order.
// Floats cross over as the hex digits of their bits, which keeps decimal rounding out of the
// comparison.
std::string FloatBits(float value) {
    // NaN has many bit patterns, so all of them are reduced to one word before comparing.
    if (std::isnan(value)) {
        return "nan";
    }
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// Returns the new end row and checks on the way that a bottom cut leaves both top rows alone.
std::int32_t Cut(std::int32_t end, float fraction, std::int32_t height) {
    SpriteRowSpan span{7, 3, end};
    span.CutBottom(fraction, height);
    EXPECT_EQ(span.destTop, 7);
    EXPECT_EQ(span.sourceTop, 3);
    return span.sourceEnd;
}

TEST(DrawingHelpersTest, TheListedCases) {
    EXPECT_EQ(ByteRatio(10, 4), 2.5f);
    EXPECT_EQ(ByteRatio(-7, 2), -3.5f);
    EXPECT_EQ(static_cast<double>(ByteRatio(1, 3)), 0.3333333432674408);
    // Only the low byte of the divisor counts: 0x1FF becomes 255 and 510 / 255 is 2. In the next
    // case 0x100 becomes 0, which gives infinity and no trap.
    EXPECT_EQ(ByteRatio(510, 0x1FF), 2.0f);
    EXPECT_EQ(ByteRatio(5, 0x100), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ByteRatio(-5, 0), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(ByteRatio(0, 0)));

    EXPECT_EQ(Cut(40, 0.25f, 40), 30);
    // A quarter off 40 rows leaves 30, but the span already ends at 20, and a cut never lengthens
    // it.
    EXPECT_EQ(Cut(20, 0.25f, 40), 20);
    EXPECT_EQ(Cut(40, 0.0f, 40), 40);
    EXPECT_EQ(Cut(40, 1.0f, 40), 0);
    // 6 and not 7: 0.3f is slightly above 0.3, so just under 7 rows remain and the fraction is
    // dropped.
    EXPECT_EQ(Cut(10, 0.3f, 10), 6);
    // The end is not held at 0: cutting one and a half heights off 10 rows gives -5.
    EXPECT_EQ(Cut(10, 1.5f, 10), -5);
    EXPECT_EQ(Cut(10, -0.5f, 10), 10);
    EXPECT_EQ(Cut(10, std::numeric_limits<float>::quiet_NaN(), 10), 0);

    const std::uint8_t a[] = {0x00, 0x00, 0x01, 0x02};
    const std::uint8_t b[] = {0x00, 0x00, 0x00, 0x0D};
    const std::uint8_t c[] = {0x80, 0x00, 0x00, 0x00};
    const std::uint8_t d[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ReadU32BE(a), 258u);
    EXPECT_EQ(ReadU32BE(b), 13u);
    // With the top bit set the result must stay a positive unsigned number.
    EXPECT_EQ(ReadU32BE(c), 2147483648u);
    EXPECT_EQ(ReadU32BE(d), 4294967295u);
}

TEST(DrawingHelpersTest, RandomInputsEqualTheTranscription) {
    // The fixed seed repeats the same draws on each run; an added or removed draw shifts all the
    // inputs after it.
    std::mt19937 random(1170);
    std::string cases;
    std::vector<std::string> answers;
    for (int i = 0; i < 10000; ++i) {
        const auto numerator = static_cast<std::int32_t>(random());
        // About one draw in seven picks 0, 256 or 512, whose low byte is zero, so division by zero
        // is met often. The rest go up to 1023, beyond one byte.
        const std::uint32_t divisor = random() % 7 == 0 ? random() % 3 * 256 : random() % 1024;
        cases += "ratio " + std::to_string(numerator) + " " + std::to_string(divisor) + "\n";
        answers.push_back(FloatBits(ByteRatio(numerator, divisor)));
    }
    // Reaches past 0 and 1 on both sides, to cover cuts of less than nothing and of more than the
    // whole height.
    std::uniform_real_distribution<float> fractions(-2.0f, 3.0f);
    for (int i = 0; i < 10000; ++i) {
        float fraction = fractions(random);
        if (i % 97 == 0) {
            const std::uint32_t raw = static_cast<std::uint32_t>(random());
            std::memcpy(&fraction, &raw, sizeof fraction);  // any bits, NaN and huge values among them
        }
        // Every fifth height is any 32-bit value, negative ones included; the others lie between 0
        // and 599.
        const auto height = static_cast<std::int32_t>(i % 5 == 0 ? random() : random() % 600);
        const auto end = static_cast<std::int32_t>(random() % 700) - 50;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &fraction, sizeof bits);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", bits);
        cases += "cut " + std::to_string(end) + " " + hex + " " + std::to_string(height) + "\n";
        SpriteRowSpan span{0, 0, end};
        span.CutBottom(fraction, height);
        answers.push_back(std::to_string(span.sourceEnd));
    }
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t value = static_cast<std::uint32_t>(random());
        // Split by shifts, highest byte first, so the input does not depend on the machine's own
        // byte order: 258 becomes 00 00 01 02.
        const std::uint8_t bytes[] = {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                                      static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x", value);
        cases += std::string("be32 ") + hex + "\n";
        answers.push_back(std::to_string(ReadU32BE(bytes)));
    }
    // All 30,000 cases go over in a single call, not one call per case.
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_DRAWING_HELPERS_SCRIPT}, cases, answers, "case");
}

}  // namespace
}  // namespace tdm::render
