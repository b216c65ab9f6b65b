/*
 * Checks the table that turns text pointers into 32-bit handles, then the tagged values that
 * scripts read as numbers or truths, and the truncation of floats. The string table is shared by
 * the whole process and keeps entries from earlier tests, so expectations are built from its
 * current size and not from fixed handles.
 */
#include "object/ScriptStrings.h"
#include "object/ScriptValue.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace tdm::object {
namespace {

TEST(ScriptStringsTest, HandlesFollowAddresses) {
    ScriptStrings& table = ScriptStrings::Table();
    const std::size_t before = table.Size();
    // Two arrays give two addresses for certain; equal string literals could be merged into one.
    char first[] = "hello";
    char second[] = "hello";
    const std::uint32_t a = ScriptStrings::Intern(first);
    // The index in a handle counts from one: with n texts in the table, the next handle is the
    // base combined with n + 1.
    EXPECT_EQ(a, kTextHandleBase | static_cast<std::uint32_t>(before + 1));
    EXPECT_EQ(ScriptStrings::Intern(first), a);
    EXPECT_EQ(table.Size(), before + 1);
    // An equal text at another address is another text.
    const std::uint32_t b = ScriptStrings::Intern(second);
    EXPECT_NE(b, a);
    EXPECT_STREQ(ScriptStrings::Resolve(b), "hello");
    EXPECT_EQ(ScriptStrings::Intern(nullptr), 0u);
    EXPECT_EQ(table.Size(), before + 2);
}

TEST(ScriptStringsTest, AHandleOutlivesItsBuffer) {
    std::uint32_t handle = 0;
    {
        std::string owner = "a name inside a world";
        handle = ScriptStrings::Intern(owner.c_str());
    }
    // The owner is destroyed by now, so the table must hold its own copy of the characters.
    EXPECT_STREQ(ScriptStrings::Resolve(handle), "a name inside a world");
    // A buffer reused for another text gets a new handle; the old one keeps its text.
    char buffer[16] = "first";
    const std::uint32_t old_handle = ScriptStrings::Intern(buffer);
    std::snprintf(buffer, sizeof(buffer), "second");
    // The address is the same as before but the content differs, so a lookup by address alone
    // would wrongly return the handle of "first".
    const std::uint32_t new_handle = ScriptStrings::Intern(buffer);
    EXPECT_NE(new_handle, old_handle);
    EXPECT_STREQ(ScriptStrings::Resolve(old_handle), "first");
    EXPECT_STREQ(ScriptStrings::Resolve(new_handle), "second");
}

TEST(ScriptStringsTest, OnlyHandlesInsideTheTableResolve) {
    // Makes sure the table is not empty, so that base | size is a valid handle and base | (size +
    // 1) the first one past the end.
    ScriptStrings::Intern("x");
    const auto size = static_cast<std::uint32_t>(ScriptStrings::Table().Size());
    for (const std::uint32_t handle : {0x7E000000u, 0x7F000000u, 0u, kTextHandleBase | (size + 1), 0x7EFFFFFFu}) {
        EXPECT_EQ(ScriptStrings::Resolve(handle), nullptr) << std::hex << handle;
    }
    EXPECT_NE(ScriptStrings::Resolve(kTextHandleBase | size), nullptr);
}

TEST(ScriptValueTest, ReadersUseTheWholeTagAndTheLowByteOfBytes) {
    const struct {
        ScriptValue value;
        double number;
    } cases[] = {
        {ScriptValue::Make(kTagByte, 0xABCD0001u), 1.0},  // only the low byte counts
        {ScriptValue::Make(kTagByte, 0x100u), 0.0},
        {ScriptValue::Integer(-1), 4294967295.0},  // integers read unsigned
        {ScriptValue::Float(2.5f), 2.5},
        {ScriptValue::Text(0x7E000001u), 0.0},
        {ScriptValue::Make(227, 5), 0.0},    // a variable number as the tag: no value
        {ScriptValue::Make(0x100u, 1), 0.0},  // a tag is compared in all 32 bits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.AsNumber(), c.number) << std::hex << c.value.word;
        // A value is true exactly when its number is not zero, which makes every text false.
        EXPECT_EQ(c.value.AsTruth(), c.number != 0.0);
    }
}

TEST(ScriptValueTest, FloatTruncationChecksTheRangeFirst) {
    const struct {
        float in;
        // 1e19 lies above the largest 64-bit integer, about 9.22e18. Converting it, an infinity or
        // a NaN directly is undefined behaviour in C++, so each has to be caught first and give 0.
        std::int64_t out;
    } cases[] = {{5.9f, 5}, {-5.9f, -5}, {NAN, 0}, {INFINITY, 0}, {-INFINITY, 0}, {1e19f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(TruncateToInt64(c.in), c.out) << c.in;
    }
    EXPECT_EQ(TruncateFloatPayload(std::bit_cast<std::uint32_t>(-3.5f)), -3);
}

}  // namespace
}  // namespace tdm::object
