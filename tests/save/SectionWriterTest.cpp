/*
 * Runs short field callbacks through WriteSectionRecord and compares the dumped JSON with literal
 * text. The target is an ordered_json, which keeps insertion order, so these comparisons pin the
 * order of members as well as their values. Labels decide the place of a value: dots open objects,
 * and "[]" picks a list element by how often that label has been used in the current scope. The
 * last test goes round WriteSectionRecord, builds SectionWriter directly and checks random label
 * sequences against a Python script.
 */
#include "save/SectionWriter.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>

#include "support/TestSupport.h"

namespace tdm::save {
namespace {

using nlohmann::ordered_json;

// Writes one record without a context and returns its compact dump. Each call also checks that the
// result is true exactly when the error text is empty; a failure reaches the test only if it
// passes `error`, since the dump is returned either way.
std::string Write(const char* record, const std::function<void(SectionWriter&)>& fields, std::string* error = nullptr) {
    ordered_json target;
    std::string text;
    const bool ok = WriteSectionRecord(record, nullptr, target, text, fields);
    EXPECT_EQ(ok, text.empty());
    if (error != nullptr) {
        *error = text;
    }
    return target.dump();
}

TEST(SectionWriterTest, LabelsBuildObjectsAndLists) {
    EXPECT_EQ(Write("CleaningManager",
                    [](SectionWriter& w) {
                        for (const char* side : {"top", "bottom", "left", "right"}) {
                            w.WriteInt(std::string("strike_area.") + side, 1);
                        }
                    }),
              R"({"strike_area":{"top":1,"bottom":1,"left":1,"right":1}})");
    EXPECT_EQ(Write("EventManager",
                    [](SectionWriter& w) {
                        w.Child("current_events") = 7;  // not an array: the first "[]" replaces it
                        for (int i = 0; i < 5; ++i) {
                            w.WriteInt("current_events[]", i);
                        }
                    }),
              R"({"current_events":[0,1,2,3,4]})");
    EXPECT_EQ(Write("RepairManager",
                    [](SectionWriter& w) {
                        // The list starts with two empty objects, so the first two "x" writes fill
                        // those and the third has to append an element.
                        w.Child("work_points") = ordered_json::array({ordered_json::object(), ordered_json::object()});
                        for (int i = 0; i < 3; ++i) {
                            w.WriteInt("work_points[].x", i);
                        }
                        // Counts belong to the whole label, not to the list: "x" has already
                        // reached element 2, but this is the first use of "work_points[].y.z", so
                        // the 9 lands in element 0.
                        w.WriteInt("work_points[].y.z", 9);  // one member name after "[]."
                    }),
              R"({"work_points":[{"x":0,"y.z":9},{"x":1},{"x":2}]})");
}

TEST(SectionWriterTest, ValueFormsAndTheFirstError) {
    std::string error;
    const std::string written = Write(
        "CleaningManager",
        [](SectionWriter& w) {
            // A bool other than 0 or 1 is still written as true, but it sets the error. The 3 on
            // the next line is just as wrong and leaves the error alone, because the first one is
            // kept.
            w.WriteBool("urgent", 2);
            w.WriteBool("other", 3);
            w.WriteUnsigned("all_ones", 0xFFFFFFFFu);
            w.WriteInt("minus", -1);
            // JSON has no NaN, so the value is written as text holding its 32 bits in hex: a quiet
            // NaN gives "f32:7fc00000".
            w.WriteFloat("nan", std::numeric_limits<float>::quiet_NaN());
            // A null pointer is accepted with a count of 0, and the member still appears, as an
            // empty list.
            w.WriteIntArray("none", nullptr, 0);
            const float floats[] = {0.5f, -0.0f};
            w.WriteFloatArray("floats", floats, 2);
            // Shows that an earlier error does not stop later fields from being written.
            w.WriteInt("after", 1);
        },
        &error);
    EXPECT_EQ(written,
              R"({"urgent":true,"other":true,"all_ones":4294967295,"minus":-1,"nan":"f32:7fc00000","none":[],)"
              R"("floats":[0.5,-0.0],"after":1})");
    EXPECT_EQ(error, "CleaningManager.urgent: bool value 2");

    EXPECT_EQ(Write("Weather",
                    [](SectionWriter& w) {
                        // In "Weather" the member "state" is written as a name, so 5 becomes
                        // "thunderstorm". The match is on the exact label: "previous_state" and
                        // "state_copy" stay numbers.
                        w.WriteUnsigned("state", 5);
                        w.WriteUnsigned("previous_state", 6);
                        w.WriteUnsigned("a", 0xFFFFFFFFu);
                        w.WriteInt("state_copy", 5);
                    }),
              R"({"state":"thunderstorm","previous_state":6,"a":4294967295,"state_copy":5})");
    // All ones in "state" comes out as -1, whereas the plain member "a" above keeps 4294967295.
    EXPECT_EQ(Write("Weather", [](SectionWriter& w) { w.WriteUnsigned("state", 0xFFFFFFFFu); }), R"({"state":-1})");
}

TEST(SectionWriterTest, ListScopesCountLabelsPerElement) {
    const std::string written = Write("RepairManager", [](SectionWriter& w) {
        // The two "tally[]" writes stand on either side of a list scope and must still fill
        // elements 0 and 1, so the outer counts have to survive the scope.
        w.WriteInt("tally[]", 1);
        w.WriteList("jobs", 4, [&w](std::size_t i) {
            w.WriteInt("type", static_cast<std::int32_t>(i));
            // Counts start afresh in each job, so 5 and 6 go to elements 0 and 1 every time. With
            // counts shared between jobs, the second job would begin at element 2.
            w.WriteInt("work_points[].x", 5);
            w.WriteInt("work_points[].x", 6);
        });
        w.WriteInt("tally[]", 2);
        // A list of no elements never calls the callback but still leaves "empty":[] in the
        // record.
        w.WriteList("empty", 0, [](std::size_t) {});
    });
    EXPECT_EQ(written,
              R"({"tally":[1,2],"jobs":[)"
              R"({"type":"inspection","work_points":[{"x":5},{"x":6}]},)"
              R"({"type":"scenery","work_points":[{"x":5},{"x":6}]},)"
              R"({"type":"breakdown","work_points":[{"x":5},{"x":6}]},)"
              R"({"type":"watering","work_points":[{"x":5},{"x":6}]}],"empty":[]})");
}

TEST(SectionWriterTest, TextsThroughTheContext) {
    world_save::WriteContext context;
    // The angle brackets mark each text that went through the converter, so the expected strings
    // show which ones did and which did not.
    context.to_utf8 = [](std::string_view text) { return "<" + std::string(text) + ">"; };
    ordered_json target;
    std::string error;
    ASSERT_TRUE(WriteSectionRecord("FerryManager", &context, target, error, [](SectionWriter& w) {
        char keyword[64] = "beach";
        char full[64];
        // Fills all 64 characters and leaves no terminating zero, so the text has to end at the
        // size of the field.
        std::fill(std::begin(full), std::end(full), 'k');
        w.WriteFixedText("guest_keywords[]", keyword);
        w.WriteFixedText("guest_keywords[]", full);
    }));
    EXPECT_EQ(target["guest_keywords"][0], "<beach>");
    EXPECT_EQ(target["guest_keywords"][1], "<" + std::string(64, 'k') + ">");
    // A row of slots in one step gives the list the slots give one by one;
    // an empty slot is "" without a conversion.
    char slots[4][64] = {"beach", "", "sea\0tail", ""};
    std::fill(std::begin(slots[3]), std::end(slots[3]), 'k');
    ordered_json one_by_one;
    ASSERT_TRUE(WriteSectionRecord("FerryManager", &context, one_by_one, error, [&](SectionWriter& w) {
        for (const char* slot : slots) w.WriteFixedText("guest_keywords[]", slot);
    }));
    // `target` still holds the previous record. The dumps compared below contain only the new
    // members, so each call has to replace the old content.
    ASSERT_TRUE(WriteSectionRecord("FerryManager", &context, target, error, [&](SectionWriter& w) {
        w.WriteFixedTexts("guest_keywords", slots[0], 4, sizeof slots[0]);
    }));
    EXPECT_EQ(target.dump(), one_by_one.dump());
    EXPECT_EQ(target.dump(), R"({"guest_keywords":["<beach>","","<sea>","<)" + std::string(64, 'k') + R"(>"]})");
    ASSERT_TRUE(WriteSectionRecord("FeedbackManager", &context, target, error, [](SectionWriter& w) {
        // The explicit length of 9 keeps the zero unit and "tail" in the string. The text is cut
        // at that zero and comes out without angle brackets, as wide text does not use to_utf8.
        w.WriteWideOrNarrowText(1, std::u16string(u"caf\u00e9\0tail", 9), "narrow");
    }));
    EXPECT_EQ(target.dump(), R"({"wide":true,"text":"café"})");
    ASSERT_TRUE(WriteSectionRecord("FeedbackManager", &context, target, error, [](SectionWriter& w) {
        // With flag 0 the narrow text is used: four bytes are cut at the zero to "ab" and then
        // converted to "<ab>".
        w.WriteWideOrNarrowText(0, u"wide", std::string_view("ab\0c", 4));
    }));
    EXPECT_EQ(target.dump(), R"({"wide":false,"text":"<ab>"})");
}

// Random label sequences against the transcription of Child.
TEST(SectionWriterTest, LabelResolutionAgreesWithTheTranscription) {
    const char* labels[] = {"x", "y", "p.x", "p.q.y", "q.z", "l[]", "p.l[]", "m[].x", "m[].y", "p.m[].z",
                            "m[].x.y", "q.m[].x", "z"};
    // The fixed seed gives the same sequences on every run, so a failing one can be repeated.
    std::mt19937 random(66);
    std::ostringstream cases;
    std::vector<std::string> answers;
    for (int c = 0; c < 300; ++c) {
        ordered_json target = ordered_json::object();
        std::string error;
        // Each sequence needs its own writer and target, because label counts and earlier members
        // would otherwise carry over into the next answer.
        SectionWriter writer("Test", nullptr, target, error);
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            const char* label = labels[random() % std::size(labels)];
            cases << (i > 0 ? " " : "") << label;
            // The stored value is the label's position in the sequence, so the dump shows which
            // label filled which place.
            writer.Child(label) = i;
        }
        cases << "\n";
        answers.push_back(target.dump());
    }
    test::ExpectProgramAnswers({TDM_PYTHON, TDM_SECTION_WRITER_SCRIPT}, cases.str(), answers, "sequence");
}

}  // namespace
}  // namespace tdm::save
