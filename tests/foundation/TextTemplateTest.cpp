/*
 * Checks printf-like templates that are filled from a list of typed arguments, in narrow and wide
 * text. Matching templates must give the formatted text and log nothing; mismatched ones must come
 * back unchanged and be logged. Each test keeps a collector alive around its calls, which takes
 * over the raw log hook and gathers the messages to compare.
 */
#include "foundation/TextTemplate.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Log.h"

namespace tdm::foundation {
namespace {

using Arguments = std::vector<TemplateArgument>;
using A = TemplateArgument;

// Collects the messages logged while it lives.
class LoggedMessages {
public:
    // The hook captures this, so the object must stay at one address while installed; that is why
    // copying is deleted. The destructor sets an empty hook, not an earlier one, so collectors
    // must not overlap.
    LoggedMessages() {
        SetLogRawHook([this](const char* message) { messages.emplace_back(message); });
    }
    ~LoggedMessages() { SetLogRawHook({}); }
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    std::vector<std::string> messages;
};

TEST(TextTemplateTest, MatchingTemplatesSubstitute) {
    struct Case {
        const char* text_template;
        Arguments arguments;
        const char* expected;
    };
    // The length modifier decides how many bits are kept: 300 as %hhd is 300 - 256 = 44, 70000 as
    // %hd is 70000 - 65536 = 4464, and 1 << 32 as %d leaves 0. %lu is expected to be 32 bits wide,
    // so -1 gives 4294967295, while %llu keeps all 64 bits.
    const Case cases[] = {
        {"%d guests", {A::Integer(42)}, "42 guests"},
        {"%s has %i", {A::Text("Kiosk"), A::Integer(-7)}, "Kiosk has -7"},
        {"%5.2f%%", {A::Real(3.14159)}, " 3.14%"},
        {"%-4s|%4s|%.3s", {A::Text("ab"), A::Text("cd"), A::Text("abcdef")}, "ab  |  cd|abc"},
        {"%x %X %o %#x", {A::Integer(255), A::Integer(255), A::Integer(8), A::Integer(16)}, "ff FF 10 0x10"},
        {"%u %lu %llu", {A::Integer(-1), A::Integer(-1), A::Integer(-1)}, "4294967295 4294967295 18446744073709551615"},
        {"%hhd %hd %d %lld", {A::Integer(300), A::Integer(70000), A::Integer(1LL << 32), A::Integer(1LL << 32)},
         "44 4464 0 4294967296"},
        {"%+05d|% d", {A::Integer(42), A::Integer(7)}, "+0042| 7"},
        {"[%3c]", {A::Character('A')}, "[  A]"},
        {"%g %e %lf", {A::Real(0.5), A::Real(1250.0), A::Real(2.0)}, "0.5 1.250000e+03 2.000000"},
        {"plain text, 100%% sure", {}, "plain text, 100% sure"},
        {"", {}, ""},
        // An empty template (a missing text) takes any arguments silently.
        {"", {A::Integer(3), A::Text("x")}, ""},
    };
    LoggedMessages log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_template);
        EXPECT_EQ(FormatTextTemplate(c.text_template, c.arguments), c.expected);
    }
    EXPECT_TRUE(log.messages.empty());
}

// A template that does not match its arguments is shown as it stands, and
// logged once however often it is used.
TEST(TextTemplateTest, MismatchesShowTheTemplateUnchangedAndLogOnce) {
    struct Case {
        const char* text_template;
        Arguments arguments;
    };
    // The cases cover wrong kinds, too few and too many arguments, conversions and modifiers that
    // are not accepted, oversized width and precision, and a stray percent sign. Integers and
    // reals are not converted into each other.
    const Case cases[] = {
        {"%s is open", {A::Integer(5)}},
        {"%d of %d", {A::Integer(1)}},
        {"%d", {A::Integer(1), A::Integer(2)}},
        {"no conversion", {A::Text("surplus")}},
        {"%n", {A::Integer(0)}},
        {"%10000d", {A::Integer(1)}},
        {"%.10000f", {A::Real(1.0)}},
        {"%*d", {A::Integer(3), A::Integer(1)}},
        {"%1$d", {A::Integer(1)}},
        {"%p", {A::Integer(1)}},
        {"%Lf", {A::Real(1.0)}},
        {"%ls", {A::Text("x")}},
        {"%d points", {A::Real(1.0)}},
        {"%f", {A::Integer(1)}},
        {"%c", {A::Text("x")}},
        {"%s", {A::WideText(u"wide")}},
        {"%q", {A::Integer(1)}},
        {"100%", {}},
        {"%5%", {}},
    };
    LoggedMessages log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_template);
        // Two calls may add only one message. Since a template is logged once, each one in the
        // table must be different; a repeated one would add nothing and fail the count.
        const std::size_t before = log.messages.size();
        EXPECT_EQ(FormatTextTemplate(c.text_template, c.arguments), c.text_template);
        EXPECT_EQ(FormatTextTemplate(c.text_template, c.arguments), c.text_template);
        ASSERT_EQ(log.messages.size(), before + 1);
        EXPECT_EQ(log.messages.back(), std::string("text template does not match its arguments: ") + c.text_template);
    }
}

TEST(TextTemplateTest, WideTemplatesTakeWideTextAndWriteAsciiNumbers) {
    LoggedMessages log;
    EXPECT_EQ(FormatTextTemplate(u"%s: %d \u00e9%c", {A::WideText(u"Caf\u00e9"), A::Integer(12), A::Character(u'\u0141')}),
              u"Caf\u00e9: 12 \u00e9\u0141");
    // Rounding to one decimal carries through all the digits, so 99.95 becomes 100.0 and gains a
    // digit.
    EXPECT_EQ(FormatTextTemplate(u"%.1f%%", {A::Real(99.95)}), u"100.0%");
    EXPECT_EQ(FormatTextTemplate(u"", {A::Integer(7)}), u"");
    EXPECT_TRUE(log.messages.empty());

    // A wide template refuses narrow text for %s, the mirror of the wide argument refused by a
    // narrow template.
    EXPECT_EQ(FormatTextTemplate(u"%s \u00e9", {A::Text("narrow")}), u"%s \u00e9");
    ASSERT_EQ(log.messages.size(), 1u);
    // The wide template is logged as UTF-8, so the single character U+00E9 appears as the two
    // bytes C3 A9.
    EXPECT_EQ(log.messages[0], "text template does not match its arguments: %s \xc3\xa9");
}

}  // namespace
}  // namespace tdm::foundation
