// Replay files: the reader's messages and line numbers over a table of
// damaged and edge-case texts, the builder's ordering rules, the cursor and
// the checkpoint search, the scenario designator, and seeded random replays
// written and read back into equal records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "context/commands/CommandText.h"
#include "headless/replay/Replay.h"
#include "support/TestScale.h"

namespace tdm::headless {
namespace {

constexpr const char* kHeader = "TDM-replay 1\nstart scenario s6\nseed 7\nfixed-dt 0.05\nhash-schema 3\n";

// A text that does not parse is reported as a non-fatal failure with its error, and a default
// command is returned, so the caller goes on without reading an empty optional.
game::GameCommand Command(const char* text) {
    std::string error;
    const auto command = game::ParseCommandText(text, &error);
    EXPECT_TRUE(command.has_value()) << text << ": " << error;
    return command.value_or(game::GameCommand{});
}

std::string ErrorOf(const std::string& text) {
    std::string error;
    const auto replay = ParseReplay(text, &error);
    return replay ? std::string("ok") : error;
}

TEST(ReplayFile, ReaderMessagesNameTheLine) {
    const std::string h = kHeader;
    const std::string hash = "0123456789abcdef";
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", "line 1: missing 'end' (truncated replay)"},
        {"# only\n\n  # comments\n", "line 4: missing 'end' (truncated replay)"},
        {"TDM-replay 2\n", "line 1: unsupported replay format version 2"},
        {"TDM-replay\n", "line 1: expected 'TDM-replay <version>'"},
        {"TDM-replay one\n", "line 1: expected 'TDM-replay <version>'"},
        {"TDM-replay 1\nstart scenario\n", "line 2: bad start name"},
        {"TDM-replay 1\nstart scenario s%4\n", "line 2: bad start name"},
        {"TDM-replay 1\nstart island s1\n", "line 2: no such start kind 'island'"},
        {"TDM-replay 1\nbegin scenario s1\n", "line 2: expected 'start scenario|save <name>'"},
        {"TDM-replay 1\nstart scenario s1\nseed -1\n", "line 3: expected 'seed <n>'"},
        {"TDM-replay 1\nstart scenario s1\nseed 4294967296\n", "line 3: expected 'seed <n>'"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt 0\n",
         "line 4: expected 'fixed-dt <seconds>' above 0"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt -0.1\n",
         "line 4: expected 'fixed-dt <seconds>' above 0"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt nan\n",
         "line 4: expected 'fixed-dt <seconds>' above 0"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt inf\n",
         "line 4: expected 'fixed-dt <seconds>' above 0"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt 5e-2\nhash-schema 3\nend 0\n", "ok"},
        {"TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt 1\nhash-schema +3\n",
         "line 5: expected 'hash-schema <n>'"},
        {h + "end 0\n", "ok"},
        {h + "end  1\n", "line 6: expected 'end <tick>'"},
        {h + "@5 dozer x=1 y=2\n@5 hash " + hash + "\nend 9\n", "line 7: checkpoint at tick 5 out of order"},
        {h + "@5 hash " + hash + "\n@5 dozer x=1 y=2\n@5 resume-game\nend 9\n", "ok"},
        {h + "@5 hash " + hash + "\n@5 hash " + hash + "\nend 9\n",
         "line 7: checkpoint at tick 5 out of order"},
        {h + "@6 dozer x=1 y=2\n@5 dozer x=1 y=2\nend 9\n", "line 7: command at tick 5 out of order"},
        {h + "@5 dozer x=1 y=2\nend 5\n", "line 7: end tick 5 does not follow the last entry"},
        {h + "@5 hash " + hash + "\nend 5\n", "ok"},
        {h + "@5 hash 0123456789abcde\nend 9\n",
         "line 6: expected '@<tick> hash <16 hex digits> [<section>=<digest> ...]'"},
        {h + "@5 hash 0123456789abcdef0\nend 9\n",
         "line 6: expected '@<tick> hash <16 hex digits> [<section>=<digest> ...]'"},
        {h + "@5 hash 0123456789ABCDEF\nend 9\n", "ok"},
        {h + "@5 hash " + hash + " guests=811c9dc5/0\nend 9\n",
         "line 6: expected '<section>=<8 hex digits>/<fields above 0>', got 'guests=811c9dc5/0'"},
        {h + "@ dozer x=1\nend 9\n", "line 6: expected '@<tick> ...' or 'end'"},
        {h + "@5 fly x=1\nend 9\n", "ok-not"},
        {h + "end 3\n@4 resume-game\n", "line 7: text after 'end'"},
        {h + "end 3\n# a comment\n\n", "ok"},
        {h + "\n# c\n\nend x\n", "line 9: expected 'end <tick>'"},
        {"TDM-replay 1\r\n  start scenario s1\t\r\nseed 1\nfixed-dt 1\nhash-schema 3\nend 0", "ok"},
    };
    for (const Case& c : cases) {
        const std::string actual = ErrorOf(c.text);
        // This marker belongs to the unknown command `fly`: the row pins the line prefix and
        // leaves the wording after it free.
        if (c.expected == "ok-not") {
            EXPECT_TRUE(actual.starts_with("line 6: ")) << actual;
        } else {
            EXPECT_EQ(actual, c.expected) << c.text;
        }
    }
}

TEST(ReplayFile, StartNamesAreEscapedAndReadBack) {
    const auto replay = ParseReplay(
        "TDM-replay 1\nstart save my%20game%3D1.json\nseed 1\nfixed-dt 0.02\n"
        "hash-schema 3\nend 0\n",
        nullptr);
    ASSERT_TRUE(replay.has_value());
    EXPECT_EQ(replay->startKind, StartKind::kSave);
    EXPECT_EQ(replay->startName, "my game=1.json");
    EXPECT_NE(WriteReplay(*replay).find("start save my%20game%3D1.json\n"), std::string::npos);
}

TEST(ReplayFile, BuilderKeepsTheOrderingRules) {
    ReplayBuilder builder(StartKind::kScenario, "s1", 1, 0.02f, 3);
    const game::GameCommand dozer = Command("dozer x=1 y=2");
    EXPECT_TRUE(builder.AddCheckpoint(0, 1, nullptr));
    EXPECT_FALSE(builder.AddCheckpoint(0, 2, nullptr));
    EXPECT_TRUE(builder.AddCommand(0, dozer));
    EXPECT_TRUE(builder.AddCommand(0, dozer));
    // Refused because tick 0 already has commands: a checkpoint stands before the commands of its
    // tick.
    EXPECT_FALSE(builder.AddCheckpoint(0, 3, nullptr));
    EXPECT_TRUE(builder.AddCheckpoint(4, 4, nullptr));
    EXPECT_FALSE(builder.AddCommand(3, dozer));
    EXPECT_TRUE(builder.AddCommand(4, dozer));
    // A command at tick 4 needs an end of at least 5; 4 is refused, and that refusal leaves the
    // end open for the next call.
    EXPECT_FALSE(builder.SetEnd(4));
    EXPECT_TRUE(builder.SetEnd(5));
    // Once the end is set, neither another end nor a later entry is taken, even with a higher
    // tick.
    EXPECT_FALSE(builder.SetEnd(6));
    EXPECT_FALSE(builder.AddCommand(7, dozer));
    const Replay replay = builder.Finish();
    // Refused calls leave no trace: the commands are at ticks 0, 0 and 4, the checkpoints at 0 and
    // 4.
    EXPECT_EQ(replay.commands.size(), 3u);
    EXPECT_EQ(replay.checkpoints.size(), 2u);
    EXPECT_EQ(replay.endTick, 5u);

    ReplayCursor cursor(replay);
    // The bound is inclusive and what was taken is gone: the first call takes both commands at
    // tick 0, the repeated call none, and 99 the one left at tick 4.
    EXPECT_EQ(cursor.TakeUpTo(0).size(), 2u);
    EXPECT_EQ(cursor.TakeUpTo(0).size(), 0u);
    EXPECT_EQ(cursor.TakeUpTo(3).size(), 0u);
    EXPECT_EQ(cursor.TakeUpTo(99).size(), 1u);
    ASSERT_NE(FindCheckpoint(replay, 4), nullptr);
    EXPECT_EQ(FindCheckpoint(replay, 4)->hash, 4u);
    // The search wants the exact tick: 3 does not fall forward to 4, and the end tick 5 has no
    // checkpoint of its own.
    EXPECT_EQ(FindCheckpoint(replay, 3), nullptr);
    EXPECT_EQ(FindCheckpoint(replay, 5), nullptr);
}

TEST(ReplayFile, ScenarioDesignators) {
    struct Case {
        const char* text;
        bool ok;
        bool sandbox;
        std::int32_t number;
    };
    // The prefix may be missing, but a bare prefix is no designator. Numbers run from 1 to
    // 2147483647, the largest int32; one more is refused, not wrapped. A leading zero, a sign or
    // trailing text also refuses the whole text.
    const Case cases[] = {
        {"s3", true, false, 3},
        {"3", true, false, 3},
        {"sandbox2", true, true, 2},
        {"s2147483647", true, false, 2147483647},
        {"s0", false, false, 0},
        {"s03", false, false, 0},
        {"sandbox", false, false, 0},
        {"s", false, false, 0},
        {"s-3", false, false, 0},
        {"x3", false, false, 0},
        {"s2147483648", false, false, 0},
        {"s3x", false, false, 0},
        {"", false, false, 0},
    };
    for (const Case& c : cases) {
        const auto start = ParseScenarioStart(c.text);
        ASSERT_EQ(start.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(start->sandbox, c.sandbox) << c.text;
            EXPECT_EQ(start->number, c.number) << c.text;
        }
    }
}

// Seeded random replays built through the builder: the written text reads
// back into the same record and writes the same text again.
TEST(ReplayFile, RandomReplaysRoundTrip) {
    std::mt19937 random(20261217u);
    const char* commands[] = {"dozer x=1 y=2",
                              "resume-game",
                              "set-paused paused=1",
                              "set-game-speed level=2",
                              "place-building key=hotel x=12 y=9 dir=3",
                              "hire-staff profession=builder"};
    const std::size_t count = test::ScaledCount(500, 20);
    for (std::size_t n = 0; n < count; ++n) {
        std::string name;
        // 1 to 12 bytes: an empty name would be refused by the reader.
        const std::size_t length = 1 + random() % 12;
        for (std::size_t i = 0; i < length; ++i) {
            // Any byte can occur, also a newline, a blank, `%` or zero, so the name survives on
            // its line only through the percent coding.
            name.push_back(static_cast<char>(random() % 256));
        }
        float step = 0.0f;
        do {
            // A whole number from 1 to 100000 times a power of two from 2^0 down to 2^-29, for
            // example 3 * 2^-2 = 0.75. The product is exact as a float, and even the smallest
            // stays above the 0 that the reader refuses.
            step = std::ldexp(static_cast<float>(random() % 100000 + 1), -static_cast<int>(random() % 30));
        } while (!(step > 0.0f));
        // A scenario start gets a random name too, since the reader takes it without asking for a
        // designator like `s3`. The schema may come out negative and must still read back.
        ReplayBuilder builder(random() % 2 ? StartKind::kSave : StartKind::kScenario, name,
                              static_cast<std::uint32_t>(random()), step,
                              static_cast<std::int32_t>(random()));
        std::uint32_t tick = 0;
        const std::size_t entries = random() % 20;
        for (std::size_t e = 0; e < entries; ++e) {
            // A step of 0 to 2 lets several entries share a tick. A checkpoint after a command at
            // the same tick is refused by the builder; that result is dropped because the
            // comparison uses what Finish returns.
            tick += random() % 3;
            if (random() % 3 == 0) {
                SectionHashes sections{};
                const bool with_sections = random() % 2 == 0;
                if (with_sections) {
                    // The field count runs from 1 to 900, since the reader refuses a section with
                    // 0 fields; the other sections keep their initial value.
                    sections[random() % kHashSectionCount] = {static_cast<std::uint32_t>(random()),
                                                              1 + static_cast<std::uint32_t>(random() % 900)};
                }
                const std::uint64_t hash = (static_cast<std::uint64_t>(random()) << 32) | random();
                (void)builder.AddCheckpoint(tick, hash, with_sections ? &sections : nullptr);
            } else {
                (void)builder.AddCommand(tick, Command(commands[random() % std::size(commands)]));
            }
        }
        ASSERT_TRUE(builder.SetEnd(tick + 1 + random() % 5));
        const Replay replay = builder.Finish();
        const std::string text = WriteReplay(replay);
        std::string error;
        const auto read = ParseReplay(text, &error);
        ASSERT_TRUE(read.has_value()) << error << "\n" << text;
        EXPECT_EQ(read->startName, replay.startName);
        EXPECT_EQ(read->startKind, replay.startKind);
        EXPECT_EQ(read->seed, replay.seed);
        // Exact equality: the text must hold enough digits to give the same float back.
        EXPECT_EQ(read->fixedDt, replay.fixedDt);
        EXPECT_EQ(read->hashSchema, replay.hashSchema);
        EXPECT_EQ(read->endTick, replay.endTick);
        ASSERT_EQ(read->checkpoints.size(), replay.checkpoints.size());
        for (std::size_t i = 0; i < replay.checkpoints.size(); ++i) {
            EXPECT_EQ(read->checkpoints[i].tick, replay.checkpoints[i].tick);
            EXPECT_EQ(read->checkpoints[i].hash, replay.checkpoints[i].hash);
            EXPECT_EQ(read->checkpoints[i].hasSections, replay.checkpoints[i].hasSections);
            EXPECT_EQ(read->checkpoints[i].sections, replay.checkpoints[i].sections);
        }
        ASSERT_EQ(read->commands.size(), replay.commands.size());
        for (std::size_t i = 0; i < replay.commands.size(); ++i) {
            EXPECT_EQ(read->commands[i].tick, replay.commands[i].tick);
            EXPECT_EQ(game::FormatCommand(read->commands[i].command),
                      game::FormatCommand(replay.commands[i].command));
        }
        EXPECT_EQ(WriteReplay(*read), text);
    }
}

// The writer pads to 16 lower-case digits; the reader takes either case but exactly 16 digits, so
// 15 digits or a `g` give no value.
TEST(ReplayFile, Hash16) {
    EXPECT_EQ(FormatHash16(0x1f), "000000000000001f");
    EXPECT_EQ(ParseHash16("000000000000001F"), 0x1fu);
    EXPECT_FALSE(ParseHash16("00000000000001f").has_value());
    EXPECT_FALSE(ParseHash16("000000000000001g").has_value());
}

}  // namespace
}  // namespace tdm::headless
