/*
 * Checks the runtime's text formatting, number parsing and local time against fixed expectations.
 * The two formatters differ when the text does not fit: the narrow one returns the length the
 * whole text needs, the wide one returns -1. Both cut the text and end it with a zero inside the
 * capacity, and write nothing at a capacity of 0.
 */
#include "platform/RuntimeShim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

// Formats into 256 units and returns just the text. A negative length is recorded as a failure and
// replaced by a marker, since casting it to size_t would ask for a huge string.
template <typename... Args>
std::u16string Wide(const char16_t* format, Args... args) {
    char16_t buffer[256];
    const int length = LegacySwprintf(buffer, 256, format, args...);
    EXPECT_GE(length, 0);
    return length >= 0 ? std::u16string(buffer, static_cast<std::size_t>(length)) : std::u16string(u"<cut>");
}

TEST(RuntimeShimTest, NarrowFormatIsBoundedAndReportsTheWholeLength) {
    char buffer[16];
    // Fills the buffer with marks and no terminator, so that a write past the given capacity
    // shows.
    std::string(sizeof buffer, '#').copy(buffer, sizeof buffer);
    // The whole text "abcdef-42" has 9 characters; a capacity of 8 holds 7 of them and the
    // terminator.
    EXPECT_EQ(LegacySprintf(buffer, 8, "%s-%d", "abcdef", 42), 9);
    EXPECT_EQ(std::string(buffer), "abcdef-");
    EXPECT_EQ(std::string(buffer + 8, 8), "########");

    EXPECT_EQ(LegacySprintf(buffer, 0, "%s", "abc"), 3);
    EXPECT_EQ(buffer[8], '#');
    ASSERT_EQ(LegacySprintf(buffer, sizeof buffer, "%.2f|%d", 3.14159, -7), 7);
    EXPECT_EQ(std::string(buffer), "3.14|-7") << "the decimal point is always '.'";
}

TEST(RuntimeShimTest, WideFormatFollowsTheLegacyWideRules) {
    struct Case {
        std::u16string got;
        std::u16string expected;
    };
    // In a wide format %s takes wide text and %S narrow text, while h, l and w before the letter
    // fix the kind. The size prefixes cut the value: 300 as %hhd is 300 - 256 = 44, and 70000 as
    // %hd is 70000 - 65536 = 4464. A negative width given through * means left-justified, so -3
    // pads "1" to three places on the right.
    const Case cases[] = {
        {Wide(u"%s=%d", u"vol", 5), u"vol=5"},
        {Wide(u"%S", "caf\xe9 \x80"), u"caf\u00e9 \u20ac"},  // narrow text is engine text
        {Wide(u"%hs|%ls|%ws|%hS|%lS", "n", u"w", u"x", "y", u"z"), u"n|w|x|y|z"},
        {Wide(u"%c%C%lc%hc", int{u'\u00e9'}, int{'x'}, int{u'\u20ac'}, 0x80), u"\u00e9x\u20ac\u20ac"},
        {Wide(u"[%5.2f|%-9.1e|%g|%G]", 3.14159, 1234.5, 0.5, 1e-10), u"[ 3.14|1.2e+03  |0.5|1E-10]"},
        {Wide(u"[%05d|%-4d|%+d|% d|%x|%X|%#o|%u]", 42, 7, 3, 4, 255, 255, 8, -1),
         u"[00042|7   |+3| 4|ff|FF|010|4294967295]"},
        {Wide(u"%lld %I64d %zu %hhd %hd %ld", -5000000000000LL, 1LL, std::size_t{7}, 300, 70000, -9L),
         u"-5000000000000 1 7 44 4464 -9"},
        {Wide(u"[%*d|%-*s|%.*s|%.2s|%5s]", 4, 9, 3, u"ab", 2, u"xyz", u"long", u"ab"), u"[   9|ab |xy|lo|   ab]"},
        {Wide(u"[%*d]", -3, 1), u"[1  ]"},
        {Wide(u"%s|%S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
         u"(null)|(null)"},
        {Wide(u"100%% %q %5k %"), u"100% %q %5k %"},  // unknown conversions stay as written
        {Wide(u"\u00fc\U0001F600 %d", 1), u"\u00fc\U0001F600 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
}

TEST(RuntimeShimTest, WideFormatCutsAtTheCapacityAndSaysSo) {
    char16_t buffer[8];
    const auto reset = [&buffer] { std::u16string(8, u'#').copy(buffer, 8); };

    reset();
    // Four units and the terminator fill indexes 0 to 4, so the marks from index 5 on must
    // survive.
    EXPECT_EQ(LegacySwprintf(buffer, 5, u"%s", u"abcdefgh"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    EXPECT_EQ(std::u16string(buffer + 5, 3), u"###");

    reset();
    EXPECT_EQ(LegacySwprintf(buffer, 5, u"%s", u"abcd"), 4) << "a text that just fits is whole";
    EXPECT_EQ(std::u16string(buffer), u"abcd");

    reset();
    EXPECT_EQ(LegacySwprintf(buffer, 0, u"%s", u"a"), -1);
    EXPECT_EQ(buffer[0], u'#');

    reset();
    // The padding stops at the capacity: seven spaces and the terminator.
    EXPECT_EQ(LegacySwprintf(buffer, 8, u"%2000000000d", 1), -1) << "an absurd width cannot overrun";
    EXPECT_EQ(std::u16string(buffer), u"       ");

    reset();
    // A null format is reported like a cut text, but leaves an empty string behind.
    EXPECT_EQ(LegacySwprintf(buffer, 8, nullptr), -1);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(RuntimeShimTest, WideFormatNeverWritesThroughPercentN) {
    char16_t buffer[16];
    int count = 77;
    EXPECT_EQ(LegacySwprintf(buffer, 16, u"ab%ncd%d", &count, 5), 5);
    EXPECT_EQ(std::u16string(buffer), u"abcd5") << "the pointer is consumed, the next argument still lines up";
    EXPECT_EQ(count, 77);
}

TEST(RuntimeShimTest, WidetodReadsTheLongestNumberInTheCLocale) {
    struct Case {
        const char16_t* text;
        double value;
        std::size_t end;
    };
    // The third figure is the index at which parsing stopped, skipped white space included: two
    // spaces and "3.5" give 5. An exponent without digits is not taken, so "1e" stops at 1. Where
    // no number is found the end goes back to the start, even after leading blanks.
    const Case cases[] = {
        {u"  3.5xyz", 3.5, 5}, {u"-1e3", -1000.0, 4}, {u"\t+.5", 0.5, 4},     {u"0x1p4", 16.0, 5},
        {u"1,5", 1.0, 1},      {u"1e", 1.0, 1},       {u"2\u00e9", 2.0, 1},   {u"abc", 0.0, 0},
        {u"", 0.0, 0},         {u"   ", 0.0, 0},      {u"\u00a01", 0.0, 0},  // no-break space is not white space
    };
    for (const Case& c : cases) {
        const char16_t* end = nullptr;
        EXPECT_EQ(CrtWcstod(c.text, &end), c.value) << std::string(c.text, c.text + std::u16string_view(c.text).size());
        EXPECT_EQ(end - c.text, static_cast<std::ptrdiff_t>(c.end));
    }
    const char16_t* end = nullptr;
    EXPECT_TRUE(std::isinf(CrtWcstod(u"-infinity!", &end)));
    EXPECT_EQ(*end, u'!');
    EXPECT_TRUE(std::isinf(CrtWcstod(u"1e999", nullptr))) << "overflow gives HUGE_VAL";
    // Null text gives 0 and also sets the end pointer to null, overwriting the one left from the
    // call above.
    EXPECT_EQ(CrtWcstod(nullptr, &end), 0.0);
    EXPECT_EQ(end, nullptr);
}

TEST(RuntimeShimTest, LocaltimeBreaksDownTheSeconds) {
    CrtTime millennium;
    CrtTime before_epoch;
    {
        // The variable is scoped to this block, so the tzset after it picks up the zone that holds
        // outside. The results are declared before the block to outlive it.
        test::ScopedEnv tz("TZ");
        tz.Set("UTC0");
        tzset();
        millennium = CrtLocaltime(1000000000);  // 2001-09-09 01:46:40, a Sunday
        before_epoch = CrtLocaltime(-1);        // 1969-12-31 23:59:59, a Wednesday
    }
    tzset();

    EXPECT_EQ(millennium.second, 40);
    EXPECT_EQ(millennium.minute, 46);
    EXPECT_EQ(millennium.hour, 1);
    EXPECT_EQ(millennium.day_of_month, 9);
    EXPECT_EQ(millennium.month, 8);
    EXPECT_EQ(millennium.years_since_1900, 101);
    EXPECT_EQ(millennium.weekday, 0);
    // Months and days of the year count from 0: the eight months to August have 243 days, and 243
    // + 9 - 1 = 251.
    EXPECT_EQ(millennium.day_of_year, 251);
    EXPECT_EQ(millennium.daylight, 0);

    EXPECT_EQ(before_epoch.years_since_1900, 69);
    EXPECT_EQ(before_epoch.month, 11);
    EXPECT_EQ(before_epoch.day_of_month, 31);
    EXPECT_EQ(before_epoch.hour, 23);
    EXPECT_EQ(before_epoch.weekday, 3);
    EXPECT_EQ(before_epoch.day_of_year, 364);
}

}  // namespace
}  // namespace tdm::platform
