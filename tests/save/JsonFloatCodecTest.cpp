#include "save/JsonFloatCodec.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace tdm::save {
namespace {

float FromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

std::optional<std::uint32_t> Bits(std::optional<float> value) {
    if (!value) {
        return std::nullopt;
    }
    return std::bit_cast<std::uint32_t>(*value);
}

// What a written value looks like in the file, and that both readers give the
// very same bits back after the text has been parsed again.
TEST(JsonFloatCodecTest, WritesShortestNumbersAndHexTextsThatReadBackExactly) {
    struct Case {
        std::uint32_t bits;
        const char* file_text;
    };
    const Case cases[] = {
        {std::bit_cast<std::uint32_t>(0.1f), "0.1"},
        {std::bit_cast<std::uint32_t>(1.5f), "1.5"},
        {std::bit_cast<std::uint32_t>(3.0f), "3.0"},
        {std::bit_cast<std::uint32_t>(-0.0f), "-0.0"},
        {0x00000001u, "1e-45"},                  // smallest subnormal
        {0x7f7fffffu, "3.4028235e+38"},          // largest finite float
        {0x7f800000u, "\"f32:7f800000\""},       // +infinity
        {0xff800000u, "\"f32:ff800000\""},       // -infinity
        {0x7fc00000u, "\"f32:7fc00000\""},       // quiet NaN
        {0x7fa00001u, "\"f32:7fa00001\""},       // NaN with a payload
        {0xffc00123u, "\"f32:ffc00123\""},       // negative NaN with a payload
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file_text);
        const nlohmann::ordered_json written = FloatToJsonValue(FromBits(c.bits));
        EXPECT_EQ(written.dump(), c.file_text);
        const nlohmann::json parsed = nlohmann::json::parse(written.dump());
        EXPECT_EQ(Bits(FloatFromJson(parsed)), c.bits);
        EXPECT_EQ(Bits(FloatFromJsonRecord(parsed)), c.bits);
    }
}

TEST(JsonFloatCodecTest, WriterReplacesTargetAndReturnsIt) {
    nlohmann::ordered_json target = {{"stale", 1}};
    nlohmann::ordered_json& result = FloatToJson(target, 2.5f);
    EXPECT_EQ(&result, &target);
    EXPECT_TRUE(target.is_number_float());
    EXPECT_EQ(target.get<double>(), 2.5);

    EXPECT_EQ(&FloatToJsonNumber(target, 0.1f), &target);
    EXPECT_EQ(target.get<double>(), 0.1);  // the float's own decimal, not 0.10000000149011612
}

// A spread of bit patterns over every exponent and sign, through the text of
// a file and back.
TEST(JsonFloatCodecTest, EveryBitPatternSurvivesTheFile) {
    int mismatches = 0;
    for (std::uint64_t step = 0; step <= 0xffffffffull; step += 0x10003ull) {
        const auto bits = static_cast<std::uint32_t>(step);
        const nlohmann::json parsed = nlohmann::json::parse(FloatToJsonValue(FromBits(bits)).dump());
        if (Bits(FloatFromJson(parsed)) != bits || Bits(FloatFromJsonRecord(parsed)) != bits) {
            ADD_FAILURE() << std::hex << "pattern " << bits << " came back different";
            if (++mismatches == 10) {
                return;
            }
        }
    }
}

TEST(JsonFloatCodecTest, ReadersAgreeOnSchemaFormsAndDifferOnlyOnLaxTexts) {
    constexpr std::uint32_t kInfinity = 0x7f800000u;
    constexpr std::uint32_t kLargest = 0x7f7fffffu;
    struct Case {
        const char* json;
        std::optional<std::uint32_t> strict;
        std::optional<std::uint32_t> record;
    };
    const Case cases[] = {
        {"5", std::bit_cast<std::uint32_t>(5.0f), std::bit_cast<std::uint32_t>(5.0f)},
        {"18446744073709551615", std::bit_cast<std::uint32_t>(1.8446744e19f), std::bit_cast<std::uint32_t>(1.8446744e19f)},
        {"3.4028235e+38", kLargest, kLargest},                    // above the largest float, rounds down to it
        {"3.4028235677973362e+38", kLargest, kLargest},           // just below the midpoint to 2^128
        {"3.4028235677973366e+38", kInfinity, kInfinity},         // the midpoint itself: ties go to infinity
        {"1e+39", kInfinity, kInfinity},
        {"-1e+39", 0xff800000u, 0xff800000u},
        {"\"f32:7F800000\"", kInfinity, kInfinity},               // upper case: read, though the schema refuses it
        {"\"f32:7f80000\"", std::nullopt, std::nullopt},          // 11 bytes
        {"\"f32:7f8000001\"", std::nullopt, std::nullopt},        // 13 bytes
        {"\"F32:7f800000\"", std::nullopt, std::nullopt},
        {"\"7f800000\"", std::nullopt, std::nullopt},
        {"\"f32: 7f80000\"", std::nullopt, 0x07f80000u},          // leading blank
        {"\"f32:-0000001\"", std::nullopt, 0xffffffffu},          // negated modulo 2^32
        {"\"f32:0x7f8000\"", std::nullopt, 0x007f8000u},          // 0x prefix
        {"\"f32:7f8000zz\"", std::nullopt, 0x007f8000u},          // trailing junk ignored
        {"null", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"[1.0]", std::nullopt, std::nullopt},
        {"{\"v\":1.0}", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const nlohmann::json value = nlohmann::json::parse(c.json);
        EXPECT_EQ(Bits(FloatFromJson(value)), c.strict);
        EXPECT_EQ(Bits(FloatFromJsonRecord(value)), c.record);
    }
}

TEST(JsonFloatCodecTest, RecordReaderThrowsWhenNoDigitFollowsThePrefix) {
    for (const char* text : {"f32:zzzzzzzz", "f32:        ", "f32:-xxxxxxx"}) {
        SCOPED_TRACE(text);
        const nlohmann::json value = text;
        EXPECT_FALSE(FloatFromJson(value).has_value());
        try {
            (void)FloatFromJsonRecord(value);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "invalid stoul argument");
        }
    }
}

}  // namespace
}  // namespace tdm::save
