// The map view's save section: member order with and without queued
// blocks, the lock and move bytes, the reader's cases, and the fixture's
// fault files against the python3 transcription's first errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/map/MapView.h"
#include "render/map/MapViewSection.h"
#include "save/SaveSectionFiles.h"

namespace tdm::render {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// An ordered_json walks its members in the order they were inserted, while a plain json sorts them
// by key, so order can only be checked on the former.
std::vector<std::string> Members(const ordered_json& section) {
    std::vector<std::string> members;
    for (const auto& member : section.items()) {
        members.push_back(member.key());
    }
    return members;
}

// The fields get values that differ from each other, so two swapped members would show up. The
// fractions are exact in binary and survive the trip through JSON text. `moving` keeps its
// starting value.
void SetUpView(MapView& view) {
    MapCamera& camera = view.camera;
    camera.camera_x = 1024;
    camera.camera_y = 2050;
    camera.exact_x = 1024.5f;
    camera.exact_y = 2050.25f;
    camera.velocity_x = -3.5f;
    camera.velocity_y = 0.125f;
    camera.locked = 1;
    camera.move_duration = 2.5f;
    camera.move_start_time = 40.75f;
    camera.move_start_x = 900;
    camera.move_start_y = 1800;
    camera.move_target_x = 1100;
    camera.move_target_y = 2200;
    view.cache().SetLastServedTime(41.0f);
    view.guests_drawn = 17;
}

TEST(MapViewSectionTest, TheQueueFollowsTheVelocityOrComesLast) {
    MapView view;
    SetUpView(view);
    ordered_json section;
    std::string error;
    ASSERT_TRUE(WriteViewSection(view, section, error)) << error;
    // With nothing queued, "burn_queue" is an empty array at the end; with blocks queued, it moves
    // up to fourth place, right after the velocity.
    EXPECT_EQ(Members(section), (std::vector<std::string>{"camera", "position", "velocity", "locked", "moving",
                                                          "move_duration", "move_start_time", "move_start",
                                                          "move_destination", "last_unburn_time", "guests_drawn",
                                                          "burn_queue"}));
    EXPECT_EQ(section["burn_queue"].dump(), "[]");

    view.cache().EnqueueRebuildBlocks({5, 9, 1023});
    ASSERT_TRUE(WriteViewSection(view, section, error)) << error;
    EXPECT_EQ(Members(section)[3], "burn_queue");
    EXPECT_EQ(section["burn_queue"].dump(), "[5,9,1023]");
    // What the fixture's valid section holds, member for member.
    EXPECT_EQ(json::parse(section.dump()), tdm::test::ReadSaveSectionFile("view_valid.json"));

    MapView other;
    std::vector<std::int32_t> blocks;
    ASSERT_TRUE(ReadViewSection(json::parse(section.dump()), other, blocks, error)) << error;
    EXPECT_EQ(blocks, (std::vector<std::int32_t>{5, 9, 1023}));
    // The reader hands the blocks to its caller and leaves the cache's queue empty. They are
    // queued by hand below, and only then can the second write match the first text exactly.
    EXPECT_EQ(other.cache().RebuildQueueLength(), 0u);
    ordered_json again;
    other.cache().EnqueueRebuildBlocks(blocks);
    ASSERT_TRUE(WriteViewSection(other, again, error)) << error;
    EXPECT_EQ(again.dump(), section.dump());
}

// The write stops at the bad byte: that member is present but null, and nothing comes after it.
TEST(MapViewSectionTest, ALockOrMoveByteAboveOneEndsTheWrite) {
    for (const char* member : {"locked", "moving"}) {
        MapView view;
        SetUpView(view);
        (std::string(member) == "locked" ? view.camera.locked : view.camera.moving) = 2;
        ordered_json section;
        std::string error;
        EXPECT_FALSE(WriteViewSection(view, section, error));
        EXPECT_EQ(error, "DUzodev." + std::string(member) + ": bool value 2");
        EXPECT_TRUE(section[member].is_null());
        EXPECT_EQ(Members(section).back(), member);
    }
}

// The reader starts from a filled view and a list holding 77, so the expected zeros and empty
// lists show that it overwrites old state. Missing members read as zero without an error. A bad
// queue entry reports an error yet keeps its place: 2.5 becomes 0, true becomes 1, and 4294967295
// wraps to -1.
TEST(MapViewSectionTest, ReaderCases) {
    struct Case {
        const char* what;
        json section;
        const char* error;
        std::vector<std::int32_t> blocks;
        std::int32_t camera_x;
        std::uint8_t locked;
    };
    const Case cases[] = {
        {"a short camera", {{"camera", {10}}}, "DUzodev.camera: not a pair", {}, 0, 0},
        {"no camera", json::object(), "", {}, 0, 0},
        {"queue members", {{"burn_queue", {3, 2.5, true, 4294967295u}}}, "DUzodev.burn_queue: not an integer",
         {3, 0, 1, -1}, 0, 0},
        {"a null in the queue", {{"burn_queue", {nullptr}}}, "DUzodev.burn_queue: not an integer", {0}, 0, 0},
        {"locked true", {{"locked", true}, {"camera", {6, 8}}}, "", {}, 6, 1},
        {"locked 1", {{"locked", 1}}, "", {}, 0, 1},
        {"not an object", json::array({1, 2}), "", {}, 0, 0},
    };
    for (const Case& c : cases) {
        MapView view;
        SetUpView(view);
        std::vector<std::int32_t> blocks = {77};
        std::string error;
        EXPECT_EQ(ReadViewSection(c.section, view, blocks, error), std::string(c.error).empty()) << c.what;
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(blocks, c.blocks) << c.what;
        EXPECT_EQ(view.camera.camera_x, c.camera_x) << c.what;
        // Only the case with the pair {6, 8} yields a y; a camera of the wrong length leaves both
        // coordinates at 0.
        EXPECT_EQ(view.camera.camera_y, c.camera_x == 6 ? 8 : 0) << c.what;
        EXPECT_EQ(view.camera.locked, c.locked) << c.what;
        EXPECT_EQ(view.cache().LastServedTime(), 0.0f) << c.what;
    }
}

TEST(MapViewSectionTest, EachFaultFileGivesTheTranscriptionsFirstError) {
    const json reasons = tdm::test::ReadSaveSectionFile("view_reasons.json")["faults"];
    // Without a minimum count, an empty list of reasons would let the loop pass without testing
    // anything.
    ASSERT_GE(reasons.size(), 8u);
    for (const auto& [reason, text] : reasons.items()) {
        MapView view;
        std::vector<std::int32_t> blocks;
        std::string error;
        // The key in the reasons file doubles as part of the fault file's name, so each entry
        // needs a matching file.
        EXPECT_FALSE(ReadViewSection(tdm::test::ReadSaveSectionFile("view_" + reason + ".json"), view, blocks, error))
            << reason;
        EXPECT_EQ(error, text.get<std::string>()) << reason;
    }
}

}  // namespace
}  // namespace tdm::render
