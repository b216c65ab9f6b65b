#include "foundation/JsonSchemaPattern.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tdm::json_schema {
namespace {

std::unique_ptr<CompiledPattern> MustCompile(const std::string& text) {
    std::string error;
    auto pattern = CompiledPattern::Compile(text, error);
    EXPECT_NE(pattern, nullptr) << text << ": " << error;
    return pattern;
}

// Which patterns are searched without the engine: a run of single
// characters and bracketed ASCII classes, only the last one repeated.
TEST(JsonSchemaPatternTest, OnlyPlainRunsOfClassesSkipTheEngine) {
    struct Case {
        const char* pattern;
        bool plain;
    };
    const Case cases[] = {
        {"^[a-z0-9_]+$", true},
        {"^[A-Za-z0-9_. -]+$", true},
        {"^[a-z0-9][a-z0-9_-]*$", true},
        {"^[0-9a-f]{64}$", true},
        {"^[a-z]{2,3}$", true},
        {"^[a-z]{2,}$", true},
        {"^tdm-convert [0-9]+$", true},
        {"^[-a-z]$", true},
        {"[a-z]+", false},              // not anchored
        {"^[a-z]+", false},
        {"^[a-z]+$x", false},
        {"^[a-z]+[0-9]$", false},       // a repeat before the last class
        {"^[a-z]+?$", false},           // lazy
        {"^[a-z]++$", false},           // possessive
        {"^[^a-z]+$", false},           // negated
        {"^[a-z-0-9]+$", false},        // a "-" after a range
        {"^[0-z]$", false},             // a range across kinds
        {"^[\\d]+$", false},
        {"^[[:alpha:]]+$", false},
        {"^[]a]$", false},
        {"^[a-z]{,3}$", false},         // the engine reads "{,3}" as text
        {"^a.b$", false},
        {"^(a|b)*$", false},
        {"^$", false},
        {"^(?!.*(^|/)\\.\\.?(/|$))[a-z0-9_.-]+(/[a-z0-9_.-]+)*$", false},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto pattern = CompiledPattern::Compile(c.pattern, error);
        if (pattern == nullptr) {
            ADD_FAILURE() << c.pattern << ": " << error;
            continue;
        }
        EXPECT_EQ(pattern->MatchesWithoutEngine(), c.plain) << c.pattern;
    }
}

// Each plain pattern against the same pattern wrapped in a group, which the
// engine always answers: both must agree on every subject.
TEST(JsonSchemaPatternTest, PlainPatternsAnswerAsTheEngineDoes) {
    const std::vector<std::string> patterns = {
        "^[a-z0-9_]+$",     "^[A-Za-z0-9_. -]+$", "^[a-z0-9][a-z0-9_-]*$", "^[0-9a-f]{4}$",
        "^[a-c]{2,3}$",     "^[a-c]{2,}$",        "^ab-[0-9]+$",            "^[-.]*$",
        "^[a$|(*+?{}.]+$", "^x$",
    };
    const std::string alphabet = "abcxyzAZ09_.- -$|(*+?{}\n\t/\x01\x7f";
    std::mt19937 random(5);
    for (const std::string& text : patterns) {
        const auto plain = MustCompile(text);
        const auto engine = MustCompile("(?:" + text + ")");
        ASSERT_TRUE(plain && engine);
        ASSERT_TRUE(plain->MatchesWithoutEngine()) << text;
        ASSERT_FALSE(engine->MatchesWithoutEngine()) << text;
        std::vector<std::string> subjects = {"", "a", "ab", "ab-1", "abc", "0123", "a\n", "\na", "x", "xx"};
        for (int i = 0; i < 2000; ++i) {
            std::string subject(random() % 7, ' ');
            for (char& c : subject) {
                c = alphabet[random() % alphabet.size()];
            }
            subjects.push_back(subject);
        }
        for (const std::string& subject : subjects) {
            ASSERT_EQ(plain->Search(subject), engine->Search(subject)) << text << " on \"" << subject << '"';
        }
    }
}

// Subjects beyond ASCII still go to the engine: its answer for UTF-8, its
// error for bytes that are not UTF-8.
TEST(JsonSchemaPatternTest, NonAsciiSubjectsOfPlainPatternsGoToTheEngine) {
    const auto pattern = MustCompile("^[a-z ]+$");
    ASSERT_TRUE(pattern && pattern->MatchesWithoutEngine());
    EXPECT_TRUE(pattern->Search("abc def"));
    EXPECT_FALSE(pattern->Search("ab\xc3\xa9"));
    EXPECT_THROW(pattern->Search("ab\xff"), std::runtime_error);
    EXPECT_TRUE(MustCompile("^[a-z\\u00e9]+$")->Search("ab\xc3\xa9"));
}

}  // namespace
}  // namespace tdm::json_schema
