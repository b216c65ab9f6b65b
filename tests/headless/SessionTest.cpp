// The record and replay sessions over the real command queue, a fake
// harness link and a fake world-hash checkpoint whose dump holds the tick:
// the refusals of `record` and `replay` with their exact lines, a recording
// of 250 ticks (checkpoints, applied and rejected commands, the file), its
// replay (commands fed at their ticks, submitted ones ignored, mismatches
// with and without allow-mismatch), the world left, `record end` too early,
// and the path rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "fakes/FakeHarnessLink.h"
#include "foundation/Log.h"
#include "headless/dump/WorldHash.h"
#include "headless/replay/Replay.h"
#include "headless/replay/Session.h"
#include "support/TestSupport.h"

namespace tdm::test {
namespace {

using headless::fakes::Fake;

// The fake world: its dump holds the tick and a cash value; `cashShift`
// changes the cash of dumps from `shiftFrom` on, `failAt` makes that tick's
// hash fail.
struct FakeWorld {
    // Added to a base cash of 1000: with a shift of 5 from tick 100 on, tick 99 dumps 1000 and
    // tick 100 dumps 1005.
    std::int64_t cashShift = 0;
    // The largest value, here and in `failAt`, is a tick no test reaches, so neither the shift nor
    // the failure happens until a test lowers it.
    std::uint64_t shiftFrom = ~std::uint64_t{0};
    std::uint64_t failAt = ~std::uint64_t{0};
    std::uint32_t taken = 0;
};
// One shared object, because the session gets TakeFake as a plain function that can carry no state
// of its own. SetUp resets it, so a test changes it after that.
FakeWorld& World() {
    static FakeWorld world;
    return world;
}

// Equal tick and cash give equal text and so an equal hash, which lets a test ask again for the
// hash a recording should hold. The tick stands in the dump, so the text of two ticks differs even
// when the cash is the same.
std::optional<headless::TakenCheckpoint> TakeFake(std::uint64_t tick) {
    if (tick == World().failAt) {
        return std::nullopt;
    }
    const std::int64_t cash = 1000 + (tick >= World().shiftFrom ? World().cashShift : 0);
    headless::TakenCheckpoint taken;
    taken.dump = "TDM-world-v3\nPlayer\tcash\ti32\t" + std::to_string(cash) + "\nRNG\tdraws\tu64\t" +
                 std::to_string(tick) + "\n";
    taken.hash = std::stoull(headless::HashDumpText(taken.dump), nullptr, 16);
    taken.number = World().taken++;
    return taken;
}

// The applier: a dozer at x 99 is rejected, everything else applied; each
// applied or rejected command is kept with its tick.
std::vector<std::string>& Applied() {
    static std::vector<std::string> applied;
    return applied;
}
game::CommandResult Apply(const game::GameCommand& command) {
    const auto* dozer = std::get_if<game::commands::Dozer>(&command);
    const bool ok = dozer == nullptr || dozer->x != 99;
    // The tick is read while the queue applies the frame, so it is the tick the command runs in,
    // as in `5 dozer x=3 y=4`.
    Applied().push_back(std::to_string(game::CommandQueue::Get().GetReport().tick) + " " +
                        game::FormatCommand(command));
    return {ok, ok ? "" : "refused"};
}

game::GameCommand Parse(const std::string& text) { return *game::ParseCommandText(text); }

// Only the addresses of these two matter: each stands for one loaded world, and passing the other
// one looks like a replaced world.
int g_world_a = 0;
int g_world_b = 0;

// The fixture works on process-wide state: the queue, the harness link, the log hook and the
// fakes. SetUp brings it to a known start and TearDown detaches it. The table tests call both
// again for each row, so both must bear being repeated; the session and the scratch directory are
// members and live through all rows.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        headless::SetHarnessLink(&headless::fakes::FakeHarnessLink());
        Fake() = {};
        // With a recordable step, a booted scenario and no draws, this is a state `record`
        // accepts; the first refusal rows each spoil one part of it.
        Fake().seed = {7, true};
        Fake().fixedDt = 0.05;
        Fake().bootedScenario = 6;
        World() = {};
        Applied().clear();
        log.clear();
        // The queue outlives a test, so the old world is left here; the next Frame is then an
        // entry and counts from tick 0.
        LeaveWorld();
        // InitDirectories sets both directories and may take the script path from TDM_SCRIPT, so
        // SetBaseDirectory must come after it to pin the replay side to the scratch directory.
        session.InitDirectories(scratch.path());
        session.SetBaseDirectory(scratch.path() / "script.txt");
        // The hook keeps the lines the session reports and drops other log output, which lets
        // tests compare the whole list. It captures `this` and so must be gone before the fixture
        // is destroyed.
        foundation::SetLogRawHook([this](const char* message) {
            const std::string line(message);
            if (line.rfind("autotest: ", 0) == 0) {
                log.push_back(line);
            }
        });
    }
    void TearDown() override {
        foundation::SetLogRawHook({});
        // A test may end with a session still armed or running, so the queue must let go of its
        // source before the session member is destroyed.
        game::CommandQueue::Get().SetSource(nullptr);
        headless::SetHarnessLink(nullptr);
    }

    // One call is one tick. The first call after LeaveWorld, or with another `world` address,
    // enters a world.
    static void Frame(const void* world = &g_world_a) {
        game::CommandQueue::Get().ApplyFrame({true, world, false, false}, &Apply);
    }
    static void LeaveWorld() { game::CommandQueue::Get().ApplyFrame({false, nullptr, false, false}, nullptr); }

    // Runs the waiting `replay` as the harness does until it finishes, at
    // most `frames` frames; `each` runs before every game frame.
    template <typename Each>
    void PlayReplay(const std::vector<std::string>& args, int frames, Each each) {
        // `frames` limits the calls of ReplayFrame, not the game frames: one step result can ask
        // for several, which is how 250 ticks fit into 100 calls.
        for (int i = 0; i < frames; ++i) {
            const ReplayCommandResult result = session.ReplayFrame(args);
            if (result.action == ReplayCommandResult::kFinished) {
                return;
            }
            // A result other than a step still needs one frame to pass, so that the booted world
            // can be entered.
            const int steps = result.action == ReplayCommandResult::kStep ? result.steps : 1;
            for (int s = 0; s < steps; ++s) {
                // Called before the frame runs, so a command pushed here meets the coming frame.
                each(game::CommandQueue::Get().GetReport().tick);
                Frame();
            }
        }
        FAIL() << "the replay did not finish";
    }
    void PlayReplay(const std::vector<std::string>& args) {
        PlayReplay(args, 100, [](std::uint32_t) {});
    }

    // Records 250 ticks with every 100: a place at tick 0, two commands at
    // tick 5 (one rejected), one at tick 249.
    void Record250() {
        // The game must be outside a world here: arming waits for the next entry, which the first
        // Frame of the loop makes, and so that frame is tick 0.
        session.StartRecording({"r.replay", "every", "100"});
        ASSERT_EQ(session.state(), Session::State::kArmed);
        for (std::uint32_t tick = 0; tick < 250; ++tick) {
            if (tick == 0) {
                // Pushed before the world is entered and still recorded at tick 0.
                game::CommandQueue::Get().Push(Parse("set-game-speed level=2"));
            }
            if (tick == 5) {
                game::CommandQueue::Get().Push(Parse("dozer x=99 y=1"));
                game::CommandQueue::Get().Push(Parse("dozer x=3 y=4"));
            }
            if (tick == 249) {
                game::CommandQueue::Get().Push(Parse("resume-game"));
            }
            Frame();
        }
        session.EndRecording();
    }

    [[nodiscard]] bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    [[nodiscard]] std::string File(const std::string& name) const { return (scratch.path() / name).string(); }

    ScratchDirectory scratch{"session"};
    Session session{&TakeFake};
    std::vector<std::string> log;
};

constexpr const char* kNeeds =
    "autotest: FAILED record (needs `seed`, `fixed-dt <s>` and a scenario boot or save path, with no random "
    "draws since the seed)";
constexpr const char* kUsage =
    "autotest: FAILED record (expected `record <file> [save <path>] [every N]` with N > 0, or `record end`)";
constexpr const char* kUnsafeRecord = "autotest: FAILED record (needs a relative path without ..)";

TEST_F(SessionTest, RecordRefusalsGiveTheirLineAndArmNothing) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        void (*setup)();
        const char* line;
    };
    // The rows fall into three groups, told apart by the expected line: a start that does not meet
    // the needs, words that do not fit the usage, and paths that are refused. 4294967296 is 2^32,
    // one too many for 32 bits, and `save` after `every` shows that the order of the two options
    // is fixed.
    const std::vector<Case> cases = {
        {"no seed", {"r.replay"}, [] { Fake().seed = {}; }, kNeeds},
        {"fixed-dt 1/60", {"r.replay"}, [] { Fake().fixedDt = 1.0 / 60.0; }, kNeeds},
        {"no fixed-dt", {"r.replay"}, [] { Fake().fixedDt = 0.0; }, kNeeds},
        {"sandbox boot", {"r.replay"}, [] { Fake().bootedScenario = 0; }, kNeeds},
        {"draws since the seed", {"r.replay"}, [] { Fake().draws = 1; }, kNeeds},
        {"every 0", {"r.replay", "every", "0"}, [] {}, kUsage},
        {"every x", {"r.replay", "every", "1x"}, [] {}, kUsage},
        {"every too big", {"r.replay", "every", "4294967296"}, [] {}, kUsage},
        {"two words", {"r.replay", "save"}, [] {}, kUsage},
        {"save then nothing", {"r.replay", "every", "5", "save", "a"}, [] {}, kUsage},
        {"no words", {}, [] {}, kUsage},
        {"up", {"../r.replay"}, [] {}, kUnsafeRecord},
        {"absolute", {"/tmp/r.replay"}, [] {}, kUnsafeRecord},
        {"absolute save", {"r.replay", "save", "/etc/x.json"}, [] {}, kUnsafeRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp comes before the row's own setup, because it would overwrite what that setup
        // spoils.
        SetUp();
        c.setup();
        session.StartRecording(c.args);
        EXPECT_EQ(log, std::vector<std::string>{c.line});
        EXPECT_EQ(session.state(), Session::State::kIdle);
        // This frame enters a world, where an armed session would start running, so the check
        // after it finds one that was armed in spite of the refusal.
        Frame();
        EXPECT_EQ(session.state(), Session::State::kIdle) << "a refused record never runs";
        TearDown();
    }
}

TEST_F(SessionTest, RecordingOf250TicksHoldsItsCommandsCheckpointsAndEnd) {
    Record250();
    const std::string path = File("r.replay");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "autotest: record armed start=6 seed=7 every=100 file=" + path);
    // Checkpoints come at 0, 100 and 200 plus one at the end, which makes 4; the dozer at x 99 is
    // the one rejected of 4 commands.
    EXPECT_EQ(log[1], "autotest: record ticks=250 commands=4 checkpoints=4 applied=3 rejected=1 file=" + path);
    EXPECT_EQ(session.state(), Session::State::kIdle);
    std::string error;
    const auto replay = headless::ParseReplay(ReadFileBytes(path), &error);
    ASSERT_TRUE(replay) << error;
    EXPECT_EQ(replay->startKind, headless::StartKind::kScenario);
    EXPECT_EQ(replay->startName, "6");
    EXPECT_EQ(replay->seed, 7u);
    EXPECT_EQ(replay->fixedDt, 0.05f);
    EXPECT_EQ(replay->endTick, 250u);
    std::vector<std::uint32_t> ticks;
    for (const auto& checkpoint : replay->checkpoints) {
        ticks.push_back(checkpoint.tick);
        EXPECT_TRUE(checkpoint.hasSections);
        EXPECT_EQ(checkpoint.hash, TakeFake(checkpoint.tick)->hash);
    }
    EXPECT_EQ(ticks, (std::vector<std::uint32_t>{0, 100, 200, 250}));
    std::vector<std::string> commands;
    for (const auto& entry : replay->commands) {
        commands.push_back(std::to_string(entry.tick) + " " + game::FormatCommand(entry.command));
    }
    // The rejected dozer is recorded too.
    EXPECT_EQ(commands, (std::vector<std::string>{"0 set-game-speed level=2", "5 dozer x=99 y=1",
                                                  "5 dozer x=3 y=4", "249 resume-game"}));
    // Not installed any more: further frames change nothing.
    Frame();
    EXPECT_EQ(session.ticks(), 250u);
}

TEST_F(SessionTest, ArmedWhileInAWorldWaitsForTheNextEntry) {
    // Two frames put the game inside a world before arming, so the third must not start the
    // recording: its tick 0 would not be the world's first.
    Frame();
    Frame();
    session.StartRecording({"r.replay"});
    Frame();
    EXPECT_EQ(session.state(), Session::State::kArmed);
    Frame(&g_world_b);  // the world replaced: left and entered again
    EXPECT_EQ(session.state(), Session::State::kRunning);
    EXPECT_EQ(session.ticks(), 1u);
}

TEST_F(SessionTest, ReplayFeedsTheCommandsAtTheirTicksAndPasses) {
    Record250();
    const std::vector<std::string> recorded = Applied();
    Applied().clear();
    log.clear();
    Fake().calls.clear();
    // The recording left the game inside its world; without leaving it, the replay would see no
    // new entry.
    LeaveWorld();
    PlayReplay({"r.replay"});
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"seed 7", "fixed-dt 0.05", "boot-gameplay scenario 6"}));
    EXPECT_EQ(Applied(), recorded) << "the same commands at the same ticks, the rejected one too";
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "autotest: replay start=6 seed=7 ticks=250 file=" + File("r.replay"));
    EXPECT_EQ(log[1],
              "autotest: replay ticks=250 commands=4 checkpoints=4 applied=3 rejected=1 ignored=0 mismatches=0 "
              "first-mismatch-tick=-1 differing-sections=0 file=r.replay");
    EXPECT_EQ(log[2], "autotest: PASS replay r.replay");
    // Steps are asked for in groups, so the last group must stop exactly at the end tick.
    EXPECT_EQ(game::CommandQueue::Get().GetReport().tick, 250u) << "no frame past the end";
}

TEST_F(SessionTest, RecordFilesFollowTheGameDirectoryAndReplayFilesTheScript) {
    Record250();
    // The recording lies in the scratch directory itself, so moving the script to `scripts` makes
    // the replay look where no file is.
    session.SetBaseDirectory(scratch.path() / "scripts" / "s.txt");
    EXPECT_EQ(session.ReplayFrame({"r.replay"}).action, ReplayCommandResult::kFinished);
    EXPECT_EQ(log.back(), "autotest: FAILED replay (cannot read " + File("scripts/r.replay") + ")");
    session.SetBaseDirectory(scratch.path() / "s.txt");
    EXPECT_EQ(session.ReplayFrame({"r.replay"}).action, ReplayCommandResult::kWait);
    EXPECT_EQ(session.state(), Session::State::kArmed);
}

TEST_F(SessionTest, ASubmittedCommandIsDiscardedAndFailsTheReplay) {
    Record250();
    log.clear();
    LeaveWorld();
    // allow-mismatch covers differing checkpoints, not commands from outside, so this one push
    // fails the replay although no checkpoint differs.
    PlayReplay({"r.replay", "allow-mismatch"}, 100, [](std::uint32_t tick) {
        if (tick == 7) {
            game::CommandQueue::Get().Push(Parse("dozer x=1 y=1"));
        }
    });
    EXPECT_TRUE(Logged("autotest: replay ignored 1 submitted command(s) at tick 7"));
    EXPECT_TRUE(Logged("autotest: FAILED replay r.replay (0 mismatching checkpoint(s), first at tick 0; 1 ignored "
                       "command(s))"));
    for (const std::string& applied : Applied()) {
        EXPECT_NE(applied, "7 dozer x=1 y=1");
    }
}

TEST_F(SessionTest, MismatchesNameTheirSectionsAndFailUnlessAllowed) {
    Record250();
    for (const bool allow : {false, true}) {
        SCOPED_TRACE(allow);
        log.clear();
        LeaveWorld();
        // Set after the recording, so the file holds the unshifted world. In the replay tick 0
        // agrees, 100 and 200 have cash 1005 instead of 1000, and 250 has no hash: three
        // mismatches, the first at 100. The two with a dump differ in one section each, which
        // gives differing-sections=2.
        World().cashShift = 5;
        World().shiftFrom = 100;
        World().failAt = 250;
        std::vector<std::string> args{"r.replay"};
        if (allow) {
            args.push_back("allow-mismatch");
        }
        PlayReplay(args);
        const std::string at100 = "autotest: replay mismatch tick=100 expected=";
        std::size_t mismatch_lines = 0;
        for (const std::string& line : log) {
            if (line.rfind(at100, 0) == 0) {
                ++mismatch_lines;
                EXPECT_NE(line.find(" sections=economy"), std::string::npos) << line;
            }
        }
        EXPECT_EQ(mismatch_lines, 1u);
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) {
                                    return l.rfind("autotest: replay section tick=200 name=economy expected=", 0) == 0;
                                }),
                  1);
        const auto none = std::find_if(log.begin(), log.end(), [](const std::string& l) {
            return l.rfind("autotest: replay mismatch tick=250 expected=", 0) == 0;
        });
        ASSERT_NE(none, log.end());
        EXPECT_TRUE(none->ends_with(" actual=none")) << *none;
        EXPECT_TRUE(Logged("autotest: replay ticks=250 commands=4 checkpoints=4 applied=3 rejected=1 ignored=0 "
                           "mismatches=3 first-mismatch-tick=100 differing-sections=2 file=r.replay"));
        // The same mismatches are logged in both passes; the flag changes the verdict and not the
        // counts.
        EXPECT_EQ(Logged("autotest: PASS replay r.replay"), allow);
        EXPECT_EQ(Logged("autotest: FAILED replay r.replay (3 mismatching checkpoint(s), first at tick 100; 0 "
                         "ignored command(s))"),
                  !allow);
    }
}

TEST_F(SessionTest, LeavingTheWorldFailsTheSession) {
    session.StartRecording({"r.replay"});
    // Ticks 0 and 1 run, so the world is left at tick 2.
    Frame();
    Frame();
    LeaveWorld();
    EXPECT_EQ(log.back(), "autotest: FAILED record r.replay: the world was left at tick 2 before the end");
    EXPECT_EQ(session.state(), Session::State::kFailed);
    // A failed recording stays failed until `record end` collects it; that call reports and
    // returns to idle, so a second one gets the line for no recording at all.
    session.EndRecording();
    EXPECT_EQ(log.back(), "autotest: FAILED record end (no recording is running: it failed earlier)");
    EXPECT_EQ(session.state(), Session::State::kIdle);
    EXPECT_FALSE(std::filesystem::exists(File("r.replay"))) << "a failed recording writes no file";
    session.EndRecording();
    EXPECT_EQ(log.back(), "autotest: FAILED record end (no recording is running)");

    // A replay left before its end fails and finishes with its counters.
    Record250();
    log.clear();
    LeaveWorld();
    int frames = 0;
    PlayReplay({"r.replay"}, 100, [&frames](std::uint32_t) {
        // At the 30th call 29 frames have run, hence tick 29 in the line. The Frame that follows
        // enters a world again, which must not rescue the replay.
        if (++frames == 30) {
            LeaveWorld();
        }
    });
    EXPECT_TRUE(Logged("autotest: FAILED replay r.replay: the world was left at tick 29 before the end"));
    EXPECT_FALSE(Logged("autotest: PASS replay r.replay"));
}

TEST_F(SessionTest, RecordEndBeforeTheFrameOfASubmittedCommandFails) {
    session.StartRecording({"r.replay"});
    Frame();
    // No frame follows, so the command has no tick yet and a file written now would lack it.
    game::CommandQueue::Get().Push(Parse("resume-game"));
    session.EndRecording();
    EXPECT_EQ(log.back(),
              "autotest: FAILED record r.replay: 1 submitted command(s) have not run yet: step once more before "
              "`record end`");
    EXPECT_FALSE(std::filesystem::exists(File("r.replay")));
}

TEST_F(SessionTest, ASecondSessionIsRefusedWhileOneIsArmedOrRunning) {
    session.StartRecording({"r.replay"});
    session.StartRecording({"s.replay"});
    EXPECT_EQ(log.back(), "autotest: FAILED record (a recording is already running)");
    EXPECT_EQ(session.ReplayFrame({"r.replay"}).action, ReplayCommandResult::kFinished);
    EXPECT_EQ(log.back(), "autotest: FAILED replay (a recording is already running)");
    // Moves the session from armed to running; the refusal must be the same in both.
    Frame();
    session.StartRecording({"s.replay"});
    EXPECT_EQ(log.back(), "autotest: FAILED record (a recording is already running)");
    EXPECT_EQ(session.state(), Session::State::kRunning);
}

TEST_F(SessionTest, ReplayRefusalsFinishAtOnce) {
    const std::string head = "TDM-replay 1\nstart scenario s6\nseed 1\nfixed-dt 0.05\nhash-schema 3\n";
    struct Case {
        const char* what;
        const char* name;
        std::string text;  // empty: no file
        std::vector<std::string> args;
        std::string line;
        std::uintmax_t size = 0;  // the file grown (sparse) to this size
        const char* special = nullptr;  // "fifo", or the target of a symbolic link in place of the file
    };
    // Some rows are texts the reader accepts and the session refuses: `end 0`, schema 2, the name
    // `x6` and the save `../x`. The path rule thus holds for a name inside the file too. The huge
    // row asks for 64 * 1048576 + 1 = 67108865 bytes, one above the limit, and is refused by its
    // size, not its content.
    const std::vector<Case> cases = {
        {"usage", "a.replay", head + "end 1\n", {"a.replay", "strict"},
         "autotest: FAILED replay (expected `replay <file> [allow-mismatch]`)"},
        {"up", "a.replay", head + "end 1\n", {"../a.replay"},
         "autotest: FAILED replay (needs a relative path without ..)"},
        {"no file", "a.replay", "", {"a.replay"}, "autotest: FAILED replay (cannot read " + File("a.replay") + ")"},
        {"unparsable", "a.replay", "TDM-replay 2\n", {"a.replay"},
         "autotest: FAILED replay a.replay: line 1: unsupported replay format version 2"},
        {"end 0", "a.replay", head + "end 0\n", {"a.replay"},
         "autotest: FAILED replay a.replay (needs a scenario or save start, hash-schema 3, fixed-dt > 0 and at "
         "least one tick)"},
        {"schema 2", "a.replay", "TDM-replay 1\nstart scenario s6\nseed 1\nfixed-dt 0.05\nhash-schema 2\nend 3\n",
         {"a.replay"},
         "autotest: FAILED replay a.replay (needs a scenario or save start, hash-schema 3, fixed-dt > 0 and at "
         "least one tick)"},
        {"bad scenario", "a.replay", "TDM-replay 1\nstart scenario x6\nseed 1\nfixed-dt 0.05\nhash-schema 3\nend 3\n",
         {"a.replay"},
         "autotest: FAILED replay a.replay (needs a scenario or save start, hash-schema 3, fixed-dt > 0 and at "
         "least one tick)"},
        {"huge", "a.replay", "#", {"a.replay"}, "autotest: FAILED replay a.replay: larger than 64 MiB",
         (std::uintmax_t{64} << 20) + 1},
        // Never waited on, never read without end.
        {"fifo", "a.replay", "", {"a.replay"}, "autotest: FAILED replay (cannot read " + File("a.replay") + ")", 0,
         "fifo"},
        {"link to a device", "a.replay", "", {"a.replay"},
         "autotest: FAILED replay (cannot read " + File("a.replay") + ")", 0, "/dev/zero"},
        {"unsafe save", "a.replay", "TDM-replay 1\nstart save ../x\nseed 1\nfixed-dt 0.05\nhash-schema 3\nend 3\n",
         {"a.replay"}, "autotest: FAILED replay (needs a relative path without ..)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The rows share one directory, so the file, pipe or link of the row before must go first;
        // removing a link leaves its target alone.
        std::filesystem::remove(scratch.path() / c.name);
        if (!c.text.empty()) {
            WriteFileBytes(scratch.path() / c.name, c.text);
        }
        if (c.size > 0) {
            std::filesystem::resize_file(scratch.path() / c.name, c.size);
        }
        if (c.special != nullptr && std::string_view(c.special) == "fifo") {
            // Opening a pipe for reading normally blocks until a writer comes, and none does, so a
            // plain open would hang the test.
            ASSERT_EQ(::mkfifo((scratch.path() / c.name).c_str(), 0600), 0);
        } else if (c.special != nullptr) {
            // The device never reports an end of file, so the kind of file must be checked behind
            // the link.
            std::filesystem::create_symlink(c.special, scratch.path() / c.name);
        }
        EXPECT_EQ(session.ReplayFrame(c.args).action, ReplayCommandResult::kFinished);
        EXPECT_EQ(log, std::vector<std::string>{c.line});
        EXPECT_TRUE(Fake().calls.empty()) << "nothing seeded or booted";
        EXPECT_EQ(session.state(), Session::State::kIdle);
        TearDown();
    }
}

TEST_F(SessionTest, SaveStartsLoadTheSave) {
    session.StartRecording({"r.replay", "save", "start.tdm.save", "every", "2"});
    EXPECT_EQ(Fake().calls, std::vector<std::string>{"load-tdm-save start.tdm.save"});
    EXPECT_EQ(log.back(), "autotest: record armed start=start.tdm.save seed=7 every=2 file=" + File("r.replay"));
    Frame();
    Frame();
    Frame();
    session.EndRecording();
    const auto replay = headless::ParseReplay(ReadFileBytes(File("r.replay")), nullptr);
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->startKind, headless::StartKind::kSave);
    EXPECT_EQ(replay->startName, "start.tdm.save");
    EXPECT_EQ(replay->checkpoints.size(), 3u);  // 0, 2 and the end at 3

    Fake().calls.clear();
    // With the flag off, the replay starts the save through convert-save, after seed and step.
    Fake().saveIsJson = false;
    LeaveWorld();
    PlayReplay({"r.replay"});
    EXPECT_EQ(Fake().calls, (std::vector<std::string>{"seed 7", "fixed-dt 0.05", "convert-save start.tdm.save"}));
    EXPECT_EQ(log.back(), "autotest: PASS replay r.replay");

    // A save that does not load arms nothing (the loader logged why).
    log.clear();
    Fake().loadResult = false;
    session.StartRecording({"q.replay", "save", "gone.json"});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(session.state(), Session::State::kIdle);
}

TEST_F(SessionTest, AHashThatFailsFailsTheRecording) {
    World().failAt = 100;
    session.StartRecording({"r.replay"});
    // The frames after the failure must add no line, since the last line is checked.
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    EXPECT_EQ(log.back(), "autotest: FAILED record r.replay: no world hash at tick 100");
    EXPECT_EQ(session.state(), Session::State::kFailed);
}

TEST(SessionPaths, ResolveReplayPath) {
    const std::filesystem::path dir = "/game";
    struct Case {
        const char* file;
        std::filesystem::path expected;
    };
    // Drive letters followed by a slash or backslash count as absolute even on a system whose
    // std::filesystem takes them as relative. `C:r` has no separator after the colon, so it is
    // joined to the directory like a plain name.
    const Case cases[] = {
        {"r.replay", "/game/r.replay"},
        {"sub/r.replay", "/game/sub/r.replay"},
        {"/abs/r.replay", "/abs/r.replay"},
        {"C:/x/r.replay", "C:/x/r.replay"},
        {"c:\\x", "c:\\x"},
        {"//share/r", "//share/r"},
        {"C:r", "/game/C:r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveReplayPath(dir, c.file), c.expected) << c.file;
    }
}

TEST(SessionPaths, RecordableFixedDt) {
    EXPECT_EQ(RecordableFixedDt(0.05), 0.05f);
    EXPECT_EQ(RecordableFixedDt(0.02), 0.02f);
    EXPECT_EQ(RecordableFixedDt(0.5), 0.5f);
    // Refused like zero and negative steps, although it is positive; the same step makes `record`
    // give its needs line in the refusal table.
    EXPECT_FALSE(RecordableFixedDt(1.0 / 60.0));
    EXPECT_FALSE(RecordableFixedDt(0.0));
    EXPECT_FALSE(RecordableFixedDt(-0.05));
}

TEST(SessionPaths, DirectoriesFollowTheScript) {
    ScratchDirectory scratch("session-dirs");
    ScopedEnv script("TDM_SCRIPT");
    Session session;
    // The variable is read by InitDirectories, so it has to be cleared or set before the call.
    script.Unset();
    session.InitDirectories(scratch.path());
    EXPECT_EQ(session.recordDirectory(), scratch.path());
    EXPECT_EQ(session.replayDirectory(), scratch.path());
    script.Set((scratch.path() / "scripts" / "a.txt").string());
    session.InitDirectories(scratch.path());
    EXPECT_EQ(session.replayDirectory(), scratch.path() / "scripts");
    session.SetBaseDirectory(scratch.path() / "other" / "b.txt");
    EXPECT_EQ(session.replayDirectory(), scratch.path() / "other");
    // Recording still goes to the directory given to InitDirectories, whatever the script path.
    EXPECT_EQ(session.recordDirectory(), scratch.path());
}

}  // namespace
}  // namespace tdm::test
