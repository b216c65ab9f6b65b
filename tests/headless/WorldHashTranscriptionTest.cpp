// The dump's records, normalisation, text, hashes, section texts and first
// differences against the Python transcription (tests/headless/world_hash.py)
// over the seeded record lists of tests/fixtures/dump_cases.py, and the
// section-hash parser over its table of texts.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "headless/dump/DumpDifference.h"
#include "headless/dump/WorldDump.h"
#include "headless/dump/WorldFieldCollector.h"
#include "headless/dump/WorldHash.h"
#include "support/TestScale.h"

namespace tdm::headless {
namespace {

// One collector call of a fixture: 'S' opens a section, 'R' records raw bytes of the given kind,
// 'N' records a name. An 'S' uses neither kind nor value.
struct Op {
    char what = 'S';
    std::string name;
    FieldKind kind = FieldKind::kClass;
    std::vector<std::uint8_t> value;
};

// Keeps empty columns, so the indexes stay fixed: "R", a name, a kind and an empty value still
// give four parts. The result has at least one part, even for an empty line, which lets the reader
// below look at f[0] unchecked.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // For the last part tab is npos, and the huge length simply means the rest of the line.
        parts.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) {
            return parts;
        }
        start = tab + 1;
    }
}

// Two digits make a byte: "0aff" gives 10 and 255. An empty text gives no bytes, and a single
// digit left at the end is ignored.
std::vector<std::uint8_t> Hex(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The ops as collector calls; the names live in `ops` for the collector's life.
// With `hashes` given, the text is written with its hashes taken as it goes.
std::string Collect(const std::deque<Op>& ops, std::uint64_t draws, std::size_t& records,
                    DumpHashes* hashes = nullptr) {
    WorldFieldCollector collector;
    for (const Op& op : ops) {
        if (op.what == 'S') {
            collector.BeginSection(op.name.c_str());
        } else if (op.what == 'R') {
            collector.Record(op.name.c_str(), op.kind, op.value.data(), op.value.size());
        } else {
            // The length is passed along, so a zero byte inside a name does not end it.
            collector.RecordName(
                op.name.c_str(),
                std::string_view(reinterpret_cast<const char*>(op.value.data()), op.value.size()));
        }
    }
    // The draws reach the collector here, so the records are counted and the text is written only
    // afterwards.
    FinishWorldDump(collector, draws);
    records = collector.records().size();
    std::string text;
    collector.WriteText(text, hashes);
    return text;
}

// The two lists share one draw count. The expected text and hash belong to list a; list b is
// checked through its section hashes and its differences from a.
struct Case {
    std::uint64_t draws = 0;
    std::deque<Op> a;
    std::deque<Op> b;
    std::string text;
    std::string hash, sections_a, sections_b, diff, first;
};

// Reads the fixture once from front to back: first the cases, then the parse table. ParseTable may
// be called only after Next has returned false, because Next is what finds the table's first line.
class Cases {
public:
    Cases() : in_(TDM_DUMP_CASES) {}
    bool ok() const { return static_cast<bool>(in_); }

    // The next case; false at the parse table.
    bool Next(Case& c) {
        // The caller reuses one Case, so the previous case's ops and text have to go before new
        // ones are appended.
        c = Case{};
        std::string line;
        std::deque<Op>* target = nullptr;
        while (std::getline(in_, line)) {
            if (line.starts_with("Q\t")) {
                // This line is already taken from the stream and belongs to the parse table, so
                // its text is kept for ParseTable; otherwise the table's first query would be
                // lost.
                pending_query_ = line.substr(2);
                return false;
            }
            if (line.starts_with("case ")) {
                // The draw count is whatever follows the last space of the line.
                c.draws = std::stoull(line.substr(line.rfind(' ') + 1));
            } else if (line == "A") {
                target = &c.a;
            } else if (line == "B") {
                target = &c.b;
            } else if (line == "expect") {
                // From here on lines are expectations; with no target, the op tags S, R and N are
                // no longer taken as ops.
                target = nullptr;
            } else if (line == "end") {
                return true;
            } else {
                const std::vector<std::string> f = Split(line);
                const std::string& tag = f[0];
                if (target != nullptr && tag == "S") {
                    target->push_back({'S', f[1], FieldKind::kClass, {}});
                } else if (target != nullptr && tag == "R") {
                    target->push_back({'R', f[1], static_cast<FieldKind>(std::stoi(f[2])), Hex(f[3])});
                } else if (target != nullptr && tag == "N") {
                    target->push_back({'N', f[1], FieldKind::kText, Hex(f[2])});
                } else if (tag == "T") {
                    // Dump lines contain tabs themselves, so the rest of the line is taken whole
                    // instead of f[1], and the line feed that getline removed is put back.
                    c.text += line.substr(2) + "\n";
                } else if (tag == "H") {
                    c.hash = f[1];
                } else if (tag == "X") {
                    c.sections_a = line.substr(2);
                } else if (tag == "Y") {
                    c.sections_b = line.substr(2);
                } else if (tag == "D") {
                    c.diff = f[1];
                } else if (tag == "F") {
                    c.first = line.substr(2);
                }
            }
        }
        // A file that ends without a parse table, or within a case, also stops the loop.
        return false;
    }

    // The parse table: (text, expected line).
    std::vector<std::pair<std::string, std::string>> ParseTable() {
        std::vector<std::pair<std::string, std::string>> table;
        std::string line;
        std::string query = pending_query_;
        while (std::getline(in_, line)) {
            if (line.starts_with("Q\t")) {
                // A query holds until the next one, so a "P" line is paired with the last "Q" line
                // before it.
                query = line.substr(2);
            } else if (line.starts_with("P\t")) {
                table.emplace_back(query, line.substr(2));
            }
        }
        return table;
    }

private:
    std::ifstream in_;
    std::string pending_query_;
};

TEST(WorldHashTranscription, DumpsHashesAndDifferencesAgreeOnGeneratedLists) {
    Cases cases;
    ASSERT_TRUE(cases.ok()) << TDM_DUMP_CASES;
    // A scaled-down run takes fewer cases from the front of the same file.
    const std::size_t wanted = test::ScaledCount(300, 30);
    std::size_t checked = 0;
    std::size_t differing = 0;
    Case c;
    // The count is tested first, so no further case is read once enough are checked.
    while (checked < wanted && cases.Next(c)) {
        SCOPED_TRACE("case " + std::to_string(checked));
        std::size_t records_a = 0;
        std::size_t records_b = 0;
        DumpHashes written;
        // Only list a takes its hashes while writing; list b goes through the plain path without
        // them.
        const std::string text_a = Collect(c.a, c.draws, records_a, &written);
        const std::string text_b = Collect(c.b, c.draws, records_b);
        ASSERT_EQ(text_a, c.text) << DescribeFirstDifference(text_a, c.text, "c++", "python").value_or("");
        // The header line is no record, hence the + 1.
        EXPECT_EQ(records_a + 1, static_cast<std::size_t>(std::count(text_a.begin(), text_a.end(), '\n')));
        EXPECT_EQ(HashDumpText(text_a), c.hash);
        const SectionHashes a = HashDumpBySection(text_a);
        const SectionHashes b = HashDumpBySection(text_b);
        EXPECT_EQ(FormatSectionHashes(a), c.sections_a);
        EXPECT_EQ(FormatSectionHashes(b), c.sections_b);
        const DumpHashes both = HashDump(text_a);
        EXPECT_EQ(both.hash, c.hash);
        EXPECT_EQ(both.sections, a);
        // Taken while writing: the same values as from the finished text.
        EXPECT_EQ(written.hash, c.hash);
        EXPECT_EQ(written.sections, a);
        const std::vector<SectionDiff> diffs = DiffSectionHashes(a, b);
        EXPECT_EQ(ListSectionNames(diffs), c.diff);
        // "<same>" stands for two equal texts, where there is no first difference to describe.
        EXPECT_EQ(DescribeFirstDifference(text_a, text_b, "a", "b").value_or("<same>"), c.first);
        // The text form parses back to the same sections.
        std::string error;
        const std::optional<SectionHashes> parsed = ParseSectionHashes(c.sections_a, &error);
        ASSERT_TRUE(parsed.has_value()) << error;
        EXPECT_EQ(*parsed, a);
        differing += diffs.empty() ? 0 : 1;
        ++checked;
    }
    // A fixture with too few cases fails here instead of passing with less checked.
    EXPECT_EQ(checked, wanted);
    // Without a differing pair the difference checks above would only have seen equal texts.
    EXPECT_GT(differing, 0u);
}

TEST(WorldHashTranscription, SectionHashTextsParseAlike) {
    Cases cases;
    ASSERT_TRUE(cases.ok());
    Case c;
    // Skips the cases; the call that returns false leaves the table's first query ready.
    while (cases.Next(c)) {
    }
    const auto table = cases.ParseTable();
    // An empty or cut table would make the loop below pass without checking anything.
    ASSERT_GE(table.size(), 20u);
    for (const auto& [text, expected] : table) {
        SCOPED_TRACE(text);
        // A marker: a parse that succeeds must leave the error text as it was.
        std::string error = "untouched";
        const std::optional<SectionHashes> parsed = ParseSectionHashes(text, &error);
        if (expected.starts_with("ok ")) {
            ASSERT_TRUE(parsed.has_value()) << error;
            EXPECT_EQ(error, "untouched");
            EXPECT_EQ(FormatSectionHashes(*parsed), expected.substr(3));
        } else {
            EXPECT_FALSE(parsed.has_value());
            EXPECT_EQ("error " + error, expected);
            // The error pointer is optional, so a failing parse has to cope with null.
            EXPECT_FALSE(ParseSectionHashes(text, nullptr).has_value());
        }
    }
}

}  // namespace
}  // namespace tdm::headless
