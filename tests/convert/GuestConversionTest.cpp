// Guest scripts built here: tokens and their splitting, every message of the
// reader, the guest set document, the guests step over fifteen scripts and
// the game's guest-set reader on what the step wrote.
#include "convert/GuestConversion.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/GuestSet.h"
#include "content/WorldParams.h"
#include "convert/GuestScript.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// Gives a view, not a copy: the text must outlive every use of the span. The callers below pass
// literals, strings that live in the calling function, or temporaries that last until the end of
// the full expression.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The message of reading `script`, or "" when it reads.
std::string ReadMessage(std::string_view script) {
    // Types and pools exist only because the reader needs somewhere to write. What it left in them
    // is dropped, so this helper suits tests of the message alone; ReadOne is the one that looks
    // at the result.
    std::vector<GuestScriptType> types;
    GuestNamePools pools;
    std::string error;
    return ReadGuestScript(Bytes(script), types, pools, error) ? std::string() : error;
}

// Returns the first guest type of a script that must read. A failed read is reported with the
// reader's message, and the caller still gets a value to compare.
GuestScriptType ReadOne(std::string_view script) {
    std::vector<GuestScriptType> types;
    GuestNamePools pools;
    std::string error;
    // EXPECT rather than ASSERT, because the fatal form returns without a value and so does not
    // compile in a function that returns one. Execution therefore goes on after a failure, and the
    // next line has to cope with an empty list instead of calling front() on it.
    EXPECT_TRUE(ReadGuestScript(Bytes(script), types, pools, error)) << error;
    return types.empty() ? GuestScriptType{} : types.front();
}

// A script with one guest type A, its gender and sprite, then `rest`.
std::string WithGuest(std::string_view rest) {
    // Gender and sprite are given so that the checks made after the last token have nothing to
    // object to in guest A, and only `rest` decides the outcome. The trailing space matters for
    // offsets: the prefix is 10 + 11 + 4 + 11 + 4 = 40 bytes, so `rest` begins at byte 40.
    return "\"GUEST_A\" \"A_GENDER\" \"M\" \"A_SPRITE\" \"a\" " + std::string(rest);
}

std::string Repeated(std::string_view token, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += token;
    }
    return text;
}

TEST(GuestScriptTokens, QuotedTextsWithTheirOffsets) {
    std::vector<GuestScriptToken> tokens;
    std::string error;
    // Offsets count from 0 and point at the opening quote, not at the first character of the text:
    // x and a space put "GUEST_A" at 2. It ends at 10, the line end and the semicolon take 11 to
    // 13, so the empty text opens at 14 and "M" at 16. Three quotes in a row are an empty token
    // and the start of the next one, not an escaped quote.
    ASSERT_TRUE(TokenizeGuestScript(Bytes("x \"GUEST_A\"\r\n;\"\"\"M\" tail"), tokens, error)) << error;
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text, "GUEST_A");
    EXPECT_EQ(tokens[0].offset, 2u);
    EXPECT_EQ(tokens[1].text, "");
    EXPECT_EQ(tokens[1].offset, 14u);
    EXPECT_EQ(tokens[2].offset, 16u);

    // The byte named is that of the quote left open: "a" starts at 0, "b" at 4 and the unclosed
    // one at 8.
    EXPECT_FALSE(TokenizeGuestScript(Bytes("\"a\" \"b\" \"c"), tokens, error));
    EXPECT_EQ(error, "byte 8: odd number of quotes");
    // The same vector served the calls before, so this also shows that a script without quotes
    // leaves no earlier tokens behind. No tokens is a success here; that a script lacks guests is
    // for the reader to say.
    ASSERT_TRUE(TokenizeGuestScript(Bytes("no quotes"), tokens, error));
    EXPECT_TRUE(tokens.empty());

    // A token splits at its first underscore, so A_ATTRACTIVE_PREF keeps the second one in the
    // field. SECURITY_GUARD and JETTY_VISITOR are the exceptions, prefixes that contain an
    // underscore themselves. JETTY_MONEY must not split, or it would pass for the field MONEY of a
    // guest JETTY. GUEST_ does split, with an empty field, which lets the reader complain about
    // the empty key later.
    const std::vector<std::tuple<std::string, bool, std::string, std::string>> splits = {
        {"TOURIST_MONEY", true, "TOURIST", "MONEY"},
        {"A_ATTRACTIVE_PREF", true, "A", "ATTRACTIVE_PREF"},
        {"SECURITY_GUARD_MONEY", true, "SECURITY_GUARD", "MONEY"},
        {"JETTY_VISITOR_MONEY", true, "JETTY_VISITOR", "MONEY"},
        {"GUEST_SECURITY_GUARD", true, "GUEST", "SECURITY_GUARD"},
        {"JETTY_MONEY", false, "", ""},
        {"SURNAME", false, "", ""},
        {"GUEST_", true, "GUEST", ""},
    };
    for (const auto& [token, splits_, prefix, field] : splits) {
        std::string_view p;
        std::string_view f;
        EXPECT_EQ(SplitGuestToken(token, p, f), splits_) << token;
        // Prefix and field are compared only after a successful split; nothing is expected of them
        // otherwise.
        if (splits_) {
            EXPECT_EQ(p, prefix);
            EXPECT_EQ(f, field);
        }
    }
}

// Two kinds of message are told apart here. Those found while walking the tokens start with a byte
// offset; those found once the whole script has been read, such as a missing gender or a bad
// content key, carry none.
TEST(GuestScriptReading, EveryMessage) {
    // Exactly as many names as the pool holds, so the next one is the first refused. The names are
    // all alike, which shows that repeats take up room too.
    const std::string surnames = Repeated("\"SURNAME\" \"Smith\" ", 600);
    const std::string male = Repeated("\"MALENAME\" \"Bob\" ", 140);
    std::string guests;
    // Keys T0 to T20, one more than the 20 allowed. None has a gender, so the case that expects
    // the limit message also shows that the limit is checked before the genders.
    for (int i = 0; i < 21; ++i) {
        guests += "\"GUEST_T" + std::to_string(i) + "\" ";
    }
    // Where a token after WithGuest's three starts.
    const std::size_t b = WithGuest("").size();
    // Builds the expected text from an offset, so that cases after WithGuest can be written
    // relative to b and stay right if its prefix changes.
    const auto At = [](std::size_t offset, std::string_view message) {
        return "byte " + std::to_string(offset) + ": " + std::string(message);
    };
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    // A missing value is reported at the keyword, a bad value at the value. With b = 40,
    // "A_DRUNKTYPE" and a space take 14 bytes, so its value stands at 54. An unknown field is
    // reported at its value as well, because the check for a value comes first: T0_HAT at the end
    // of a script is said to have no value, not to be unknown. Length cases use one character
    // above the limit. 260 must be refused although its low 8 bits are 4, a valid drunk type, so
    // the range is checked on the full number.
    const std::vector<Case> cases = {
        {"odd quotes", "\"GUEST_A\" \"A", "byte 10: odd number of quotes"},
        {"keyword last", WithGuest("\"JETTY_MONEY\""), At(b, "keyword JETTY_MONEY has no value")},
        {"unrecognized keyword", WithGuest("\"JETTY_MONEY\" \"5\""), At(b, "unrecognized keyword JETTY_MONEY")},
        {"guest twice", WithGuest("\"GUEST_A\""), At(b, "guest A appears twice")},
        {"long key", "\"GUEST_" + std::string(64, 'K') + "\"",
         "byte 0: guest key " + std::string(64, 'K') + " is longer than 63 characters"},
        {"field before its guest", "\"TOURIST_GENDER\" \"M\" \"GUEST_TOURIST\"",
         "byte 0: field GENDER of TOURIST, which has no GUEST_ line before it"},
        {"range with one value", WithGuest("\"A_ALCOHOLPREF\" \"1\""), At(b, "field ALCOHOLPREF needs two values")},
        {"field without value", WithGuest("\"A_MONEY\""), At(b, "field MONEY has no value")},
        {"unknown field", WithGuest("\"A_HAT\" \"1\""), At(b + 8, "unrecognized guest field HAT")},
        {"unknown maximum", WithGuest("\"A_MAX_HATS\" \"1\""), At(b + 13, "unrecognized guest field MAX_HATS")},
        {"gender", "\"GUEST_A\" \"A_GENDER\" \"m\"", "byte 21: GENDER is not M or F"},
        {"empty gender", "\"GUEST_A\" \"A_GENDER\" \"\"", "byte 21: GENDER is not M or F"},
        {"drunk word", WithGuest("\"A_DRUNK_TYPE\" \"DRUNK\""),
         At(b + 15, "DRUNK_TYPE is not TIRED, HORNY, FIGHT or VANDALISE")},
        {"drunk type 5", WithGuest("\"A_DRUNKTYPE\" \"5\""), At(b + 14, "DRUNKTYPE is not a drunk type 0..4")},
        {"drunk type -1", WithGuest("\"A_DRUNKTYPE\" \"-1\""), At(b + 14, "DRUNKTYPE is not a drunk type 0..4")},
        {"drunk type 260", WithGuest("\"A_DRUNKTYPE\" \"260\""), At(b + 14, "DRUNKTYPE is not a drunk type 0..4")},
        {"long name", WithGuest("\"A_NAME\" \"" + std::string(128, 'n') + "\""),
         At(b + 9, "NAME is longer than the engine's 127 characters")},
        {"long sprite", WithGuest("\"A_SPRITE\" \"" + std::string(256, 's') + "\""),
         At(b + 11, "SPRITE is longer than the engine's 255 characters")},
        {"infinite money", WithGuest("\"A_MONEY\" \"1e39\""), At(b + 10, "value \"1e39\" is not a finite number")},
        {"infinite range end", WithGuest("\"A_SLEEPTIME\" \"1\" \"-1e39\""),
         At(b + 18, "value \"-1e39\" is not a finite number")},
        {"name not a text key", "\"SURNAME\" \"O'Hara\"", "byte 10: SURNAME value O'Hara is not a text key"},
        {"empty name key", "\"FEMALENAME\" \"\"", "byte 13: FEMALENAME value  is not a text key"},
        {"surnames full", surnames + "\"SURNAME\" \"Jones\"",
         "byte " + std::to_string(surnames.size() + 10) + ": SURNAME pool is full (600 names)"},
        {"male names full", male + "\"MALENAME\" \"Tom\"",
         "byte " + std::to_string(male.size() + 11) + ": MALENAME pool is full (140 names)"},
        {"21 guest types", guests + "\"T0_HAT\"", "byte " + std::to_string(guests.size()) +
                                                      ": field HAT has no value"},
        {"21 guest types after the whole script", guests, "more than 20 guest types"},
        {"no guest type", "\"SURNAME\" \"Li\"", "no guest types (no GUEST_<key> token)"},
        {"no gender", WithGuest("\"GUEST_B\" \"B_MONEY\" \"1\""), "guest B has no GENDER"},
        {"key not a content key", "\"GUEST_A-B\" \"A-B_GENDER\" \"F\"", "guest key A-B is not a content key"},
        {"empty key", "\"GUEST_\" \"_GENDER\" \"F\"", "guest key  is not a content key"},
        {"keys equal without case", WithGuest("\"GUEST_a\" \"a_GENDER\" \"F\" \"a_SPRITE\" \"a\""), "guest key a appears twice"},
        {"sprite not a content key", WithGuest("\"A_SPRITE\" \"Big Man\""),
         "guest A has the sprite \"Big Man\" which is not a content key"},
        {"negative default sprite", WithGuest("\"A_DEF_SPRITE\" \"-2\""), "guest A has a negative DEF_SPRITE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole message is compared, offset included. The check is not fatal, so one wrong
        // message does not hide the cases after it.
        EXPECT_EQ(ReadMessage(c.script), c.message);
    }
}

TEST(GuestScriptReading, LenientNumbersAndStoredWidths) {
    // The accepted side of two limits from the test above: 4 is the highest drunk type, and a name
    // may hold a space, a hyphen and a full stop, while the apostrophe of O'Hara is refused.
    EXPECT_EQ(ReadMessage(WithGuest("\"A_DRUNKTYPE\" \"4\" \"SURNAME\" \"Mc Kay-Jr.\"")), "");
    struct Case {
        const char* name;
        std::string fields;
        // A predicate instead of an expected value, since the cases look at members of different
        // types.
        std::function<bool(const GuestScriptType&)> holds;
    };
    // Numbers are read as far as they make sense: leading space is skipped, trailing text dropped,
    // and no digits at all give 0. Colour and nights are then cut to 8 bits without complaint, so
    // 300 becomes 300 - 256 = 44 and -1 becomes 255. HORNY is 2 because 0 stands for no drunk type
    // and TIRED is 1. The indexes are fixed positions, with money at numbers[0], litter at
    // numbers[1] and the wake time at ranges[35]; moving a field in its table breaks these cases.
    const std::vector<Case> cases = {
        {"colour keeps its low 8 bits", "\"A_COLOUR\" \"300\"", [](auto& t) { return t.colour == 44; }},
        {"nights keep their low 8 bits", "\"A_NIGHTS_MIN\" \"-1\" \"A_NIGHTS_MAX\" \" 7days\"",
         [](auto& t) { return t.nights_min == 255 && t.nights_max == 7; }},
        {"a number that is no number reads 0", "\"A_MONEY\" \"abc\"", [](auto& t) { return t.numbers[0] == 0.0F; }},
        {"text after a number is ignored", "\"A_LITTER\" \"2.5e1x\"",
         [](auto& t) { return t.numbers[1] == 25.0F; }},
        {"an empty value reads 0", "\"A_MONEY\" \"\"", [](auto& t) { return t.numbers[0] == 0.0F; }},
        {"a later value overwrites", "\"A_MONEY\" \"1\" \"A_MONEY\" \"2\"",
         [](auto& t) { return t.numbers[0] == 2.0F; }},
        {"drunk type words and numbers share one field", "\"A_DRUNKTYPE\" \"4\" \"A_DRUNK_TYPE\" \"HORNY\"",
         [](auto& t) { return t.drunk_type == 2; }},
        {"an empty name", "\"A_NAME\" \"\"", [](auto& t) { return t.name.empty(); }},
        {"NAMESET is consumed", "\"A_NAMESET\" \"whatever\" \"A_DEF_SPRITE\" \"3\"",
         [](auto& t) { return t.default_sprite == 3; }},
        {"a range reads low then high", "\"A_WAKETIME\" \"6\" \"9.5\"",
         [](auto& t) { return t.ranges[35].low == 6.0F && t.ranges[35].high == 9.5F; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.holds(ReadOne(WithGuest(c.fields))));
    }
    // Tokens read the same on one line or three, with any text around them.
    EXPECT_EQ(ReadOne("\"GUEST_A\"\"A_GENDER\"\"F\"\"A_SPRITE\"\"a\"").female, true);
    // Between a keyword and its value there may be line ends, a comment or an equals sign, since
    // only quoted text counts. Pairing goes by the order of tokens, not by lines.
    EXPECT_EQ(ReadOne("; guest\r\n\"GUEST_A\" junk\r\n\"A_GENDER\"\r\n=\"F\"\r\n\"A_SPRITE\" \"a\"").female, true);
    // SECURITY_GUARD is one key.
    EXPECT_EQ(ReadOne("\"GUEST_SECURITY_GUARD\" \"SECURITY_GUARD_GENDER\" \"M\" \"SECURITY_GUARD_MONEY\" \"4\" "
                  "\"SECURITY_GUARD_SPRITE\" \"guard\"")
                  .numbers[0],
              4.0F);
}

TEST(GuestSetDocument, MembersInOrder) {
    // Tourist is spelled with a capital to show that key and sprite are lowered in the document.
    // The second guest sets zeros on purpose: a plain 0, as in B_MAX_TOILET, is left out of its
    // group like a field never given, while -0 is kept, as is a range with -0 at one end. A
    // negative maximum is kept too.
    const std::string script =
        "\"GUEST_Tourist\" \"Tourist_GENDER\" \"F\" \"Tourist_SPRITE\" \"Tourist\" \"Tourist_MONEY\" \"0.1\" "
        "\"Tourist_NIGHTS_MIN\" \"2\" \"Tourist_NIGHTS_MAX\" \"5\" \"Tourist_ALCOHOLPREF\" \"0\" \"0.5\" "
        "\"GUEST_B\" \"B_GENDER\" \"M\" \"B_SPRITE\" \"b\" \"B_MAX_MEALS\" \"-3\" \"B_MAX_TOILET\" \"0\" "
        "\"B_START_BLADDER\" \"-0\" \"B_ILL_DECAY\" \"2\" \"B_SAFETY_EFFECT\" \"0\" \"-0\" \"B_TOTTYTOL\" \"1\" \"2\" "
        "\"B_DRUNK_TYPE\" \"VANDALISE\" \"B_NAME\" \"Bob\" \"MALENAME\" \"Al\" \"SURNAME\" \"Li\" \"SURNAME\" \"Wu\"";
    nlohmann::ordered_json document;
    std::string error;
    ASSERT_TRUE(ParseGuestScript(Bytes(script), document, error)) << error;
    // Comparing the dumped text pins the order of members, which ordered_json keeps as inserted,
    // and the form of the numbers. Money must come out as 0.1, not as the 0.10000000149011612 that
    // a float widened to double would print. A group in which nothing was set stays as an empty
    // object.
    EXPECT_EQ(document.dump(),
              R"({"format":"tdm.guest_set","version":2,"types":[)"
              R"({"key":"tourist","name":"","gender":"f","sprite":"tourist","default_sprite":0,"colour":0,)"
              R"("drunk_type":"none","money":0.1,"litter":0.0,"attractive":0.0,"attractive_pref":0.0,)"
              R"("swim_energy":0.0,"swim_dist":0.0,"sunburn_time":0.0,"nights":[2,5],"sleep_time":[0.0,0.0],)"
              R"("wake_time":[0.0,0.0],"preferences":{"alcohol":[0.0,0.5]},"tolerances":{},"opinion_effects":{},)"
              R"("opinion_start":{},"start":{},"decay":{},"max":{}},)"
              R"({"key":"b","name":"Bob","gender":"m","sprite":"b","default_sprite":0,"colour":0,)"
              R"("drunk_type":"vandalise","money":0.0,"litter":0.0,"attractive":0.0,"attractive_pref":0.0,)"
              R"("swim_energy":0.0,"swim_dist":0.0,"sunburn_time":0.0,"nights":[0,0],"sleep_time":[0.0,0.0],)"
              R"("wake_time":[0.0,0.0],"preferences":{},"tolerances":{"attractiveness":[1.0,2.0]},)"
              R"("opinion_effects":{"safety":[0.0,-0.0]},"opinion_start":{},"start":{"bladder":-0.0},)"
              R"("decay":{"ill":2.0},"max":{"meals":-3}}],)"
              R"("names":{"surnames":["Li","Wu"],"male":["Al"],"female":[]}})");
}

// The fifteen scripts, stored inverted; script n has the guest type G<n>.
std::vector<MemorySource::File> Installation() {
    std::vector<MemorySource::File> files;
    // The number in the guest key is the index in kGuestSetSources, so a test can tell from a
    // converted set which script it came from.
    for (std::size_t n = 0; n < kGuestSetSources.size(); ++n) {
        std::string text = "; guests\r\n\"GUEST_G" + std::to_string(n) + "\"\r\n\"G" + std::to_string(n) +
                           "_GENDER\" \"F\"\r\n\"G" + std::to_string(n) + "_SPRITE\" \"Woman\"\r\n"
                           "\"FEMALENAME\" \"Ann\"\r\n";
        for (char& c : text) {
            // Inverting twice gives the byte back, so the step recovers the text by doing the
            // same. The operator works on an int, hence the cast back to char.
            c = static_cast<char>(~c);
        }
        files.emplace_back("Data/Script/" + std::string(kGuestSetSources[n].script) + ".lde", text);
    }
    return files;
}

// Works on its own copy of the argument, so the caller's text stays readable.
std::string Inverted(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(~c);
    }
    return text;
}

// Each test gets a fresh registry, because the framework builds a new fixture object for it. A
// fatal failure in SetUp skips the test body, so no step runs with schemas missing.
class GuestSteps : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(registry_.AddEmbeddedSchemas(error)) << error;
    }

    json_schema::Registry registry_;
};

TEST_F(GuestSteps, FifteenSetsTheGameReads) {
    std::vector<MemorySource::File> files = Installation();
    // The first script is guests01.lde; renaming it in capitals checks that it is still found when
    // the installation spells the name in another case.
    files.front().path = "Data/Script/GUESTS01.LDE";
    const MemorySource source(files);
    MemorySink sink;
    // Starts at a value the step cannot mean, so the later check proves that the step set it.
    int count = -1;
    std::string error;
    ASSERT_TRUE(ConvertGuests(source, sink, registry_, count, error)) << error;
    EXPECT_EQ(count, 15);
    // Fatal, because the lines below index into the list. The order is that of kGuestSetSources:
    // campaign sets first, the sandbox sets at 12, 13 and 14.
    ASSERT_EQ(sink.order.size(), 15u);
    EXPECT_EQ(sink.order.front(), "guests/campaign_01.json");
    EXPECT_EQ(sink.order[12], "guests/sandbox_easy.json");
    EXPECT_EQ(sink.order.back(), "guests/sandbox_hard.json");

    test::ScratchDirectory pack("guest-sets");
    // The sink's paths carry the guests/ folder, which must exist before the files are written
    // into it.
    std::filesystem::create_directories(pack.path() / "guests");
    for (const auto& [path, bytes] : sink.files) {
        test::WriteFileBytes(pack.path() / path, bytes);
    }
    content::WorldParams block;
    // sandbox_medium is entry 13, so its guest must be g13. This ties the file name to the right
    // script and shows that the game accepts the document; the sprite Woman arrives in lower case,
    // and gender F as 1.
    ASSERT_TRUE(content::ReadGuestSet(pack.path(), "sandbox_medium", block, error)) << error;
    ASSERT_EQ(block.guest_count, 1);
    EXPECT_EQ(block.guests.at(0).key, "g13");
    EXPECT_EQ(block.guests.at(0).sprite, "woman");
    EXPECT_EQ(block.guests.at(0).gender, 1);
    EXPECT_EQ(block.female_name_count, 1);
}

// The scripts are converted one by one and the step ends at the first failure, so the number of
// sets written equals the index of the script that failed: breaking script 4 leaves sets 0 to 3.
TEST_F(GuestSteps, FailuresStopTheStepAndKeepEarlierSets) {
    struct Case {
        const char* name;
        std::size_t script;  // the script replaced or removed
        std::optional<std::string> text;  // absent: the script is removed
        std::string failing_write;
        int count;
        std::string message;
    };
    // In the code page case, E9 begins a multi-byte sequence in UTF-8 but the name ends there, so
    // the JSON library throws when the document is dumped. The step has to turn that into a plain
    // failure with the library's text. The last case fails on the second set's file, so one set is
    // already out.
    const std::vector<Case> cases = {
        {"a missing script", 4, std::nullopt, "", 4, "missing installation Data/Script/guests05.lde"},
        {"odd quotes", 2, "\"GUEST_A\" \"", "", 2, "guests03.lde: byte 10: odd number of quotes"},
        {"no guest type", 0, "\"SURNAME\" \"Li\"", "", 0, "guests01.lde: no guest types (no GUEST_<key> token)"},
        {"a NAME of the code page", 13, "\"GUEST_A\" \"A_GENDER\" \"M\" \"A_SPRITE\" \"a\" \"A_NAME\" \"Ren\xE9\"", "",
         13, "[json.exception.type_error.316] incomplete UTF-8 string; last byte: 0xE9"},
        {"a failing write", 0, std::nullopt, "guests/campaign_02.json", 1, "mem:guests/campaign_02.json: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemorySource source(Installation());
        const std::string path = "Data/Script/" + std::string(kGuestSetSources[c.script].script) + ".lde";
        // A case with a failing write leaves the installation whole; its script index is not used.
        if (c.failing_write.empty()) {
            if (c.text) {
                // Stored inverted like the rest, or the step would read garbage instead of the
                // text under test.
                const std::string stored = Inverted(*c.text);
                source.Put(path, MemorySource::Bytes(stored.begin(), stored.end()));
            } else {
                source.Erase(path);
            }
        }
        MemorySink sink;
        sink.failing_write = c.failing_write;
        int count = -1;
        std::string error;
        EXPECT_FALSE(ConvertGuests(source, sink, registry_, count, error));
        // Only the beginning is compared, which leaves room for whatever follows the expected
        // words; the full text is printed on a mismatch.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
        EXPECT_EQ(count, c.count);
        // The reported count must match what reached the sink, so the set that failed is neither
        // counted nor left behind.
        EXPECT_EQ(static_cast<int>(sink.files.size()), c.count);
    }

    MemorySource large(Installation());
    // One byte above the limit of 1048576. DD is an inverted quote, so the content would be an odd
    // number of quotes; the message about size shows that the limit is applied before the tokens
    // are read.
    large.Put("Data/Script/guests01.lde", MemorySource::Bytes(1048577, 0xDD));
    MemorySink sink;
    int count = -1;
    std::string error;
    EXPECT_FALSE(ConvertGuests(large, sink, registry_, count, error));
    EXPECT_EQ(error, "mem:Data/Script/guests01.lde: larger than 1048576 bytes");
}

}  // namespace
}  // namespace tdm::convert
