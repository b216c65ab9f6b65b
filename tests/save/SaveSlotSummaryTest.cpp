/*
 * Feeds ReadSaveSlotSummary with documents built in memory from one good header, then with fixture
 * files, and checks how slot numbers turn into file paths. Most documents go from kHeader through
 * Replace, which edits one field, and Document, which wraps the result, to Read, which opens a
 * stream on it. Refusal tests put 77 into saved_at first, so a reader that fails but has already
 * written something is noticed. The block tests pad the text so that a 4096-byte boundary falls at
 * a chosen place in the header.
 */
#include "save/SaveSlotSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "save/SaveSectionFiles.h"
#include "support/TestSupport.h"

namespace tdm::save {
namespace {

// Tests edit this text by exact match, spaces and commas included, so a change of layout here must
// be carried into their search strings. The packs entry repeats the key "day" one level deeper
// with 99, after the real day.
const std::string kHeader =
    R"("header": {"saved_at": 1790841600, "scenario": "s3", "sandbox": false, "title": "MAIN_S3_TITLE",)"
    R"( "title_text": "Palm Bay", "day": 12, "day_time": 9.5, "cash": 1500.25, "guests": 40,)"
    R"( "packs": [{"id": "base", "day": 99, "format": "x"}], "converted_from": null})";

// The text in after brings its own leading comma, and the closing brace of the document is added
// here, so after must not close it.
std::string Document(const std::string& header, const std::string& after = R"(, "world": {"x": 1})") {
    return R"({"format": "tdm.save", "version": 2, )" + header + after + "}";
}

// Changes only the first match. If the text is absent the test is marked as failed, and replace
// then throws std::out_of_range for npos, so an unedited header can never pass as an edited one.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

bool Read(const std::string& text, SaveSlotSummary& summary) {
    std::istringstream stream(text);
    return ReadSaveSlotSummary(stream, summary);
}

TEST(SaveSlotSummaryTest, HeaderFields) {
    SaveSlotSummary summary;
    // What follows the header is not valid JSON, so success here shows that the summary doesn't
    // depend on the world behind it parsing.
    ASSERT_TRUE(Read(Document(kHeader, R"(, "world": {"broken": [1, 2,, "map": nonsense)"), summary));
    EXPECT_EQ(summary.saved_at, 1790841600u);
    // The scenario is stored counting from zero: "s3" gives 2, and below "s12" gives 11 and
    // "sandbox2" gives 1.
    EXPECT_EQ(summary.scenario, 2);
    EXPECT_EQ(summary.day, 12);  // not the packs entry's 99
    EXPECT_EQ(summary.day_time, 9.5f);
    EXPECT_EQ(summary.cash, 1500.25f);
    EXPECT_EQ(summary.guests, 40);
    EXPECT_STREQ(summary.name, "MAIN_S3_TITLE");
    // The header has no slot number, so this is still the initial value; the fixture test shows
    // that a slot set by the caller survives the read.
    EXPECT_EQ(summary.slot, 0);
    EXPECT_EQ(summary.converted, 0);

    // An empty title falls back to title_text. A title of 100 characters is cut to 63, which
    // leaves room for the terminator; a null name in the table stands for that cut text. When a
    // key occurs twice, the later value counts, so day 12 followed by 13 reads 13.
    const struct {
        const char* what;
        std::string from;
        std::string to;
        std::int32_t scenario;
        const char* name;
    } variants[] = {
        {"sandbox", R"("s3")", R"("sandbox2")", 1, "MAIN_S3_TITLE"},
        {"twelve", R"("s3")", R"("s12")", 11, "MAIN_S3_TITLE"},
        {"empty title", R"("MAIN_S3_TITLE")", R"("")", 2, "Palm Bay"},
        {"long title", R"("MAIN_S3_TITLE")", "\"" + std::string(100, 't') + "\"", 2, nullptr},
        {"twice", R"("day": 12,)", R"("day": 12, "day": 13,)", 2, "MAIN_S3_TITLE"},
    };
    for (const auto& v : variants) {
        SaveSlotSummary other;
        ASSERT_TRUE(Read(Document(Replace(kHeader, v.from, v.to)), other)) << v.what;
        EXPECT_EQ(other.scenario, v.scenario) << v.what;
        EXPECT_EQ(std::string(other.name), v.name != nullptr ? v.name : std::string(63, 't')) << v.what;
        if (std::string(v.what) == "twice") {
            EXPECT_EQ(other.day, 13);
        }
    }
    // The "f32:" form gives a float by its bits in hexadecimal. A NaN is unequal even to itself,
    // so the bits are compared instead of the values.
    SaveSlotSummary nan;
    ASSERT_TRUE(Read(Document(Replace(kHeader, "9.5", R"("f32:7fc00000")")), nan));
    std::uint32_t bits = 0;
    std::memcpy(&bits, &nan.day_time, sizeof bits);
    EXPECT_EQ(bits, 0x7fc00000u);
}

TEST(SaveSlotSummaryTest, DocumentsWithoutASummaryWriteNothing) {
    // Apart from the last few, the entries are a good document with one thing wrong. The third has
    // valid members but puts the version behind the header, which is refused. The numbers lie just
    // outside their ranges, such as 4294967296 for an unsigned 32-bit time and 2147483648 for a
    // signed day. In the entry with guests given twice, the good 40 doesn't save the bad -1 after
    // it.
    const std::string cases[] = {
        Replace(Document(kHeader), R"("version": 2)", R"("version": 1)"),
        Replace(Document(kHeader), R"("tdm.save")", R"("tdm.map")"),
        R"({"format": "tdm.save", )" + kHeader + R"(, "version": 2})",
        Document(Replace(kHeader, "1790841600", "-1")),
        Document(Replace(kHeader, "1790841600", "4294967296")),
        Document(Replace(kHeader, "9.5", R"("f32:zz")")),
        Document(Replace(kHeader, R"("s3")", R"("sandbox")")),
        Document(Replace(kHeader, R"("guests": 40,)", "")),
        Document(Replace(kHeader, R"("day": 12,)", R"("day": 2147483648,)")),
        Document(Replace(kHeader, R"("day": 12,)", R"("day": -2147483649,)")),
        Document(Replace(kHeader, R"("day": 12,)", R"("day": 18446744073709551615,)")),
        Document(Replace(kHeader, R"("guests": 40,)", R"("guests": -1,)")),
        Document(Replace(kHeader, R"("guests": 40,)", R"("guests": 4294967296,)")),
        Document(Replace(kHeader, R"("guests": 40,)", R"("guests": 40, "guests": -1,)")),
        Document(kHeader).substr(0, 120),  // cut inside the header
        "not json at all",
        "",
    };
    for (const std::string& text : cases) {
        SaveSlotSummary summary;
        // A value that is neither the default nor in a document, so both a partial write and a
        // reset on failure would show.
        summary.saved_at = 77;
        EXPECT_FALSE(Read(text, summary)) << text;
        EXPECT_EQ(summary.saved_at, 77u) << text;
    }
}

// The ends of the header's ranges are summaries; a header that comes after
// a large world is none, and only a bounded prefix of the file is read for it.
TEST(SaveSlotSummaryTest, RangeEndsReadAndAHeaderBehindAWorldIsNotLookedFor) {
    // Day is limited to the signed 32-bit range and guests to the unsigned one, so 4294967295 is
    // refused as a day's size but accepted as a guest count.
    SaveSlotSummary ends;
    ASSERT_TRUE(Read(Document(Replace(Replace(kHeader, R"("day": 12,)", R"("day": -2147483648,)"),
                                      R"("guests": 40,)", R"("guests": 4294967295,)")),
                     ends));
    EXPECT_EQ(ends.day, INT32_MIN);
    EXPECT_EQ(ends.guests, -1);  // the unsigned count as the slot list keeps it

    // The world holds 8 MiB of digits, far more than the 64 KiB that may be read, so the valid
    // header behind it is out of reach.
    const std::string world = R"("world": {"cells": [)" + std::string(8 << 20, '1') + "]}, ";
    std::istringstream late(R"({"format": "tdm.save", "version": 2, )" + world + kHeader + "}");
    SaveSlotSummary summary;
    summary.saved_at = 77;
    EXPECT_FALSE(ReadSaveSlotSummary(late, summary));
    EXPECT_EQ(summary.saved_at, 77u);
    // A stream in a failed or end state makes tellg return -1, which would become a huge number in
    // the cast below. Clearing the state first gives the real read position.
    late.clear();
    EXPECT_LE(static_cast<std::size_t>(late.tellg()), std::size_t{64} * 1024);
}

// Floats are compared by their bytes, so equal NaNs match. The names are compared over the whole
// buffer, so the bytes behind the terminator must agree too. The slot and converted fields are
// left out.
bool SameSummary(const SaveSlotSummary& a, const SaveSlotSummary& b) {
    return a.saved_at == b.saved_at && a.scenario == b.scenario && a.day == b.day &&
           std::memcmp(&a.day_time, &b.day_time, sizeof a.day_time) == 0 &&
           std::memcmp(&a.cash, &b.cash, sizeof a.cash) == 0 && a.guests == b.guests &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0;
}

// The document is read in 4 KiB blocks: a header that a block's end cuts
// anywhere (inside a key, a number, a string, between tokens) reads as the
// same header unpadded, and so does one longer than several blocks; a
// header the file itself cuts at a block's end, or broken after it, reads
// nothing.
TEST(SaveSlotSummaryTest, HeadersAcrossBlockEndsReadAsInOnePiece) {
    // Must equal the block size of the reader; with another value the cuts below would no longer
    // fall on a block's end.
    constexpr std::size_t kBlock = 4096;
    SaveSlotSummary plain;
    ASSERT_TRUE(Read(Document(kHeader), plain));
    const std::string head = R"({"format": "tdm.save", "version": 2, )";
    // The opening text is 36 bytes without its last space, and the padding fills up to 4096 - cut.
    // With cut 10 that is 4050 spaces, so the header starts at byte 4086 and 10 of its bytes lie
    // in the first block. The last two values put the boundary right behind the header and one
    // byte further on.
    for (std::size_t cut = 0; cut <= kHeader.size() + 1; ++cut) {
        // The block ends `cut` bytes into the header.
        const std::string padded =
            R"({"format": "tdm.save", "version": 2,)" + std::string(kBlock - head.size() - cut + 1, ' ') +
            kHeader + R"(, "world": {"x": [1, 2,, nonsense)";
        // Guards the padding arithmetic: if it slipped, the loop would still pass but would no
        // longer test the boundaries.
        ASSERT_EQ(padded.find(kHeader), kBlock - cut);
        SaveSlotSummary summary;
        ASSERT_TRUE(Read(padded, summary)) << "cut " << cut;
        EXPECT_TRUE(SameSummary(summary, plain)) << "cut " << cut;
    }
    // At 12288 characters the title alone covers several blocks. Only 63 are kept, but the rest
    // must still be skipped correctly for guests, which comes later, to be found.
    const std::string long_title = std::string(3 * kBlock, 'q');
    SaveSlotSummary across;
    ASSERT_TRUE(Read(Document(Replace(kHeader, R"("MAIN_S3_TITLE")", '"' + long_title + '"')), across));
    EXPECT_EQ(std::string(across.name), long_title.substr(0, 63));
    EXPECT_EQ(across.guests, 40);

    const std::string document = Document(kHeader);
    // In both texts the header starts at byte 4056, so its first 40 bytes end the first block. The
    // first text stops there; the second goes on and breaks at the guests number in the next
    // block.
    const std::string cases[] = {
        // The file ends exactly at a block's end inside the header.
        (head + std::string(kBlock - head.size() - 40, ' ') + kHeader).substr(0, kBlock),
        // Broken after the block's end, before the header ends.
        head + std::string(kBlock - head.size() - 40, ' ') + Replace(kHeader, R"("guests": 40)", R"("guests": 4x0)"),
    };
    for (const std::string& text : cases) {
        SaveSlotSummary summary;
        summary.saved_at = 77;
        EXPECT_FALSE(Read(text, summary));
        EXPECT_EQ(summary.saved_at, 77u);
    }
}

// Each fixture document against the summary python3 json gives of its header.
TEST(SaveSlotSummaryTest, FixtureDocumentsAgreeWithTheHeadersAsPythonReadsThem) {
    const nlohmann::json expected = test::ReadSaveSectionFile("summary_expected.json");
    // Without a lower bound, an empty or shortened fixture would let the loop pass with little or
    // nothing checked.
    ASSERT_GE(expected.size(), 20u);
    for (const auto& [name, fields] : expected.items()) {
        std::ifstream stream(test::SaveSectionFile("summary_" + name + ".tdm.save"), std::ios::binary);
        ASSERT_TRUE(stream) << name;
        SaveSlotSummary summary;
        summary.slot = 8;
        const bool read = ReadSaveSlotSummary(stream, summary);
        // A null entry marks a document that must be refused; the others carry the expected
        // fields.
        ASSERT_EQ(read, !fields.is_null()) << name;
        if (!read) {
            EXPECT_EQ(summary.saved_at, 0u) << name;
            continue;
        }
        // The fixture stores both floats as bit patterns, so they are compared exactly, with no
        // rounding through decimal text.
        std::uint32_t day_time = 0;
        std::uint32_t cash = 0;
        std::memcpy(&day_time, &summary.day_time, sizeof day_time);
        std::memcpy(&cash, &summary.cash, sizeof cash);
        EXPECT_EQ(summary.saved_at, fields["saved_at"].get<std::uint32_t>()) << name;
        EXPECT_EQ(summary.scenario, fields["scenario"].get<std::int32_t>()) << name;
        EXPECT_EQ(summary.day, fields["day"].get<std::int32_t>()) << name;
        EXPECT_EQ(summary.guests, fields["guests"].get<std::int32_t>()) << name;
        EXPECT_EQ(day_time, fields["day_time_bits"].get<std::uint32_t>()) << name;
        EXPECT_EQ(cash, fields["cash_bits"].get<std::uint32_t>()) << name;
        EXPECT_EQ(std::string(summary.name), fields["name"].get<std::string>()) << name;
        EXPECT_EQ(summary.slot, 8) << name;
    }
}

TEST(SaveSlotSummaryTest, SlotPathsAndExistence) {
    EXPECT_EQ(SaveSlotPath(0), "savegames\\save0.tdm.save");
    EXPECT_EQ(OldSaveSlotPath(3), "savegames\\save3.dat");
    SaveSlotSummary summary;
    summary.slot = 5;
    // The converted flag picks the format: a slot with 0 uses the old .dat path, one with 1 the
    // .tdm.save path.
    EXPECT_EQ(SaveSlotFilePath(summary), "savegames\\save5.dat");
    summary.converted = 1;
    EXPECT_EQ(SaveSlotFilePath(summary), "savegames\\save5.tdm.save");

    test::ScratchDirectory scratch("save-slots");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The slot paths are relative, so the lookup depends on the working directory. The names on
    // disk differ in case from the paths above, "SaveGames" against "savegames" and "SAVE6"
    // against "save6", so the lookup must ignore case. A file in either format makes a slot exist.
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directory("SaveGames");
    test::WriteFileBytes("SaveGames/save4.dat", "x");
    test::WriteFileBytes("SaveGames/SAVE6.tdm.save", "x");
    EXPECT_TRUE(SaveSlotExists(4));
    EXPECT_TRUE(SaveSlotExists(6));
    EXPECT_FALSE(SaveSlotExists(5));
    // The working directory belongs to the whole process, so later tests would run in the scratch
    // directory without this. The checks above are EXPECT, not ASSERT, so that a failed one still
    // gets here.
    std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace tdm::save
