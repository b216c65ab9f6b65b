/*
 * Exercises the sound script reader and the tables it fills, with fakes standing in for the heap,
 * the host the reader asks and the runtime that plays sounds. A test passes JSON text to
 * ReadSoundScriptDocument, inspects the SoundScript or plays from it, then calls Free and checks
 * that the heap has nothing live. The same is done after a refused read, so Free has to cope with
 * partly filled tables. Host and runtime share one heap, which lets that balance cover both
 * reading and freeing.
 */
#include "content/tuning/SoundScript.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/tuning/fakes/SoundScriptFakes.h"

namespace tdm::content {
namespace {

using Json = nlohmann::ordered_json;
using test::FakeHeap;
using test::FakeHost;
using test::FakeRuntime;
using test::PlayedSound;
using test::StartedLoop;

Json Sound(const char* sample, double volume) { return Json{{"sample", sample}, {"volume", volume}}; }

// A document using every part of the format.
Json FullDocument() {
    // Upper-case "WALK" must still find the sprite's walk animation. max_volume is a boolean and
    // the limit 2.7 a fraction, to show how they convert, and fade_time is left out so its default
    // shows. "silence" has no sounds, which is allowed for an event but not for an animation. The
    // expected values and the refusal cases below rely on these names and positions.
    Json document = {{"format", "tdm.sound_script"}, {"version", 2}};
    document["crowd"] = {{"max_number", 20}, {"max_volume", true}};
    document["groups"] = {{"group_0", {{"limit", 2.7}}}, {"group_1", {{"limit", 4}}}};
    document["sprite_sounds"] = {
        {"guest",
         {{"WALK", {{"sounds", {Sound("step_1", 0.5), Sound("step_2", 0.6), Sound("step_3", 0.7)}}}},
          {"swim", {{"group", "group_1"}, {"sounds", {Sound("splash", 1.0)}}}}}},
        {"shark", {{"bite", {{"sounds", {Sound("chomp", 0.25), Sound("splash", 0.75)}}}}}},
    };
    document["building_sounds"] = {{"bar", {{"sample", "bar_loop"}, {"volume", 0.8}, {"loop", true}}}};
    document["events"] = {{"cheer", {{"group", "group_0"}, {"sounds", {Sound("crowd", 0.9)}}}},
                          {"silence", {{"sounds", Json::array()}}}};
    return document;
}

class SoundScriptTest : public ::testing::Test {
protected:
    // The heap must be declared before the host and the runtime: members are built in declaration
    // order and both take a reference to it.
    FakeHeap heap;
    FakeHost host{heap};
    FakeRuntime runtime{heap};
    SoundScript tables;
};

TEST_F(SoundScriptTest, ReadsEveryTableAndFreesExactlyWhatItTook) {
    std::string error = "stale";
    ASSERT_TRUE(ReadSoundScriptDocument(tables, FullDocument().dump(), host, error)) << error;
    EXPECT_EQ(error, "");
    // Whatever the reader holds through the host must be given back by the time it returns, after
    // success and after refusal alike.
    EXPECT_EQ(host.held, 0);

    // A boolean counts as 0 or 1, so true gives a volume of 1. fade_time is absent and keeps 0.2.
    EXPECT_EQ(tables.crowd_max_number, 20.0f);
    EXPECT_EQ(tables.crowd_max_volume, 1.0f);
    EXPECT_EQ(tables.crowd_fade_time, 0.2f);
    ASSERT_EQ(tables.group_count, 2);
    EXPECT_EQ(tables.group_limits[0], 2);  // 2.7 truncated
    EXPECT_EQ(tables.group_limits[1], 4);

    ASSERT_EQ(tables.sprite_count, 2);
    const SpriteSounds& guest = tables.sprites[0];
    EXPECT_STREQ(guest.name, "guest");
    // The count covers the sprite's animations and not just those in the document, which names
    // two. The third gets 0 sounds and group -1, meaning no group.
    ASSERT_EQ(guest.animation_count, 3);
    EXPECT_EQ(std::vector<std::int32_t>(guest.sound_counts, guest.sound_counts + 3), (std::vector<std::int32_t>{3, 1, 0}));
    EXPECT_EQ(std::vector<std::int32_t>(guest.group_indices, guest.group_indices + 3),
              (std::vector<std::int32_t>{-1, 1, -1}));

    ASSERT_EQ(tables.building_count, 1);
    EXPECT_STREQ(tables.buildings[0].key, "bar");
    EXPECT_STREQ(tables.buildings[0].sample, "bar_loop");
    EXPECT_EQ(tables.buildings[0].volume, 0.8f);
    EXPECT_TRUE(tables.buildings[0].loop);

    ASSERT_EQ(tables.event_count, 2);
    const SoundList* cheer = tables.FindSoundList("cheer");
    ASSERT_NE(cheer, nullptr);
    // The group name is replaced by its position in the document: group_0 comes first and gives 0.
    EXPECT_EQ(cheer->group_index, 0);
    ASSERT_EQ(cheer->sound_count, 1);
    EXPECT_STREQ(cheer->samples[0], "crowd");
    EXPECT_EQ(cheer->volumes[0], 0.9f);
    const SoundList* silence = tables.FindSoundList("silence");
    ASSERT_NE(silence, nullptr);
    EXPECT_EQ(silence->sound_count, 0);
    EXPECT_EQ(tables.FindSoundList("Cheer"), nullptr);  // event names compare exactly

    // Free returns the memory, zeroes the counts and nulls the pointers. The sprite bank is not
    // consulted again, so freeing has to work from what the tables themselves hold.
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
    EXPECT_EQ(runtime.bank_lookups, 0);  // freeing does not ask the sprite bank again
    EXPECT_EQ(tables.sprite_count + tables.building_count + tables.event_count + tables.group_count, 0);
    EXPECT_EQ(tables.events, nullptr);
    EXPECT_EQ(tables.group_limits, nullptr);
    EXPECT_EQ(tables.crowd_max_number, 20.0f);  // the crowd values stay
}

TEST_F(SoundScriptTest, EachAnimationPlaysItsSoundsRoundRobinWithItsGroup) {
    std::string error;
    ASSERT_TRUE(ReadSoundScriptDocument(tables, FullDocument().dump(), host, error)) << error;

    // Sprite names match without regard to case, so "GUEST" advances the same animation as
    // "guest". The last four calls must return false and play nothing: an animation without
    // sounds, an index past the end, a negative index and an unknown sprite.
    const struct {
        const char* sprite;
        std::int32_t animation;
        bool plays;
    } calls[] = {
        {"guest", 0, true}, {"GUEST", 0, true}, {"shark", 0, true}, {"guest", 1, true}, {"guest", 0, true},
        {"guest", 0, true}, {"shark", 0, true}, {"shark", 0, true}, {"guest", 2, false}, {"guest", 3, false},
        {"guest", -1, false}, {"whale", 0, false},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(tables.PlaySpriteSound(call.sprite, call.animation, 1.0f, 2.0f, 3.0f, runtime), call.plays)
            << call.sprite << " " << call.animation;
    }
    // Each animation keeps its own position. The four calls for guest's animation 0 play step_1,
    // step_2, step_3 and step_1 again, while shark alternates between chomp and splash
    // undisturbed. The last two fields are the group's limit and index: swim belongs to group_1
    // and passes 4 and 1, and sounds without a group pass -1 for both.
    const std::vector<PlayedSound> expected = {
        {"step_1", 1, 2, 3, 0.5f, -1, -1}, {"step_2", 1, 2, 3, 0.6f, -1, -1}, {"chomp", 1, 2, 3, 0.25f, -1, -1},
        {"splash", 1, 2, 3, 1.0f, 4, 1},   {"step_3", 1, 2, 3, 0.7f, -1, -1}, {"step_1", 1, 2, 3, 0.5f, -1, -1},
        {"splash", 1, 2, 3, 0.75f, -1, -1}, {"chomp", 1, 2, 3, 0.25f, -1, -1},
    };
    EXPECT_EQ(runtime.played, expected);
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
}

TEST_F(SoundScriptTest, BuildingLoopsStartByObjectNameWithoutCase) {
    std::string error;
    ASSERT_TRUE(ReadSoundScriptDocument(tables, FullDocument().dump(), host, error)) << error;
    // The building is found through the object's name, so "BAR" matches the key "bar". Objects 8
    // and 9 must start nothing, which the single expected loop confirms.
    runtime.objects = {{7, "BAR"}, {8, "cafe"}};
    tables.StartBuildingSound(7, runtime);
    tables.StartBuildingSound(8, runtime);  // a building without a sound
    tables.StartBuildingSound(9, runtime);  // no such object
    EXPECT_EQ(runtime.loops, (std::vector<StartedLoop>{{"bar_loop", 7, 0.8f, true}}));
    StopBuildingSound(7, runtime);
    EXPECT_EQ(runtime.stopped, std::vector<std::int32_t>{7});
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
}

TEST_F(SoundScriptTest, MinimalDocumentKeepsTheCrowdDefaults) {
    // Groups and crowd may be left out, while the three sound sections are present but empty.
    // Omitting "events" is an error in the refusal cases.
    const char* text =
        R"({"format": "tdm.sound_script", "version": 2, "sprite_sounds": {}, "building_sounds": {}, "events": {}})";
    std::string error;
    ASSERT_TRUE(ReadSoundScriptDocument(tables, text, host, error)) << error;
    EXPECT_EQ(tables.crowd_max_volume, 0.75f);
    EXPECT_EQ(tables.crowd_max_number, 50.0f);
    EXPECT_EQ(tables.crowd_fade_time, 0.2f);
    EXPECT_EQ(tables.group_count, 0);
    EXPECT_EQ(tables.event_count, 0);
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
}

TEST_F(SoundScriptTest, RefusedDocumentsNameTheirProblemAndFreeCleanly) {
    // Applies one change to a fresh full document and returns its text, so cases cannot affect
    // each other.
    const auto with = [](auto change) {
        Json document = FullDocument();
        change(document);
        return document.dump();
    };
    Json many_sprites = Json::object();
    Json many_buildings = Json::object();
    // Builds 31 of each, one sprite more than the tables take. Every entry is otherwise valid, so
    // the count is the sole reason for refusal.
    for (int i = 0; i < 31; ++i) {
        many_sprites["s" + std::to_string(i)] = {{"bite", {{"sounds", {Sound("chomp", 1.0)}}}}};
        many_buildings["b" + std::to_string(i)] = {{"sample", "bar_loop"}, {"volume", 1.0}, {"loop", false}};
    }
    // With s30 removed, 30 sprites pass, and the case using them fails on its 31 buildings
    // instead.
    Json thirty_sprites = many_sprites;
    thirty_sprites.erase("s30");
    Json twenty_buildings = many_buildings;
    for (int i = 20; i < 31; ++i) {
        twenty_buildings.erase("b" + std::to_string(i));
    }
    // Makes each generated sprite known to the host with the animation its entry uses; otherwise
    // the case with 30 sprites could stop at "sprite not found".
    for (int i = 0; i < 31; ++i) {
        host.sprites["s" + std::to_string(i)] = {"bite"};
    }
    struct Case {
        std::string text;
        std::string message;
    };
    // Missing keys and wrong types surface as the JSON library's own exception text, so these
    // expectations depend on its wording. 1e10 would fit a float but is refused as a limit, since
    // limits are stored as integers. "walk" collides with the existing "WALK" because animation
    // names ignore case, whereas "Group_1" does not match "group_1". The cut-off text is 63
    // characters long, so its error is at column 64; the comment case shows that comments are not
    // accepted.
    const Case cases[] = {
        {with([](Json& d) { d["version"] = 1; }), "not a sound script document"},
        {with([](Json& d) { d["format"] = "tdm.sound"; }), "not a sound script document"},
        {with([](Json& d) { d.erase("format"); }), "[json.exception.out_of_range.403] key 'format' not found"},
        {with([](Json& d) { d.erase("events"); }), "[json.exception.out_of_range.403] key 'events' not found"},
        {with([&](Json& d) { d["sprite_sounds"] = many_sprites; }), "too many sprites"},
        {with([&](Json& d) { d["sprite_sounds"] = thirty_sprites; d["building_sounds"] = many_buildings; }),
         "too many buildings"},
        {with([](Json& d) { d["sprite_sounds"]["whale"] = Json::object(); }), "sprite not found"},
        {with([](Json& d) { d["sprite_sounds"]["guest"]["run"] = {{"sounds", {Sound("step_1", 1)}}}; }),
         "animation not found"},
        {with([](Json& d) { d["sprite_sounds"]["guest"]["idle"] = {{"sounds", Json::array()}}; }),
         "zero sound count"},
        {with([](Json& d) { d["sprite_sounds"]["guest"]["walk"] = {{"sounds", {Sound("step_1", 1)}}}; }),
         "animation sounds given twice"},
        {with([](Json& d) { d["sprite_sounds"]["guest"]["swim"]["group"] = "Group_1"; }),
         "sound script names a group it does not define"},
        {with([](Json& d) { d["events"]["cheer"]["group"] = "group_9"; }),
         "sound script names a group it does not define"},
        {with([](Json& d) { d["sprite_sounds"]["shark"]["bite"]["sounds"][1]["sample"] = "roar"; }),
         "sound not found"},
        {with([](Json& d) { d["building_sounds"]["bar"]["sample"] = "roar"; }), "building sound not found"},
        {with([](Json& d) { d["building_sounds"]["bar"]["loop"] = 1; }),
         "[json.exception.type_error.302] type must be boolean, but is number"},
        {with([](Json& d) { d["groups"]["group_0"]["limit"] = 1e10; }),
         "number outside engine range: 10000000000.0"},
        {with([](Json& d) { d["sprite_sounds"]["shark"]["bite"]["sounds"][0]["volume"] = -1e39; }),
         "number outside engine range: -1e+39"},
        {with([](Json& d) { d["building_sounds"]["bar"]["volume"] = 1e300; }), "number outside engine range: 1e+300"},
        {with([](Json& d) { d["crowd"]["fade_time"] = 3.5e38; }), "number outside engine range: 3.5e+38"},
        {with([](Json& d) { d["groups"]["group_0"] = Json::object(); }),
         "[json.exception.out_of_range.403] key 'limit' not found"},
        {with([](Json& d) { d["events"]["cheer"]["sounds"] = "crowd"; }),
         "[json.exception.type_error.303] incompatible ReferenceType for get_ref, actual type is string"},
        {R"({"format": "tdm.sound_script", "version": 2, "sprite_sounds": {)",
         "[json.exception.parse_error.101] parse error at line 1, column 64: syntax error while parsing object key - "
         "unexpected end of input; expected string literal"},
        {R"({"format": "tdm.sound_script", /* no */ "version": 2})",
         "[json.exception.parse_error.101] parse error at line 1, column 32: syntax error while parsing object key - "
         "invalid literal; last read: '\"tdm.sound_script\", /'; expected string literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // New tables for each case keep leftovers of one refusal from hiding a leak in the next.
        SoundScript fresh;
        std::string error;
        EXPECT_FALSE(ReadSoundScriptDocument(fresh, c.text, host, error));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(host.held, 0);
        // Freeing after a failure is the caller's task: the reader may return false with some
        // tables already allocated.
        fresh.Free(runtime);
        EXPECT_EQ(heap.Live(), 0u);
    }
}

TEST_F(SoundScriptTest, EveryFailedAllocationFailsCleanly) {
    const std::string text = FullDocument().dump();
    std::string error;
    {
        // One full successful run measures how many allocations the document needs. It is freed at
        // once so the heap is balanced before the failing runs begin.
        SoundScript probe;
        ASSERT_TRUE(ReadSoundScriptDocument(probe, text, host, error)) << error;
        probe.Free(runtime);
    }
    const std::size_t needed = heap.Allocations();
    // Guards the loop below: if the count were near zero, hardly any failure point would be tried
    // and the test would still pass.
    ASSERT_GT(needed, 20u);
    // Each budget from 0 to needed - 1 falls short of the full run, so the failure moves through
    // the reader one allocation at a time. Every stop must give the same message, release what the
    // host holds and leave tables that Free can empty.
    for (std::size_t budget = 0; budget < needed; ++budget) {
        SCOPED_TRACE(budget);
        heap.SetBudget(budget);
        SoundScript fresh;
        EXPECT_FALSE(ReadSoundScriptDocument(fresh, text, host, error));
        EXPECT_EQ(error, "allocation failed");
        EXPECT_EQ(host.held, 0);
        fresh.Free(runtime);
        EXPECT_EQ(heap.Live(), 0u);
    }
}

TEST_F(SoundScriptTest, SpriteWithMoreAnimationsThanAnArrayHoldsIsRefused) {
    // The bank reports one animation more than an array may hold. The document's entry for this
    // sprite is empty, so the refused count comes from the host's sprite data and not from the
    // JSON.
    host.sprites["crowd"] = std::vector<std::string>(kMaxSoundScriptArrayCount + 1, "cheer");
    Json document = FullDocument();
    document["sprite_sounds"]["crowd"] = Json::object();
    std::string error;
    EXPECT_FALSE(ReadSoundScriptDocument(tables, document.dump(), host, error));
    EXPECT_EQ(error, "invalid array count");
    tables.Free(runtime);
    EXPECT_EQ(heap.Live(), 0u);
}

}  // namespace
}  // namespace tdm::content
