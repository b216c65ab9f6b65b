// The full import: the language it settles on, the stages it announces and
// where it stops, what a failure leaves, the CD view, sharded and spool-only
// imports, and the progress lines of the import command.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "convert/ImportPipeline.h"
#include "convert/MemorySink.h"
#include "convert/MemorySource.h"
#include "convert/cabinet/Spool.h"
#include "convert/fakes/InProcessExchange.h"
#include "convert/source/DirectorySource.h"
#include "foundation/Sha256.h"

namespace tdm::convert {
namespace {

using test::MemorySink;
using test::MemorySource;

const std::string kCdRoot = std::string(TDM_CDROOT_FIXTURE) + "/cd";

// EXPECT is used because ASSERT_TRUE returns without a value, which a function returning a
// registry cannot do. A schema that fails to load marks the test failed, prints the error and
// still hands back the registry.
json_schema::Registry EmbeddedRegistry() {
    json_schema::Registry registry;
    std::string error;
    EXPECT_TRUE(registry.AddEmbeddedSchemas(error)) << error;
    return registry;
}

void PutFixtureInstallation(MemorySource& source) {
    test::PutDirectory(TDM_IMAGES_INSTALLATION, source);
}

// Copies the characters only, with no terminating zero, so the file is exactly as long as the
// text.
MemorySource::Bytes Text(std::string_view text) {
    return MemorySource::Bytes(text.begin(), text.end());
}

// A sink over a MemorySink that can refuse to remove files, or throw when one
// path is written.
class FaultySink final : public PackSink {
public:
    // The throw comes before the inner sink is asked, so the throwing path leaves neither a file
    // nor an entry in the recorded order. Left empty, throwing_write matches no real path and each
    // write goes through.
    bool WriteFile(std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) override {
        if (path == throwing_write) {
            throw std::runtime_error("the disk caught fire");
        }
        return files.WriteFile(path, bytes, error);
    }
    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) override { return files.ReadFile(path); }
    // With removal_fails set the inner sink is not asked at all, so the file that could not be
    // removed is still there for the test to see.
    bool RemoveFile(std::string_view path) override { return !removal_fails && files.RemoveFile(path); }
    bool ListFiles(std::vector<std::string>& paths, std::string& error) override {
        return files.ListFiles(paths, error);
    }

    // The inner sink keeps its own failing_write, so a test can have a write refused with an
    // error, or have one throw, through the same FaultySink.
    MemorySink files;
    std::string throwing_write;
    bool removal_fails = false;
};

class ImportPipelineTest : public ::testing::Test {
protected:
    // Prepares one set of options for each test. The hash is taken from the fixture's own
    // executable, so the import recognises it without a digest written into the test. The list is
    // filled before options_ takes it, since an assignment made earlier would miss the entry.
    void SetUp() override {
        PutFixtureInstallation(source_);
        const MemorySource::Bytes& exe = source_.At("Lidoria.exe");
        executables_.push_back({foundation::Sha256Hex(std::span<const std::uint8_t>(exe)), 1});
        options_.known_executables = executables_;
        options_.chosen_language = &chosen_;
        // The callback appends to the member that Import clears, so after a run stages_ holds the
        // announcements of that run alone. Each name is copied into a string and does not depend
        // on the view staying valid.
        options_.on_stage = [this](std::string_view stage) { stages_.emplace_back(stage); };
    }

    // The stage names from the first up to `count`.
    static std::vector<std::string> FirstStages(std::size_t count) {
        // A count of 0 gives an empty list, which stands for an import refused before any stage.
        // The count must not exceed the number of stages, as nothing here checks it.
        return {kImportStages.begin(), kImportStages.begin() + static_cast<std::ptrdiff_t>(count)};
    }

    // Clears the stages and the error of the run before, but neither chosen_ nor options_. A test
    // that imports several times must reset chosen_ itself, and a job count, spool or exchange it
    // has set stays in force until it is changed.
    bool Import(const ByteSource& source, PackSink& sink) {
        stages_.clear();
        error_.clear();
        return ImportPack(source, sink, registry_, options_, error_);
    }

    json_schema::Registry registry_ = EmbeddedRegistry();
    MemorySource source_;
    std::vector<KnownExecutable> executables_;
    ImportOptions options_;
    // A marker no import would settle on. It tells "no language was written" apart from the empty
    // string, which is what preference mode yields when it goes on without the executable and
    // without tables.
    std::string chosen_ = "(unset)";
    std::vector<std::string> stages_;
    std::string error_;
};

// Each case settles, or fails to settle, one language. Those that settle are stopped at the first
// stage by a refused write or a missing executable, so no case pays for a full import. Those that
// cannot settle must fail with no stage announced.
TEST_F(ImportPipelineTest, SettlesTheLanguageOrRefusesBeforeAnyStage) {
    // A real text table, copied under other languages' file names. The test looks only at which
    // code is chosen, so it does not matter that the texts inside are the same.
    const MemorySource::Bytes table = source_.At("Data/text_uk.lde");
    struct Case {
        std::string name;
        // When set, the import reads the CD directory, and `put` and `erase` have no effect on it
        // because they change the in-memory installation only.
        bool cd = false;
        std::vector<std::pair<std::string, std::string>> put;  // installation files replaced or added
        std::vector<std::string> erase;
        std::optional<std::string> language;
        std::optional<std::string> prefer;
        std::string chosen;  // "(unset)" when no language was settled
        std::string error;
        // 0 means refused before the first stage; 1 means the language question was passed and the
        // first stage was announced before it failed.
        std::size_t stages = 0;
    };
    // The error of a run that settled its language: the sink refuses the first file of the first
    // stage. Seeing this text proves that the import got past the language.
    const std::string stopped = "gui-tables: mem:gui/object_browser.json: cannot write";
    // A marker for `put`: a path paired with it receives the bytes of `table`, while other texts
    // are written as they stand.
    const std::string no_table = "(table)";
    // The first two cases show the order of choice. Language=2 is Italian: with an Italian table
    // installed it beats the preferred "de", and without one "de" is taken. If the preferred table
    // is missing too, the first installed one serves. A language given outright has no such
    // fallback: "nl" is refused even with "fr" preferred, except without the executable, where it
    // is not checked.
    const std::vector<Case> cases = {
        {"Lidoria.ini's Italian wins over the preferred German",
         false, {{"Lidoria.ini", "[Language]\r\nLanguage=2\r\n"}, {"Data/text_italian.lde", no_table},
                 {"Data/text_german.lde", no_table}}, {}, std::nullopt, "de", "it", stopped, 1},
        {"the preferred German when Lidoria.ini's Italian has no table",
         false, {{"Lidoria.ini", "[Language]\r\nLanguage=2\r\n"}, {"Data/text_german.lde", no_table}}, {},
         std::nullopt, "de", "de", stopped, 1},
        {"a CD root imports the preferred French", true, {}, {}, std::nullopt, "fr", "fr", stopped, 1},
        {"a CD root without German takes the first installed table", true, {}, {}, std::nullopt, "de", "en",
         stopped, 1},
        {"a CD root names no language", true, {}, {}, std::nullopt, std::nullopt, "(unset)",
         "Lidoria.ini has no valid Language.Language; choose the language"},
        {"Polish given without its table", false, {}, {"Data/text_polish.lde"}, "pl", std::nullopt, "(unset)",
         "your copy of the game has no texts in the language \"pl\"; choose another language"},
        {"a code outside the six", false, {}, {}, "nl", "fr", "(unset)",
         "your copy of the game has no texts in the language \"nl\"; choose another language"},
        {"preference mode on a copy without text tables", false, {},
         {"Data/text_uk.lde", "Data/text_french.lde", "Data/text_polish.lde"}, std::nullopt, "en", "(unset)",
         "your copy of the game has no text tables"},
        {"without the executable a given language is not checked", false, {}, {"Lidoria.exe"}, "nl", std::nullopt,
         "nl", "gui-tables: Lidoria.exe not found", 1},
        {"without the executable preference mode goes on with no language", false, {},
         {"Lidoria.exe", "Data/text_uk.lde", "Data/text_french.lde", "Data/text_polish.lde"}, std::nullopt, "en",
         "", "gui-tables: Lidoria.exe not found", 1},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so that files put or erased by one case cannot change the
        // result of the next.
        MemorySource installed;
        PutFixtureInstallation(installed);
        for (const auto& [path, text] : c.put) {
            installed.Put(path, text == no_table ? table : Text(text));
        }
        for (const std::string& path : c.erase) {
            installed.Erase(path);
        }
        const std::unique_ptr<ByteSource> cd = OpenDirectorySource(std::filesystem::path(kCdRoot));
        const std::unique_ptr<Spool> spool = OpenMemorySpool();
        // options_ holds a plain pointer, so the spool must outlive the Import call below. Each
        // round lends its own spool before importing, which also keeps one case's extracted files
        // out of the next.
        options_.spool = spool.get();
        options_.language = c.language;
        options_.prefer_language = c.prefer;
        // Import leaves chosen_ alone, so without this a refused case would show the language of
        // the case before.
        chosen_ = "(unset)";
        MemorySink sink;
        sink.failing_write = "gui/object_browser.json";
        EXPECT_FALSE(Import(c.cd ? *cd : installed, sink)) << c.name;
        EXPECT_EQ(error_, c.error) << c.name;
        EXPECT_EQ(chosen_, c.chosen) << c.name;
        EXPECT_EQ(stages_, FirstStages(c.stages)) << c.name;
        EXPECT_TRUE(sink.files.empty()) << c.name;
    }
}

// Covers what a broken import leaves behind: the files of the finished stages stay, the old
// manifest goes, and work done ahead of its turn stays out of the pack.
TEST_F(ImportPipelineTest, AFailingStageStopsTheImportAndKeepsWhatWasWritten) {
    // Two object scripts that would convert to one file fail the third stage;
    // with several jobs the later stages already run, but none of their files
    // may reach the pack.
    source_.Put("Data/Script/Object/foo.lde", source_.At("Data/Script/Object/Foo.LDE"));
    options_.language = "en";
    for (const int jobs : {1, 8}) {
        options_.jobs = jobs;
        MemorySink sink;
        sink.files["pack.json"] = "{\"files\": {}}\n";  // an earlier import's
        EXPECT_FALSE(Import(source_, sink));
        // rfind with position 0 matches at the start only, so this checks a prefix and leaves open
        // how the message goes on to describe the two scripts.
        EXPECT_EQ(error_.rfind("scripts: two scripts convert to scripts/object/foo.obs: ", 0), 0u) << error_;
        EXPECT_EQ(stages_, FirstStages(3));
        // The earlier manifest must be gone although the import failed; otherwise it would
        // describe a pack whose files have partly been replaced.
        EXPECT_EQ(sink.files.count("pack.json"), 0u);
        for (const char* kept : {"gui/object_browser.json", "gui/credits.json", "rules/game_parameters.json",
                                 "rules/weather_parameters.json"}) {
            EXPECT_EQ(sink.files.count(kept), 1u) << kept;
        }
        // The allowed prefixes leave out maps/ and sprites/, among others, so a file converted
        // ahead by the eight-job run and stored too early is caught here.
        for (const auto& [path, bytes] : sink.files) {
            EXPECT_TRUE(path.starts_with("gui/") || path.starts_with("rules/") || path.starts_with("scripts/") ||
                        path.starts_with("scenarios/"))
                << path << " written by a stage that never ran (jobs " << jobs << ")";
        }
    }
}

TEST_F(ImportPipelineTest, AStageAfterTheMapsFailsAlikeForEveryJobCount) {
    // With several jobs these stages run beside the maps stage and the pack
    // receives their work later: a refused write, a throwing write and a
    // damaged input must still end the import at the same stage with the
    // same message and the same files. A stage whose work the pack refuses
    // runs again directly (its earlier files are written twice, alike), so
    // only the damaged input keeps the order of writes too.
    struct Case {
        std::string name;
        std::string refused;   // a write the sink refuses
        std::string throwing;  // a write the sink throws on
        std::string damaged;   // an installation file cut short
        std::string stage;
        bool same_order = false;
    };
    const std::vector<Case> cases = {
        {"a refused sprite stamp", "sprites/conversion.stamp", "", "", "sprites"},
        {"a throwing campaign write", "", "scenarios/campaign.json", "", "scenarios"},
        {"a damaged font", "", "", "Data/Fonts/Arial.DAT", "fonts", true},
    };
    options_.language = "en";
    for (const Case& c : cases) {
        MemorySource installed;
        PutFixtureInstallation(installed);
        if (!c.damaged.empty()) {
            MemorySource::Bytes cut = installed.At(c.damaged);
            // Half the file keeps a plausible beginning, so the font is found and opened but ends
            // too soon.
            cut.resize(cut.size() / 2);
            installed.Put(c.damaged, cut);
        }
        // The position in kImportStages gives the number of announced stages to expect. The ASSERT
        // stops a misspelt stage name from turning into a wrong count.
        const auto stage = std::find(kImportStages.begin(), kImportStages.end(), c.stage);
        ASSERT_NE(stage, kImportStages.end()) << c.name;
        std::string serial_error;
        MemorySink serial;
        // One job has to come first: it fills serial_error and serial, against which the eight-job
        // run is compared.
        for (const int jobs : {1, 8}) {
            options_.jobs = jobs;
            FaultySink sink;
            sink.files.failing_write = c.refused;
            sink.throwing_write = c.throwing;
            EXPECT_FALSE(Import(installed, sink)) << c.name;
            EXPECT_EQ(error_.rfind(c.stage + ": ", 0), 0u) << c.name << " (jobs " << jobs << "): " << error_;
            // The failing stage is itself announced, hence the + 1: a stage at index 2 gives three
            // names.
            EXPECT_EQ(stages_, FirstStages(static_cast<std::size_t>(stage - kImportStages.begin()) + 1)) << c.name;
            EXPECT_EQ(sink.files.files.count("pack.json"), 0u) << c.name;
            if (jobs == 1) {
                serial_error = error_;
                serial = sink.files;
                // Without this, two runs that wrote nothing at all would compare equal below and
                // pass.
                EXPECT_FALSE(serial.files.empty()) << c.name;
            } else {
                EXPECT_EQ(error_, serial_error) << c.name;
                EXPECT_EQ(sink.files.files, serial.files) << c.name;
                if (c.same_order) {
                    EXPECT_EQ(sink.files.order, serial.order) << c.name;
                }
            }
        }
    }
}

TEST_F(ImportPipelineTest, AnExceptionOrAManifestThatCannotGoEndsTheImportWithOneLine) {
    options_.language = "en";
    // With several jobs the maps stage is already converting: none of its
    // files may reach the pack.
    for (const int jobs : {1, 8}) {
        options_.jobs = jobs;
        FaultySink throwing;
        // This file belongs to the second stage, so the first stage's two files are already stored
        // when the exception comes.
        throwing.throwing_write = "rules/game_parameters.json";
        EXPECT_FALSE(Import(source_, throwing));
        EXPECT_EQ(error_, "game-parameters: the disk caught fire");
        EXPECT_EQ(stages_, FirstStages(2));
        // Comparing the whole order, not just looking for some files, also rules out any map file
        // written ahead by the eight-job run.
        EXPECT_EQ(throwing.files.order, (std::vector<std::string>{"gui/object_browser.json", "gui/credits.json"}))
            << "jobs " << jobs;
    }
    // options_ outlives the loop, so the job count is put back before the second half.
    options_.jobs = 1;

    FaultySink stuck;
    stuck.files.files["pack.json"] = "{}\n";
    stuck.removal_fails = true;
    EXPECT_FALSE(Import(source_, stuck));
    // The message has no stage name in front, because the old manifest is dealt with before the
    // first stage. The import gives up there rather than write files beside a manifest that no
    // longer fits them.
    EXPECT_EQ(error_, "cannot remove the pack.json of an earlier import");
    EXPECT_TRUE(stages_.empty());
    EXPECT_EQ(stuck.files.writes, 0);
}

TEST_F(ImportPipelineTest, ACdRootNeedsASpoolAndAReadableCabinet) {
    const std::unique_ptr<ByteSource> cd = OpenDirectorySource(std::filesystem::path(kCdRoot));
    options_.language = "en";
    MemorySink sink;
    // No spool has been put into options_ yet, so the CD import is refused although the language
    // is given.
    EXPECT_FALSE(Import(*cd, sink));
    EXPECT_EQ(error_, "a CD import needs a spool");

    MemorySource damaged;
    // The cabinet header is what gets this source handled as a CD. The executable is supplied so
    // that the unreadable header is the thing that fails.
    damaged.Put("data1.hdr", Text("not a cabinet header"));
    damaged.Put("Lidoria.exe", source_.At("Lidoria.exe"));
    const std::unique_ptr<Spool> spool = OpenMemorySpool();
    options_.spool = spool.get();
    EXPECT_FALSE(Import(damaged, sink));
    // Only the file's name is looked for, so the cabinet reader's wording may change without
    // breaking the test.
    EXPECT_NE(error_.find("data1.hdr"), std::string::npos) << error_;
    EXPECT_TRUE(stages_.empty());
    EXPECT_TRUE(sink.files.empty());
    EXPECT_EQ(chosen_, "(unset)");
}

TEST_F(ImportPipelineTest, SpoolOnlyReadsOneByteOfTheSpriteDataAndNothingElse) {
    options_.spool_only = true;
    options_.language = "nl";  // never settled, so never refused
    MemorySink sink;
    EXPECT_TRUE(Import(source_, sink)) << error_;
    EXPECT_EQ(source_.Reads("Data/Sprites/LDSprite.dat"), 1);
    // The executable is not read, so this mode neither identifies the copy nor looks for its
    // languages. That is why the unknown "nl" above does no harm.
    EXPECT_EQ(source_.Reads("Lidoria.exe"), 0);
    EXPECT_TRUE(stages_.empty());
    EXPECT_TRUE(sink.files.empty());
    EXPECT_EQ(chosen_, "(unset)");

    // The sprite data is the one file this mode asks for, so removing it is enough to make the
    // same import fail.
    source_.Erase("Data/Sprites/LDSprite.dat");
    EXPECT_FALSE(Import(source_, sink));
    EXPECT_EQ(error_, "no readable Data/Sprites/LDSprite.dat under mem:");
}

// The fixture's two true-colour screens are reported inside the images stage,
// the same whether the stage runs in its turn or ahead of it.
TEST_F(ImportPipelineTest, TheImagesStageReportsTheScreensTheGameDoesNotDraw) {
    std::vector<std::string> reported;
    options_.on_report = [this, &reported](std::string_view line) {
        // The last announced stage is put in front of each line to show when the report came. It
        // relies on reports arriving only after a stage was announced, since back() needs a
        // non-empty list.
        reported.push_back(stages_.back() + " | " + std::string(line));
    };
    const std::string tail = "-bit screen, which the game does not draw (it draws 8-bit screens only)";
    for (const int jobs : {1, 8}) {
        SCOPED_TRACE(jobs);
        options_.jobs = jobs;
        reported.clear();
        MemorySink sink;
        ASSERT_TRUE(Import(source_, sink)) << error_;
        // Equality of the whole list fixes the order of the two warnings and allows no others and
        // no repeats, which would appear if work done ahead were reported twice.
        EXPECT_EQ(reported, (std::vector<std::string>{
                                "images | warning: " + source_.NativePath("Data/Screens/a1.tga") + ": a 32" + tail,
                                "images | warning: " + source_.NativePath("Data/Screens/Backdrop.TGA") + ": a 24" + tail,
                            }));
    }
}

TEST_F(ImportPipelineTest, AWholeImportIsTheSameForEveryJobCount) {
    using Call = std::tuple<std::string, std::int32_t, std::int32_t>;
    std::vector<Call> calls;
    // Each progress call is kept in full, so the two job counts can be compared on the sequence of
    // calls and not only on the final state.
    options_.on_progress = [&calls](std::string_view stage, std::int32_t done, std::int32_t total) {
        calls.emplace_back(std::string(stage), done, total);
    };
    std::map<std::string, std::string> serial;
    std::vector<std::string> serial_order;
    std::vector<Call> serial_calls;
    for (const int jobs : {1, 8}) {
        options_.jobs = jobs;
        calls.clear();
        MemorySink sink;
        ASSERT_TRUE(Import(source_, sink)) << error_;
        EXPECT_EQ(stages_, FirstStages(kImportStages.size()));
        EXPECT_EQ(chosen_, "en");
        // The manifest is written last, so a pack that has one has received its other files.
        EXPECT_EQ(sink.order.back(), "pack.json");
        const nlohmann::json manifest = nlohmann::json::parse(sink.files.at("pack.json"));
        // The manifest does not list itself: a sink of ten files has nine entries.
        EXPECT_EQ(manifest["files"].size() + 1, sink.files.size());
        EXPECT_EQ(manifest["language"], "en");
        for (const std::string_view stage : {"maps", "sprites", "pack"}) {
            // Searching from the back finds the stage's last call, whose done must equal its
            // total. The ASSERT below comes before the iterator is used, as a stage without calls
            // would leave it at the end.
            const auto last = std::find_if(calls.rbegin(), calls.rend(),
                                           [stage](const Call& call) { return std::get<0>(call) == stage; });
            ASSERT_NE(last, calls.rend()) << stage;
            EXPECT_EQ(std::get<1>(*last), std::get<2>(*last)) << stage << " ends with everything done";
        }
        if (jobs == 1) {
            serial = sink.files;
            serial_order = sink.order;
            serial_calls = calls;
        } else {
            EXPECT_EQ(sink.files, serial);
            EXPECT_EQ(sink.order, serial_order) << "the files reach the pack in the same order";
            EXPECT_EQ(calls, serial_calls);
        }
    }

    // From the CD root made of the same installation, which names no
    // language: the same pack.
    options_.language = "en";
    const std::unique_ptr<ByteSource> cd = OpenDirectorySource(std::filesystem::path(kCdRoot));
    const std::unique_ptr<Spool> spool = OpenMemorySpool();
    options_.spool = spool.get();
    MemorySink from_cd;
    ASSERT_TRUE(Import(*cd, from_cd)) << error_;
    // The manifest is compared as well, so nothing in the pack may depend on whether it came from
    // an installation or a CD.
    EXPECT_EQ(from_cd.files, serial);
}

// Two shards convert their shares and hand them over through the exchange; a gatherer then runs
// all stages with those results. Its pack must equal the one made by a plain import.
TEST_F(ImportPipelineTest, ShardsConvertOnlyMapsAndSpritesAndTheGathererStoresTheSamePack) {
    options_.language = "en";
    MemorySink whole;
    ASSERT_TRUE(Import(source_, whole)) << error_;

    testing::InProcessExchange exchange;
    std::set<std::string> kinds;
    for (std::int32_t index = 0; index < 2; ++index) {
        options_.exchange = exchange.Shard(index, 2);
        // The original callback is copied before it is replaced. The wrapper calls this copy;
        // calling options_.exchange.emit from inside would call the wrapper itself without end.
        const auto emit = options_.exchange.emit;
        options_.exchange.emit = [&kinds, emit](std::string_view kind, std::uint64_t unit,
                                                const ConversionUnitResult& result) {
            kinds.emplace(kind);
            emit(kind, unit, result);
        };
        MemorySink shard;
        shard.files["pack.json"] = "{}\n";  // a shard leaves the manifest alone
        ASSERT_TRUE(Import(source_, shard)) << error_;
        // A shard announces no stage, and besides its deliveries through the exchange it may store
        // map and sprite files only.
        EXPECT_TRUE(stages_.empty());
        for (const auto& [path, bytes] : shard.files) {
            EXPECT_TRUE(path == "pack.json" || path.starts_with("maps/") || path.starts_with("sprites/")) << path;
        }
        EXPECT_EQ(shard.files.at("pack.json"), "{}\n");
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"maps", "sprites"}));

    // Replaces the whole exchange, including the wrapped emit of the last shard.
    options_.exchange = exchange.Gatherer();
    MemorySink gathered;
    ASSERT_TRUE(Import(source_, gathered)) << error_;
    EXPECT_EQ(stages_, FirstStages(kImportStages.size()));
    // Shows that the gatherer did take results from the shards; equal files alone could also come
    // from converting everything again.
    EXPECT_FALSE(exchange.fetched.empty());
    EXPECT_EQ(gathered.files, whole.files);
}

TEST(ImportProgressPrinterTest, PrintsALineEachTimeANewTenthIsReached) {
    struct Case {
        std::vector<std::pair<int, int>> calls;
        std::string lines;
    };
    // The expected lines follow done * 10 / total, rounded down. With 25 in all, 1 and 2 give 0
    // and print nothing, 3 gives 1 and prints, 5 gives 2 and prints, 6 still gives 2 and is
    // silent, and 25 gives 10.
    const std::vector<Case> cases = {
        {{{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}, "s: 1/4\ns: 2/4\ns: 3/4\ns: 4/4\n"},
        {{{0, 25}, {1, 25}, {2, 25}, {3, 25}, {5, 25}, {6, 25}, {25, 25}}, "s: 3/25\ns: 5/25\ns: 25/25\n"},
        {{{0, 246}, {50, 246}, {100, 246}, {150, 246}, {200, 246}, {246, 246}},
         "s: 50/246\ns: 100/246\ns: 150/246\ns: 200/246\ns: 246/246\n"},
        {{{0, 0}, {3, 3}, {3, 3}}, "s: 3/3\n"},  // an empty stage says nothing; a repeat neither
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ImportProgressPrinter printer(out);
        printer.Start();
        for (const auto& [done, total] : c.calls) {
            printer.Report("s", done, total);
        }
        EXPECT_EQ(out.str(), c.lines);
    }
    // Every stage starts counting afresh.
    std::ostringstream out;
    ImportProgressPrinter printer(out);
    printer.Start();
    printer.Report("maps", 2, 2);
    // Both stages end at the full tenth, so the second line appears only if Start forgets how far
    // the first stage had come.
    printer.Start();
    printer.Report("sprites", 1, 1);
    EXPECT_EQ(out.str(), "maps: 2/2\nsprites: 1/1\n");
}

}  // namespace
}  // namespace tdm::convert
