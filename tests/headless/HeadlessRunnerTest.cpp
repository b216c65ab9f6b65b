// The headless runner's parts that need no game: the dispatch by file name,
// the registration's installers by run kind, the result printer's cut, and
// the world-hash command's refusals and deferral outside gameplay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "fakes/FakeHarnessLink.h"
#include "foundation/LaunchOptions.h"
#include "foundation/Log.h"
#include "foundation/SimPrint.h"
#include "headless/run/HeadlessRunner.h"
#include "headless/run/WorldHashCheckpoints.h"
#include "render/blit/HeadlessRunner.h"

namespace tdm::headless {
namespace {

// The log's messages without their time and thread prefix.
class LogLines {
public:
    // The hook holds this object's address, so the object must outlive its registration; the
    // destructor takes the hook out again.
    LogLines() {
        foundation::SetLogLineHook([this](const char* line) {
            std::string text(line);
            // The message starts after the first "] " that follows a "][", so "[time][thread]
            // text" gives "text". A line without that shape is kept whole, since a failed first
            // search makes the second fail too.
            const std::size_t start = text.find("] ", text.find("]["));
            text = start == std::string::npos ? text : text.substr(start + 2);
            while (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            // Guards the list against Take, as a line may be logged from another thread. The text
            // is prepared before the lock is taken.
            const std::lock_guard lock(mutex_);
            lines_.push_back(text);
        });
    }
    ~LogLines() { foundation::SetLogLineHook({}); }
    // Empties the list as it returns it, so each call shows what was logged since the one before.
    std::vector<std::string> Take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

TEST(HeadlessRunner, DispatchBySuffix) {
    struct Case {
        bool script;
        std::u16string file;
        HeadlessRunKind kind;
    };
    // The ending is compared without regard to the case of ASCII letters and must include its dot:
    // ".bot" alone is enough, "chaos" is not. Longer endings and letters outside ASCII do not
    // match. The script flag beats the name, and whatever is left over is a replay, the empty name
    // included.
    const Case cases[] = {
        {false, u"runs/a.CHAOS", HeadlessRunKind::kChaos},
        {false, u"a.chaos", HeadlessRunKind::kChaos},
        {false, u"b.Bot", HeadlessRunKind::kBot},
        {false, u".bot", HeadlessRunKind::kBot},
        {false, u"c.replay", HeadlessRunKind::kReplay},
        {false, u"noending", HeadlessRunKind::kReplay},
        {false, u"chaos", HeadlessRunKind::kReplay},
        {false, u"x.bots", HeadlessRunKind::kReplay},
        {false, u"x.b\u00d6t", HeadlessRunKind::kReplay},
        {true, u"whatever.chaos", HeadlessRunKind::kScript},
        {false, u"", HeadlessRunKind::kReplay},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeadlessRunKindOf(c.script, c.file), c.kind);
    }
}

TEST(HeadlessRunner, RegistrationInstallsByRunKind) {
    foundation::LaunchOptions& options = foundation::GetLaunchOptions();
    // The options are shared by the whole process, so they are put back at the end; otherwise
    // later tests would start with the last case's settings.
    const foundation::LaunchOptions saved = options;
    SetHarnessLink(&fakes::FakeHarnessLink());
    struct Case {
        bool headless;
        bool script;
        std::u16string file;
        bool watchdogResult;
        bool expected;
        int watchdogs;
        int randHooks;
    };
    // A run that is not headless and a script run install nothing. A chaos run needs the watchdog
    // and the random hook, bot and replay runs just the hook. In the last case the watchdog fails:
    // it was tried once, the hook was not, and registration reports false. The watchdog therefore
    // comes first.
    const Case cases[] = {
        {false, false, u"", true, true, 0, 0},        {true, true, u"", true, true, 0, 0},
        {true, false, u"r.CHAOS", true, true, 1, 1},  {true, false, u"r.Bot", true, true, 0, 1},
        {true, false, u"r.replay", true, true, 0, 1}, {true, false, u"r.chaos", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        // Counters start from zero for each case. The reset also wipes watchdogResult, so that has
        // to be set afterwards.
        fakes::Fake() = {};
        fakes::Fake().watchdogResult = c.watchdogResult;
        options.Headless = c.headless;
        options.HeadlessScript = c.script;
        options.HeadlessFile = c.file;
        // Takes out the runner of the case before, so that what runs below was installed by this
        // registration.
        render::SetHeadlessRunner(nullptr);
        EXPECT_EQ(RegisterHeadlessRunner(), c.expected);
        EXPECT_EQ(fakes::Fake().watchdogInstalls, c.watchdogs);
        EXPECT_EQ(fakes::Fake().randHookInstalls, c.randHooks);
        // The runner is installed in every case; without a game core it
        // reports the run as not carried out.
        EXPECT_EQ(render::RunHeadlessRunner(), kHeadlessAborted);
    }
    // Cleared because the fake link belongs to this test and must not serve the ones that follow.
    SetHarnessLink(nullptr);
    options = saved;
}

TEST(HeadlessRunner, SimPrintCutsLongLines) {
    LogLines log;
    testing::internal::CaptureStdout();
    const std::string long_text(3000, 'x');
    foundation::SimPrint("%s", long_text.c_str());
    foundation::SimPrint("end frames=%d", 3);
    const std::string out = testing::internal::GetCapturedStdout();
    // The cut applies to the text after the prefix, and the line feed is still added, so the
    // second message starts on a line of its own.
    EXPECT_EQ(out, "tdm-sim: " + std::string(foundation::kSimPrintMax, 'x') + "\ntdm-sim: end frames=3\n");
    const auto lines = log.Take();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "tdm-sim: end frames=3");
}

TEST(WorldHashCheckpoints, CommandOutsideGameplay) {
    const std::filesystem::path base = std::filesystem::path(testing::TempDir()) / "world-hash-command";
    // Clears what an earlier run may have left, so the folder found further down was made by the
    // commands of this run.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    WorldHashDirectory(base);
    ResetWorldHashState();
    EXPECT_EQ(WorldHashSnapshotDirectory(), base / "world-hashes");
    LogLines log;
    const std::string usage =
        "autotest: FAILED world-hash (expected every N > 0, off, expect-same, expect-different, expect "
        "<hash>, or "
        "no arguments)";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> lines;
    };
    // The cases run in this order on one state. "every" takes a whole number above 0 that fits 32
    // bits: 4294967296 is one too many, and "5x" fails for its last letter. The first expected
    // hash has 16 digits but in capitals, the second is one digit short. "every 5" leaves a
    // checkpoint waiting, and "off" then ends it.
    const std::vector<Case> cases = {
        {{"every", "0"}, {usage}},
        {{"every", "-5"}, {usage}},
        {{"every", "5x"}, {usage}},
        {{"every", "4294967296"}, {usage}},
        {{"sometimes"}, {usage}},
        {{"expect", "0123456789ABCDEF"},
         {"autotest: FAILED world-hash expect (needs 16 lowercase hex digits)"}},
        {{"expect", "0123456789abcde"},
         {"autotest: FAILED world-hash expect (needs 16 lowercase hex digits)"}},
        {{}, {"autotest: FAILED world-hash (needs gameplay with a built GUI)"}},
        {{"expect-same"}, {"autotest: FAILED world-hash (needs gameplay with a built GUI)"}},
        {{"every", "5"}, {"autotest: world-hash deferred due-steps=0 (state change in progress)"}},
        {{"off"}, {"autotest: world-hash off"}},
    };
    for (const Case& c : cases) {
        // True means that the command was recognised, not that it worked: the refused ones return
        // it as well. Another name, such as "world-hashes", gives false.
        EXPECT_TRUE(WorldHashCommand("world-hash", c.args));
        EXPECT_EQ(log.Take(), c.lines);
    }
    EXPECT_FALSE(WorldHashCommand("world-hashes", {}));
    EXPECT_TRUE(std::filesystem::is_directory(base / "world-hashes"));

    // A periodic checkpoint falls due and waits: one deferral line, counted
    // as pending, never taken without a world.
    EXPECT_TRUE(WorldHashCommand("world-hash", {"every", "2"}));
    (void)log.Take();
    // Six steps at an interval of two make several checkpoints fall due, but they share the one
    // wait: nothing more is logged and no checkpoint is counted.
    for (int step = 0; step < 6; ++step) {
        EXPECT_TRUE(WorldHashCheckpointTick());
    }
    EXPECT_TRUE(log.Take().empty());  // the deferral was logged by the command
    const CheckpointStats stats = WorldHashCheckpointStats();
    EXPECT_EQ(stats.checkpoints, 0u);
    EXPECT_EQ(stats.deferred, 0u);
    EXPECT_TRUE(stats.pending);
    // Clears the waiting checkpoint too, so the part below starts from a fresh state.
    ResetWorldHashState();
    EXPECT_FALSE(WorldHashCheckpointStats().pending);

    // A folder that cannot be made: a file stands in its way.
    std::filesystem::remove_all(base / "world-hashes");
    { std::ofstream(base / "world-hashes") << "x"; }
    // The folder is tried before the check for gameplay, so the message is about the folder and
    // not about the missing world. Asking for a checkpoint directly fails as well, with an empty
    // result.
    EXPECT_TRUE(WorldHashCommand("world-hash", {}));
    EXPECT_EQ(log.Take(),
              std::vector<std::string>{"autotest: FAILED world-hash (cannot create snapshot directory)"});
    EXPECT_FALSE(TakeWorldHashCheckpoint(0).has_value());
}

}  // namespace
}  // namespace tdm::headless
