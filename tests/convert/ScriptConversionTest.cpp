// The scripts step on installations held in memory: what it writes, every
// failure it words, and the vocabulary documents.
#include "convert/ScriptConversion.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/tuning/FeedbackVocabulary.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "convert/ScriptVocabularies.h"
#include "convert/executable/TestPeImage.h"
#include "foundation/JsonSchemaRegistry.h"
#include "foundation/SchemaSet.h"
#include "support/TestSupport.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

// Scripts are stored as the complement of their bytes, so 'A' (0x41) becomes 0xBE; the conversion
// has to undo this.
std::vector<std::uint8_t> Stored(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(~static_cast<std::uint8_t>(c)));
    }
    return bytes;
}

// Builds a program image with one table of states and one of messages, named by prefix and id,
// such as STATE_7. The tests use 135 states and the shorter form of 134.
std::vector<std::uint8_t> ExecutableWithTables(std::uint32_t states = 135) {
    test::TableImageBuilder builder;
    builder.Zeros(64);
    builder.Table("STATE_", states);
    builder.Table("MSG_", 108);
    return builder.Build();
}

// An installation with two object scripts, two scenarios and the executable.
std::vector<MemorySource::File> Installation() {
    // Four of these files are scripts to convert. The text file, the file below a folder called
    // x.lde, the .lde without a name and map.biz must be passed over. The mixed case of the
    // folders checks that they are found regardless of case. The executable stays first, because a
    // test replaces files[0].
    return {
        {"Lidoria.exe", ExecutableWithTables()},
        {"DATA/script/OBJECT/CleanerLogic.lde", Stored("; cleaner\r\nState STATE_IDLE\r\n")},
        {"DATA/script/OBJECT/Foo.LDE", Stored("x")},
        {"DATA/script/OBJECT/README.txt", "not a script"},
        {"DATA/script/OBJECT/x.lde/inner.lde", Stored("in a folder")},
        {"DATA/script/OBJECT/.lde", Stored("no name")},
        {"DATA/Scenario/SandScenario2/SandScenario2.LDE", Stored("sand\r\n")},
        {"DATA/Scenario/Scenario12/map.biz", "map"},
        {"DATA/Scenario/Scenario12/Scenario12.lde", Stored("; twelve\r\n\r\n")},
    };
}

TEST(ConvertScriptsTest, WritesScriptsWithTheirFirstLinesAndTheVocabularies) {
    const MemorySource source(Installation());
    MemorySink sink;
    std::int32_t count = -1;
    std::string error;
    ASSERT_TRUE(ConvertScripts(source, sink, count, error)) << error;
    // Counts the scripts and not the three vocabularies, although the sink ends up with seven
    // files.
    EXPECT_EQ(count, 4);
    std::vector<std::string> paths;
    // Lists the files by path. This is not the order of writing, in which the object scripts come
    // before the scenarios.
    for (const auto& [path, bytes] : sink.files) {
        paths.push_back(path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"scenarios/s12/world.wsc", "scenarios/sandbox2/world.wsc",
                                               "scripts/feedback_vocabulary.json", "scripts/object/cleanerlogic.obs",
                                               "scripts/object/foo.obs", "scripts/object_vocabulary.json",
                                               "scripts/world_vocabulary.json"}));
    // The added first line ends in a bare LF, while the script's own CRLF line ends stay as they
    // were.
    EXPECT_EQ(sink.files["scripts/object/cleanerlogic.obs"], "#tdm-script 1 object\n; cleaner\r\nState STATE_IDLE\r\n");
    EXPECT_EQ(sink.files["scenarios/s12/world.wsc"], "#tdm-script 1 world\n; twelve\r\n\r\n");

    // The ordered type keeps the members as written, which the comparison with world.dump(1) below
    // depends on.
    const auto object = nlohmann::ordered_json::parse(sink.files["scripts/object_vocabulary.json"]);
    const auto world = nlohmann::ordered_json::parse(sink.files["scripts/world_vocabulary.json"]);
    EXPECT_EQ(object["format"], "tdm.object_script_vocabulary");
    EXPECT_EQ(object["states"].size(), 135u);
    EXPECT_EQ(object["states"][7], (nlohmann::ordered_json{{"id", 7}, {"name", "STATE_7"}}));
    EXPECT_EQ(world["format"], "tdm.world_script_vocabulary");
    EXPECT_EQ(world["messages"], object["messages"]);
    EXPECT_EQ(world["messages"].size(), 108u);
    EXPECT_EQ(world["messages"][107], (nlohmann::ordered_json{{"id", 107}, {"name", "MSG_107"}}));
    // The game's schema of the document takes what the importer writes.
    const json_schema::Registry* registry = nullptr;
    ASSERT_TRUE(json_schema::EmbeddedSchemaRegistry(registry, error)) << error;
    // Validate returns the problems it found, so an empty result means the document fits the
    // schema.
    EXPECT_TRUE(registry->Validate("tdm.world_script_vocabulary",
                                   nlohmann::json::parse(sink.files["scripts/world_vocabulary.json"]))
                    .empty());
    // The text form: one space of indent per level and a final line feed.
    EXPECT_EQ(sink.files["scripts/world_vocabulary.json"], world.dump(1) + "\n");
    EXPECT_EQ(sink.files["scripts/world_vocabulary.json"].substr(0, 45),
              "{\n \"format\": \"tdm.world_script_vocabulary\",\n ");
}

TEST(ConvertScriptsTest, TheFeedbackVocabularyIsTheGoldenFileAndTheGameReadsIt) {
    const std::string text = BuildFeedbackVocabulary();
    // The golden file fixes the exact text; the checks after it fix what the game's reader makes
    // of that text.
    EXPECT_EQ(text, test::ReadFileBytes(std::string(TDM_GOLDEN_DIR) + "/feedback_vocabulary.json"));
    content::FeedbackVocabulary vocabulary;
    std::string error;
    ASSERT_TRUE(content::ReadFeedbackVocabulary(text, vocabulary, error)) << error;
    EXPECT_EQ(vocabulary.commodity_keys.size(), 26u);
    EXPECT_EQ(vocabulary.message_types.size(), 13u);
    EXPECT_TRUE(vocabulary.message_types[0].silences_world);
    // Type 13 sits at index 12, so an entry's position must not be taken for its type.
    EXPECT_EQ(vocabulary.message_types[12].type, 13);
    ASSERT_EQ(vocabulary.missing_staff.size(), 5u);
    EXPECT_EQ(vocabulary.missing_staff[0].staff_class, 11);  // Cleaner
    EXPECT_EQ(vocabulary.missing_staff[0].message_type, 12);
    ASSERT_EQ(vocabulary.professions.size(), 6u);
    EXPECT_EQ(vocabulary.professions[5].name, "SecurityGuard");
    EXPECT_EQ(vocabulary.professions[5].hire_type, 5);
}

TEST(ConvertScriptsTest, TheShortStateTableLeavesOutState64) {
    std::vector<MemorySource::File> files = Installation();
    files[0] = {"Lidoria.exe", ExecutableWithTables(134)};
    const MemorySource source(files);
    MemorySink sink;
    std::int32_t count = 0;
    std::string error;
    ASSERT_TRUE(ConvertScripts(source, sink, count, error)) << error;
    const auto states = nlohmann::json::parse(sink.files["scripts/object_vocabulary.json"])["states"];
    ASSERT_EQ(states.size(), 134u);
    // The ids follow the index up to 63. Then 64 is skipped and each id is one more than its
    // index, so index 133 holds id 134.
    EXPECT_EQ(states[63]["id"], 63);
    EXPECT_EQ(states[64]["id"], 65);
    EXPECT_EQ(states[133]["id"], 134);
}

// One change to the installation, the message it gives, the scripts written
// before it and whether the vocabularies were written.
struct FailureCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(MemorySource& source);
    std::string error;
    // The value ConvertScripts must leave in its count when it fails, which must also be the
    // number of files in the sink.
    std::int32_t count;
};

TEST(ConvertScriptsTest, WordsEveryFailure) {
    // The counts follow the order of work: CleanerLogic, Foo, then the folders SandScenario2,
    // Scenario, Scenario12, ScenarioA, then the executable. So a folder "Scenario" fails after 3
    // scripts and "ScenarioA" after 4. In the 0x7F case the bytes decode to 0x00, 0x01 and 0x80,
    // and byte 2, counted from 0, is the first above ASCII.
    const std::vector<FailureCase> cases = {
        {"no scenario folder",
         [](MemorySource& s) {
             // Erases the three files below DATA/Scenario, so the folder itself is gone. The
             // object folder is still there, which shows that one missing folder is enough to
             // refuse.
             for (const char* path : {"DATA/Scenario/SandScenario2/SandScenario2.LDE",
                                      "DATA/Scenario/Scenario12/map.biz", "DATA/Scenario/Scenario12/Scenario12.lde"}) {
                 s.Erase(path);
             }
         },
         "no Data/Script/Object or Data/Scenario in the installation", 0},
        {"no object scripts",
         [](MemorySource& s) {
             // The folder remains, because the files that do not count as scripts are still in it;
             // that leads to a different message from a missing folder.
             s.Erase("DATA/script/OBJECT/CleanerLogic.lde");
             s.Erase("DATA/script/OBJECT/Foo.LDE");
         },
         "no object scripts in mem:DATA/script/OBJECT", 0},
        {"stored 0x7F", [](MemorySource& s) { s.At("DATA/script/OBJECT/Foo.LDE") = {0xFF, 0xFE, 0x7F}; },
         "Foo.LDE: byte 2 is not ASCII", 1},
        {"empty script", [](MemorySource& s) { s.At("DATA/script/OBJECT/CleanerLogic.lde").clear(); },
         "CleanerLogic.lde: script is empty", 0},
        {"script over 4 MiB",
         [](MemorySource& s) { s.At("DATA/script/OBJECT/Foo.LDE").assign(4194305, 0xDF); },
         "mem:DATA/script/OBJECT/Foo.LDE: larger than 4194304 bytes", 1},
        {"folder ScenarioA", [](MemorySource& s) { s.Put("DATA/Scenario/ScenarioA/a.lde", Stored("a")); },
         "scenario folder ScenarioA has no id (expected Scenario<n> or SandScenario<n>)", 4},
        {"folder Scenario", [](MemorySource& s) { s.Put("DATA/Scenario/Scenario/a.lde", Stored("a")); },
         "scenario folder Scenario has no id (expected Scenario<n> or SandScenario<n>)", 3},
        {"two world scripts", [](MemorySource& s) { s.Put("DATA/Scenario/Scenario12/b.lde", Stored("b")); },
         "Scenario12: expected one .lde script, found 2", 3},
        {"no world script", [](MemorySource& s) { s.Erase("DATA/Scenario/Scenario12/Scenario12.lde"); },
         "Scenario12: expected one .lde script, found 0", 3},
        {"no executable", [](MemorySource& s) { s.Erase("Lidoria.exe"); }, "Lidoria.exe not found in mem:", 4},
        {"executable no image", [](MemorySource& s) { s.At("Lidoria.exe") = {'M', 'Z'}; }, "not an MZ executable",
         4},
        {"executable without tables",
         [](MemorySource& s) { s.At("Lidoria.exe") = test::TableImageBuilder().Build(); },
         "no state and message tables ({id, name} records, the messages numbered by index)", 4},
        {"object scripts of one converted name",
         [](MemorySource& s) { s.Put("DATA/script/OBJECT/foo.lde", Stored("second")); },
         "two scripts convert to scripts/object/foo.obs: mem:DATA/script/OBJECT/Foo.LDE and "
         "mem:DATA/script/OBJECT/foo.lde",
         2},
        {"scenario folders of one id",
         [](MemorySource& s) { s.Put("DATA/Scenario/scenario12/other.lde", Stored("second")); },
         "two scripts convert to scenarios/s12/world.wsc: mem:DATA/Scenario/Scenario12/Scenario12.lde and "
         "mem:DATA/Scenario/scenario12/other.lde",
         4},
    };
    for (const FailureCase& c : cases) {
        MemorySource source(Installation());
        c.change(source);
        MemorySink sink;
        std::int32_t count = -1;
        std::string error;
        EXPECT_FALSE(ConvertScripts(source, sink, count, error)) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(count, c.count) << c.what;
        // Holds even where four scripts were written and the executable then failed: the
        // vocabularies wait until its tables have been read.
        EXPECT_EQ(sink.files.size(), static_cast<std::size_t>(c.count)) << c.what << ": no vocabulary is written";
    }
}

TEST(ConvertScriptsTest, WithoutScenariosTheVocabulariesAreStillWritten) {
    // The readme is there to make Data/Scenario exist, since the step refuses an installation
    // without that folder. A folder without scenarios is accepted.
    MemorySource source({{"Lidoria.exe", ExecutableWithTables()},
                         {"Data/Script/Object/A.lde", Stored("a")},
                         {"Data/Scenario/readme.txt", "no folders here"}});
    MemorySink sink;
    std::int32_t count = 0;
    std::string error;
    ASSERT_TRUE(ConvertScripts(source, sink, count, error)) << error;
    EXPECT_EQ(count, 1);
    // One script and three vocabularies.
    EXPECT_EQ(sink.files.size(), 4u);

    // A failed vocabulary write ends the step with the sink's message.
    MemorySink failing;
    // The object vocabulary is written before the world vocabulary and the feedback vocabulary
    // after it, so a failure in the middle leaves the first and not the last.
    failing.failing_write = "scripts/world_vocabulary.json";
    EXPECT_FALSE(ConvertScripts(source, failing, count, error));
    EXPECT_EQ(error, "mem:scripts/world_vocabulary.json: cannot write");
    EXPECT_EQ(failing.files.count("scripts/object_vocabulary.json"), 1u);
    EXPECT_EQ(failing.files.count("scripts/feedback_vocabulary.json"), 0u);
}

// A source over another that fails to list one folder, fails reads of one
// file after giving its size, or throws from every listing.
class FailingSource final : public ByteSource {
public:
    // Keeps a reference, so the inner source must outlive this one.
    explicit FailingSource(const ByteSource& inner) : inner_(inner) {}
    std::optional<std::vector<Entry>> List(std::string_view path) const override {
        if (throws) {
            throw std::runtime_error("listing broke off");
        }
        // An empty setting means that no listing fails; without that check it would match a
        // listing of the root, whose path is empty.
        return !unlistable.empty() && path == unlistable ? std::nullopt : inner_.List(path);
    }
    std::optional<std::uint64_t> Stat(std::string_view path) const override { return inner_.Stat(path); }
    // Stat still answers for the unreadable file, so the failure shows up in the read itself and
    // not as a missing file.
    bool Read(std::string_view path, std::uint64_t offset, std::span<std::uint8_t> bytes) const override {
        return path != unreadable && inner_.Read(path, offset, bytes);
    }
    std::string NativePath(std::string_view path) const override { return inner_.NativePath(path); }

    // Compared exactly with the path asked for, so it needs the spelling stored in the
    // installation, such as DATA/script/OBJECT. The same goes for unreadable.
    std::string unlistable;
    std::string unreadable;
    bool throws = false;

private:
    const ByteSource& inner_;
};

TEST(ConvertScriptsTest, SourceFailuresAreWordedToo) {
    const MemorySource installation(Installation());
    struct Case {
        std::string unlistable;
        std::string unreadable;
        // Expects ConvertScripts to catch the exception and return its text as the error, so that
        // it does not reach the caller.
        bool throws;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"DATA/script/OBJECT", "", false, "cannot list mem:DATA/script/OBJECT"},
        {"DATA/Scenario", "", false, "cannot list mem:DATA/Scenario"},
        {"DATA/Scenario/Scenario12", "", false, "cannot list mem:DATA/Scenario/Scenario12"},
        {"", "Lidoria.exe", false, "cannot read mem:Lidoria.exe"},
        {"", "DATA/script/OBJECT/Foo.LDE", false, "cannot read mem:DATA/script/OBJECT/Foo.LDE"},
        {"", "", true, "listing broke off"},
    };
    for (const Case& c : cases) {
        FailingSource source(installation);
        source.unlistable = c.unlistable;
        source.unreadable = c.unreadable;
        source.throws = c.throws;
        MemorySink sink;
        std::int32_t count = 0;
        std::string error;
        EXPECT_FALSE(ConvertScripts(source, sink, count, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(DecodeScriptTest, ComplementsEveryByte) {
    std::string text;
    std::string error;
    // Complementing gives 0x00, 0x7F, 0x0A and 0x41. The first two are unusual in a text but still
    // ASCII, so they are accepted.
    const std::vector<std::uint8_t> stored = {0xFF, 0x80, 0xF5, 0xBE};  // NUL, 0x7F, LF, 'A'
    ASSERT_TRUE(DecodeScript(stored, text, error)) << error;
    // The length is given because the text begins with NUL; built from the literal alone, the
    // string would be empty.
    EXPECT_EQ(text, std::string("\0\x7F\nA", 4));
    EXPECT_FALSE(DecodeScript({}, text, error));
    EXPECT_EQ(error, "script is empty");
}

TEST(ReadOriginalScriptTest, ReadsAFileOfExactlyTheLimit) {
    // 0xBE decodes to 'A', so a wrong or lost byte anywhere would show up in the two checks on the
    // text. The limit itself is still allowed.
    const MemorySource source(
        std::vector<MemorySource::File>{{"big.lde", std::vector<std::uint8_t>(kOriginalScriptLimit, 0xBE)}});
    std::string text;
    std::string error;
    ASSERT_TRUE(ReadOriginalScript(source, "big.lde", text, error)) << error;
    EXPECT_EQ(text.size(), kOriginalScriptLimit);
    EXPECT_EQ(text.find_first_not_of('A'), std::string::npos);
}

}  // namespace
}  // namespace tdm::convert
