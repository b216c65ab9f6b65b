/*
 * Drives the standalone host through replaceable calls, with a scratch directory as the game
 * directory. The fake start-up supplies the log lines and the result, counts the entries into the
 * platform main and records the directories it was given, while a captured console collects both
 * output streams. A run goes from the save conversion to the start-up, which opens the log, then
 * to the ready line and the platform main; a failed start-up ends it before the ready line.
 */
#include "platform/StandaloneHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fakes/FakeProcessCalls.h"
#include "support/TestSupport.h"

namespace tdm::platform {
namespace {

// A host whose game directory is a scratch directory, with the save
// conversion's variables cleared.
class StandaloneHostTest : public ::testing::Test {
protected:
    StandaloneHostTest() {
        // The host reacts to the mere presence of some of these, so a value from the developer's
        // shell would change the results.
        for (test::ScopedEnv* variable : {&script_, &headless_, &keep_saves_, &pack_}) {
            variable->Unset();
        }
        // Set without a trailing separator; the host has to add it, which GameDir is compared
        // against.
        options_.game_dir = scratch_.path().string();
    }

    std::string GameDir() const { return scratch_.path().string() + "/"; }
    std::filesystem::path LogPath() const { return scratch_.path() / "tidemoor.log"; }

    test::ScratchDirectory scratch_{"standalone-host"};
    test::ScopedEnv script_{"TDM_SCRIPT"};
    test::ScopedEnv headless_{"TDM_HEADLESS"};
    test::ScopedEnv keep_saves_{"TDM_KEEP_SAVES"};
    test::ScopedEnv pack_{"TDM_PACK"};
    CommandLineOptions options_;
    fakes::CapturedConsole console_;
    fakes::FakeStartup startup_;
};

// The start-up is judged by its result and by the log lines it wrote; what
// was logged before the host started does not count.
TEST_F(StandaloneHostTest, TheStartupCountsOnlyWithItsResultAndItsOwnLogLines) {
    // A start-up is good only if the result is 0, a new "init done" line is there and no new line
    // says FAILED. New lines with either text are echoed in log order, without their CR; others,
    // such as the FatalError line, are not.
    const struct {
        const char* name;
        std::string old_log;
        std::vector<std::string> lines;
        int result;
        bool good;
        std::string echoed;  // the "standalone host: log:" lines
    } cases[] = {
        {"good", "", {"[1] banner", "[2] config: Windowed=1", "[3] init done"}, 0, true,
         "standalone host: log: [3] init done\n"},
        {"line ends with CR LF", "", {"[3] init done\r"}, 0, true, "standalone host: log: [3] init done\n"},
        {"an old init done", "[0] init done\n", {"[1] banner"}, 0, false, ""},
        {"an old FAILED does not count either", "[0] autotest: FAILED x\n", {"[3] init done"}, 0, true,
         "standalone host: log: [3] init done\n"},
        {"a FAILED line before init done", "", {"[2] autotest: FAILED counter-check a #1: b", "[3] init done"}, 0,
         false, "standalone host: log: [2] autotest: FAILED counter-check a #1: b\nstandalone host: log: [3] init done\n"},
        {"the pack failed", "", {"[2] FatalError: pack: no pack.json in p. Import the game data again"}, 8, false,
         ""},
        {"a step failed", "", {"[2] config: Windowed=1"}, 4, false, ""},
        {"a non-zero result with init done", "", {"[3] init done"}, 4, false,
         "standalone host: log: [3] init done\n"},
        {"no log at all", "", {}, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log of the previous case is removed, so that old_log is all that was there before
        // the start-up.
        std::filesystem::remove(LogPath());
        if (!c.old_log.empty()) {
            test::WriteFileBytes(LogPath(), c.old_log);
        }
        fakes::CapturedConsole console;
        startup_.lines = c.lines;
        startup_.result = c.result;
        EXPECT_EQ(StandaloneStartup(options_, startup_.Calls(console)), c.good);
        EXPECT_EQ(console.Out(), "standalone host: start-up returned " + std::to_string(c.result) + "\n" + c.echoed);
        // The error line depends on "init done" alone, not on the verdict: a result of 4 with
        // "init done" is a failed start-up, but prints no error here.
        const bool has_init_done = c.echoed.find("init done") != std::string::npos;
        EXPECT_EQ(console.Err(), has_init_done ? "" : "error: standalone host: no \"init done\" in " +
                                                          LogPath().string() + "\n");
    }
    // The start-up was handed the absolute game directory with its separator.
    EXPECT_EQ(startup_.game_directories.back(), GameDir());
}

TEST_F(StandaloneHostTest, AGoodStartupPrintsTheReadyLineAndEntersThePlatformMain) {
    options_.game_args = " x \"y z\"";
    startup_.lines = {"init done"};
    startup_.platform_main_result = 7;
    // The platform main's result becomes the exit code of the host.
    EXPECT_EQ(RunStandaloneHost(options_, startup_.Calls(console_)), 7);
    EXPECT_EQ(startup_.platform_main_calls, 1);
    EXPECT_EQ(console_.Out(),
              "standalone host: start-up returned 0\n"
              "standalone host: log: init done\n"
              "standalone host: ready, game arguments [ x \"y z\"]\n");

    // --no-entry stops after the start-up.
    options_.entry = false;
    options_.game_args.clear();
    fakes::CapturedConsole console;
    EXPECT_EQ(RunStandaloneHost(options_, startup_.Calls(console)), 0);
    // Both runs share the fake, so a count still at 1 means that the second run did not enter the
    // platform main.
    EXPECT_EQ(startup_.platform_main_calls, 1);
    EXPECT_NE(console.Out().find("standalone host: ready, game arguments [] (--no-entry)\n"), std::string::npos);
}

TEST_F(StandaloneHostTest, AFailedStartupEndsTheHostWithFourBeforeThePlatformMain) {
    // The result is left at its default of 0 and "init done" is present, so the FAILED line alone
    // must stop the host.
    startup_.lines = {"autotest: FAILED probe", "init done"};
    EXPECT_EQ(RunStandaloneHost(options_, startup_.Calls(console_)), kStartupFailedExitCode);
    EXPECT_EQ(startup_.platform_main_calls, 0);
    EXPECT_EQ(console_.Out().find("ready"), std::string::npos);
}

// What the old-save conversion was asked to do.
struct ConversionCall {
    // The arguments of one call, kept so that the test can check them after the host has returned.
    std::filesystem::path save_dir, pack_dir, converter;
    std::chrono::milliseconds timeout{};
};

// The steps build on each other: each one adds the next thing the conversion needs and expects the
// message for what is still lacking. The order of the checks is therefore part of the test: pack,
// then converter file, then the conversion call itself.
TEST_F(StandaloneHostTest, TheSaveConversionRunsOnlyForAnImportedPackWithItsConverter) {
    const std::filesystem::path program_dir = scratch_.path() / "bin";
    std::filesystem::create_directories(program_dir);
    std::vector<ConversionCall> conversions;
    HostCalls calls = startup_.Calls(console_);
    // The converter program is looked up in this directory, not in the game directory.
    calls.program_directory = program_dir;
    const auto converter = [&conversions](const std::filesystem::path& saves, const std::filesystem::path& pack,
                                          const std::filesystem::path& program,
                                          const std::function<void(std::string_view)>& report,
                                          std::chrono::milliseconds timeout) {
        conversions.push_back({saves, pack, program, timeout});
        // The host puts "old saves: " before each reported line, and a save that failed is
        // reported in the same way as a converted one.
        report("save1.dat -> save1.tdm.save, the old file in legacy/");
        report("save2.dat: not converted, left in place: converter timed out");
    };
    const std::string game = scratch_.path().string();
    // Runs one step on a fresh console and returns its standard error; standard output has to stay
    // empty. It holds the calls by reference, so a conversion set later is used by the steps after
    // it.
    const auto converted = [&](const char* step) {
        fakes::CapturedConsole console;
        calls.console = console.Streams();
        ConvertStartupSaves(options_, calls);
        SCOPED_TRACE(step);
        EXPECT_EQ(console.Out(), "");
        return console.Err();
    };

    EXPECT_EQ(converted("no pack"), "old saves: not converted: missing pack " + game + "/packs/base\n");
    std::filesystem::create_directories(scratch_.path() / "packs/base");
    test::WriteFileBytes(scratch_.path() / "packs/base/pack.json", "{}");
    EXPECT_EQ(converted("no converter"),
              "old saves: not converted: missing converter " + program_dir.string() + "/tdm-convert\n");
    // A directory under the converter's name must not pass, so a test for mere existence would not
    // do.
    std::filesystem::create_directories(program_dir / "tdm-convert");
    EXPECT_EQ(converted("a directory is no converter"),
              "old saves: not converted: missing converter " + program_dir.string() + "/tdm-convert\n");
    std::filesystem::remove(program_dir / "tdm-convert");
    // An empty file is enough here, as the converter is never started by this test. What is
    // lacking now is the conversion call, which the fake leaves unset.
    test::WriteFileBytes(program_dir / "tdm-convert", "");
    EXPECT_EQ(converted("no conversion built"), "old saves: not converted: this build has no save conversion\n");

    calls.convert_legacy_saves = converter;
    std::filesystem::create_directories(scratch_.path() / "SaveGames");
    EXPECT_EQ(converted("converted"),
              "old saves: save1.dat -> save1.tdm.save, the old file in legacy/\n"
              "old saves: save2.dat: not converted, left in place: converter timed out\n");
    // One conversion handles the whole save folder, although it reported two files.
    ASSERT_EQ(conversions.size(), 1u);
    EXPECT_EQ(conversions[0].save_dir, scratch_.path() / "SaveGames");  // the existing folder's own case
    EXPECT_EQ(conversions[0].pack_dir, scratch_.path() / "packs/base");
    EXPECT_EQ(conversions[0].converter, program_dir / "tdm-convert");
    EXPECT_EQ(conversions[0].timeout, kLegacySaveTimeout);

    // Presence of the variables is what counts, also when empty.
    script_.Set("");
    EXPECT_EQ(converted("scripted"), "old saves: skipped for scripted/headless test host\n");
    script_.Unset();
    headless_.Set("");
    EXPECT_EQ(converted("headless"), "old saves: skipped for scripted/headless test host\n");
    headless_.Unset();
    keep_saves_.Set("");
    EXPECT_EQ(converted("kept"), "old saves: skipped by --keep-saves\n");
    keep_saves_.Unset();
    // Only the start of the message is compared: rfind with position 0 can match nowhere else.
    pack_.Set("Bad!");
    EXPECT_EQ(converted("bad pack").rfind("old saves: not converted: TDM_PACK \"Bad!\"", 0), 0u);
    // Still the single call from the successful step, so none of the skipped or refused steps
    // reached the converter.
    EXPECT_EQ(conversions.size(), 1u);
}

TEST_F(StandaloneHostTest, TheConversionRunsBeforeTheLogIsOpened) {
    std::vector<std::string> order;
    startup_.lines = {"init done"};
    HostCalls calls = startup_.Calls(console_);
    // The original call is copied out first. The wrapper replaces the member, so calling through
    // that member would make it call itself.
    const auto start = calls.open_log_and_start;
    calls.open_log_and_start = [&](const std::string& directory) {
        order.push_back("start-up");
        return start(directory);
    };
    calls.program_directory = scratch_.path();
    // The file and the pack below are what the host checks for before it converts. There is no
    // save folder here, and the conversion is called all the same.
    test::WriteFileBytes(scratch_.path() / "tdm-convert", "");
    std::filesystem::create_directories(scratch_.path() / "packs/base");
    test::WriteFileBytes(scratch_.path() / "packs/base/pack.json", "{}");
    // Accepts whatever arguments it is given, as only the moment of the call matters.
    calls.convert_legacy_saves = [&](auto&&...) { order.push_back("conversion"); };
    options_.entry = false;
    EXPECT_EQ(RunStandaloneHost(options_, calls), 0);
    // The start-up entry stands for opening the log, which happens in the same call.
    EXPECT_EQ(order, (std::vector<std::string>{"conversion", "start-up"}));
}

}  // namespace
}  // namespace tdm::platform
