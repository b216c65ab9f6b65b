// The sink of stages that run ahead of their turn: what they see of the pack
// before their work is carried out, the order in which it reaches the pack,
// failures of the pack, the bound on held-back bytes and stopping.
#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "convert/DeferredSink.h"
#include "convert/MemorySink.h"

namespace tdm::convert {
namespace {

using Event = DeferredSink::Event;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

std::vector<std::string> Listed(PackSink& sink) {
    std::vector<std::string> paths;
    std::string error;
    EXPECT_TRUE(sink.ListFiles(paths, error)) << error;
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(DeferredSinkTest, StagesSeeTheirOwnWorkAndThePackGetsItInOrderWhenCarriedOut) {
    test::MemorySink pack;
    pack.files["old.txt"] = "old";
    pack.files["kept.txt"] = "kept";
    DeferredSink deferred(pack, 1 << 20);
    std::string error;
    ASSERT_TRUE(deferred.WriteFile("a.txt", Bytes("first"), error));
    deferred.Progress("sprites", 1, 2);
    ASSERT_TRUE(deferred.RemoveFile("old.txt"));
    ASSERT_TRUE(deferred.WriteFile("a.txt", Bytes("second"), error));
    ASSERT_TRUE(deferred.ReplaceFile("b.txt", Bytes("whole"), error));
    deferred.EndStage(false, "broken");

    // Nothing reached the pack yet; the stages read their own work over it.
    EXPECT_EQ(pack.writes, 0);
    EXPECT_EQ(pack.files.count("old.txt"), 1u);
    EXPECT_EQ(Text(deferred.ReadFile("a.txt")), "second");
    EXPECT_EQ(Text(deferred.ReadFile("old.txt")), "(none)");
    EXPECT_EQ(Text(deferred.ReadFile("kept.txt")), "kept");
    EXPECT_EQ(Listed(deferred), (std::vector<std::string>{"a.txt", "b.txt", "kept.txt"}));

    struct Expected {
        Event::Kind kind;
        std::string path;
    };
    const std::vector<Expected> expected = {
        {Event::Kind::kWrite, "a.txt"},   {Event::Kind::kProgress, "sprites"}, {Event::Kind::kRemove, "old.txt"},
        {Event::Kind::kWrite, "a.txt"},   {Event::Kind::kReplace, "b.txt"},    {Event::Kind::kStageEnd, ""},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Event event;
        ASSERT_TRUE(deferred.Next(event)) << i;
        EXPECT_EQ(event.kind, expected[i].kind) << i;
        EXPECT_EQ(event.path, expected[i].path) << i;
        if (event.kind == Event::Kind::kProgress) {
            EXPECT_EQ(event.done, 1);
            EXPECT_EQ(event.total, 2);
        }
        if (event.kind == Event::Kind::kStageEnd) {
            EXPECT_FALSE(event.succeeded);
            EXPECT_EQ(event.error, "broken");
        }
        ASSERT_TRUE(deferred.Apply(event, error)) << i << ": " << error;
        if (i == 0) {
            // The later write of the same path is still held back.
            EXPECT_EQ(pack.files.at("a.txt"), "first");
            EXPECT_EQ(Text(deferred.ReadFile("a.txt")), "second");
        }
    }
    EXPECT_EQ(pack.order, (std::vector<std::string>{"a.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(pack.files.at("a.txt"), "second");
    EXPECT_EQ(pack.files.count("old.txt"), 0u);
    // Carried out, the reads go to the pack.
    EXPECT_EQ(Text(deferred.ReadFile("b.txt")), "whole");
    EXPECT_EQ(Listed(deferred), (std::vector<std::string>{"a.txt", "b.txt", "kept.txt"}));
}

TEST(DeferredSinkTest, ThePacksRefusalComesBackWhenTheWorkIsCarriedOut) {
    test::MemorySink pack;
    pack.failing_write = "x.txt";
    DeferredSink deferred(pack, 1 << 20);
    std::string error;
    EXPECT_TRUE(deferred.WriteFile("x.txt", Bytes("refused later"), error));
    Event event;
    ASSERT_TRUE(deferred.Next(event));
    EXPECT_FALSE(deferred.Apply(event, error));
    EXPECT_EQ(error, "mem:x.txt: cannot write");
}

TEST(DeferredSinkTest, AWriteBeyondTheBudgetWaitsAndStoppingEndsIt) {
    test::MemorySink pack;
    DeferredSink deferred(pack, 100);
    std::string first_error;
    std::string second_error;
    bool second = true;
    std::thread stage([&] {
        // The first write fits even though it alone is larger than the budget.
        EXPECT_TRUE(deferred.WriteFile("big.bin", std::vector<std::uint8_t>(150, 1), first_error));
        second = deferred.WriteFile("next.bin", std::vector<std::uint8_t>(10, 2), second_error);
    });
    Event event;
    ASSERT_TRUE(deferred.Next(event));
    EXPECT_EQ(event.path, "big.bin");
    // The first write is not carried out, so the second cannot be held too.
    deferred.Stop();
    stage.join();
    EXPECT_FALSE(second);
    EXPECT_EQ(second_error, "the import stopped");
    EXPECT_FALSE(deferred.Next(event));
    std::string error;
    EXPECT_FALSE(deferred.WriteFile("late.bin", Bytes("x"), error));
    EXPECT_EQ(pack.writes, 0);
}

TEST(DeferredSinkTest, CarryingOutFreesTheBudgetForTheNextWrite) {
    test::MemorySink pack;
    DeferredSink deferred(pack, 100);
    std::thread stage([&] {
        std::string error;
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(deferred.WriteFile("f" + std::to_string(i), std::vector<std::uint8_t>(80, 3), error));
        }
        deferred.EndStage(true, {});
    });
    Event event;
    std::string error;
    int writes = 0;
    while (deferred.Next(event) && event.kind != Event::Kind::kStageEnd) {
        EXPECT_TRUE(deferred.Apply(event, error)) << error;
        ++writes;
    }
    stage.join();
    EXPECT_EQ(writes, 5);
    EXPECT_EQ(pack.order, (std::vector<std::string>{"f0", "f1", "f2", "f3", "f4"}));
}

}  // namespace
}  // namespace tdm::convert
