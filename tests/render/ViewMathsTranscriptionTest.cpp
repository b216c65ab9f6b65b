// The map view's numeric functions and a 240-frame camera trace against an
// independent Python transcription (tests/fixtures/view_maths.py), bit for bit.
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/CaseLines.h"
#include "render/MapCamera.h"
#include "render/SpriteMaths.h"
#include "render/ViewProjection.h"

namespace tdm::render {
namespace {

// Comparing bit patterns is stricter than ==, which takes 0.0 and -0.0 as equal and never finds a
// NaN equal to itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }
std::uint64_t Bits(double d) { return std::bit_cast<std::uint64_t>(d); }

// field points into samples, so the two must live together. A copy of this struct would still
// point at the original's bytes.
struct StoredField {
    std::vector<std::uint8_t> samples;
    HeightField field;
};

// Each line names a function and carries its inputs followed by the expected results. Fields,
// camera, renderer size and the current trace field persist between lines, so order matters: a
// field line must precede the lines that use its number, and trace-init must precede its trace
// lines. The first failed ASSERT ends the test, and the line's text in the message identifies the
// case.
TEST(ViewMathsTranscriptionTest, EveryFunctionAndTheCameraTraceAgree) {
    const std::vector<test::CaseLine> lines = test::ReadCaseLines(TDM_VIEW_MATHS_CASES);
    ASSERT_FALSE(lines.empty()) << TDM_VIEW_MATHS_CASES;
    std::map<std::int64_t, StoredField> fields;
    std::map<std::string, int> counts;
    MapCamera camera;
    RendererSize renderer;
    const HeightField* trace_field = nullptr;
    for (const test::CaseLine& c : lines) {
        ++counts[c.name];
        const std::string& at = c.text;
        if (c.name == "field") {
            // Samples are appended, so a field number is meant to be defined only once; a second
            // definition would add its bytes after the first.
            StoredField& stored = fields[c.Int(0)];
            const std::string& hex = c.values.at(6);
            if (hex != "-") {
                // Two hex digits make one sample: "0aff" gives 10 and 255. A lone "-" stands for a
                // field without samples and leaves the pointer null.
                for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
                    stored.samples.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
                }
            }
            // The pointer is taken only after the last push_back, since growing the vector could
            // move its buffer.
            stored.field = HeightField{static_cast<std::int32_t>(c.Int(1)), static_cast<std::int32_t>(c.Int(2)),
                                       hex == "-" ? nullptr : stored.samples.data(),
                                       static_cast<std::int32_t>(c.Int(3)), static_cast<std::int32_t>(c.Int(4)),
                                       c.Float(5)};
        } else if (c.name == "height") {
            // at() throws for a number that no field line has defined, where [] would quietly test
            // against an empty field.
            const HeightField& f = fields.at(c.Int(0)).field;
            ASSERT_EQ(Bits(TerrainHeightAt(f, static_cast<std::int32_t>(c.Int(1)), static_cast<std::int32_t>(c.Int(2)))),
                      c.Bits(3))
                << at;
        } else if (c.name == "depth") {
            const HeightField& f = fields.at(c.Int(0)).field;
            ASSERT_EQ(WorldDepth(f, static_cast<std::int32_t>(c.Int(1)), static_cast<std::int32_t>(c.Int(2)),
                                 WorldPoint{c.Float(3), c.Float(4), 0.0f}),
                      c.Int(5))
                << at;
        } else if (c.name == "rowdepth") {
            ASSERT_EQ(RowDepth(static_cast<std::int32_t>(c.Int(0)), static_cast<std::int32_t>(c.Int(1)),
                               static_cast<std::int32_t>(c.Int(2)), static_cast<std::int32_t>(c.Int(3))),
                      c.Int(4))
                << at;
        } else if (c.name == "bias") {
            const auto d = static_cast<std::int32_t>(c.Int(0));
            const auto b = static_cast<std::int32_t>(c.Int(1));
            // Both bias functions get the same inputs but have their own expected columns, 2 and
            // 3.
            ASSERT_EQ(AddDepthBias(d, b), c.Int(2)) << at;
            ASSERT_EQ(AddDepthBias8(d, b), c.Int(3)) << at;
        } else if (c.name == "search") {
            const HeightField& f = fields.at(c.Int(0)).field;
            const WorldPoint p =
                ScreenToWorldSearch(f, static_cast<std::int32_t>(c.Int(1)), static_cast<std::int32_t>(c.Int(2)));
            ASSERT_EQ(Bits(p.x), c.Bits(3)) << at;
            ASSERT_EQ(Bits(p.y), c.Bits(4)) << at;
            // The search leaves height unset at 0; this plain comparison would accept -0 as well,
            // unlike the bit checks on x and y.
            ASSERT_EQ(p.z, 0.0f) << at;
        } else if (c.name == "tile") {
            const HeightField& f = fields.at(c.Int(0)).field;
            const IntPair p = TileToWorld(f, static_cast<std::uint32_t>(c.Int(1)), static_cast<std::uint32_t>(c.Int(2)),
                                          static_cast<std::uint32_t>(c.Int(3)));
            ASSERT_EQ(p, (IntPair{static_cast<std::int32_t>(c.Int(4)), static_cast<std::int32_t>(c.Int(5))})) << at;
        } else if (c.name == "conv") {
            ASSERT_EQ(DoubleToInt64OrZero(c.Double(0)), c.Int(1)) << at;
            ASSERT_EQ(DoubleToInt32Saturating(c.Double(0)), c.Int(2)) << at;
        } else if (c.name == "dir") {
            ASSERT_EQ(DirectionIndex(c.Float(0), c.Float(1), static_cast<std::int32_t>(c.Int(2))), c.Int(3)) << at;
        } else if (c.name == "anim") {
            // Columns 0 to 5 are inputs and 6 to 9 results. The flags are stored as integers, so
            // != 0 turns them into bool before comparing.
            const AnimationStep step =
                AnimationFrameStep(c.Float(0), c.Float(1), static_cast<std::int32_t>(c.Int(2)), c.Float(3),
                                   static_cast<std::int32_t>(c.Int(4)), static_cast<std::int32_t>(c.Int(5)));
            ASSERT_EQ(Bits(step.start), c.Bits(6)) << at;
            ASSERT_EQ(step.frame, c.Int(7)) << at;
            ASSERT_EQ(step.finished, c.Int(8) != 0) << at;
            ASSERT_EQ(step.wrapped, c.Int(9) != 0) << at;
        } else if (c.name == "smooth") {
            ASSERT_EQ(Bits(SmoothStep(c.Double(0))), c.Bits(1)) << at;
        } else if (c.name == "visible") {
            const IntRect r = VisibleBlockRect(
                static_cast<std::int32_t>(c.Int(0)), static_cast<std::int32_t>(c.Int(1)),
                static_cast<std::int32_t>(c.Int(2)), static_cast<std::int32_t>(c.Int(3)),
                static_cast<std::int32_t>(c.Int(4)), static_cast<std::int32_t>(c.Int(5)));
            ASSERT_EQ(r, (IntRect{static_cast<std::int32_t>(c.Int(6)), static_cast<std::int32_t>(c.Int(7)),
                                  static_cast<std::int32_t>(c.Int(8)), static_cast<std::int32_t>(c.Int(9))}))
                << at;
        } else if (c.name == "sea") {
            const IntRect r =
                SeaBlockRect(static_cast<std::int32_t>(c.Int(0)), static_cast<std::int32_t>(c.Int(1)),
                             static_cast<std::int32_t>(c.Int(2)), static_cast<std::int32_t>(c.Int(3)),
                             static_cast<std::int32_t>(c.Int(4)), c.Float(5));
            ASSERT_EQ(r, (IntRect{static_cast<std::int32_t>(c.Int(6)), static_cast<std::int32_t>(c.Int(7)),
                                  static_cast<std::int32_t>(c.Int(8)), static_cast<std::int32_t>(c.Int(9))}))
                << at;
        } else if (c.name == "trace-init") {
            // Keeping this address is sound because inserting into a std::map does not move the
            // elements already there.
            trace_field = &fields.at(c.Int(0)).field;
            // Starting from a fresh camera drops any position, velocity or unfinished move of an
            // earlier trace.
            camera = MapCamera{};
            camera.map_width = static_cast<std::int32_t>(c.Int(1));
            camera.map_height = static_cast<std::int32_t>(c.Int(2));
            camera.screen_width = static_cast<std::int32_t>(c.Int(3));
            camera.screen_height = static_cast<std::int32_t>(c.Int(4));
            renderer = RendererSize{static_cast<std::int32_t>(c.Int(5)), static_cast<std::int32_t>(c.Int(6)), 1, 1.0f,
                                    static_cast<std::int32_t>(c.Int(7))};
        } else if (c.name == "trace") {
            ASSERT_NE(trace_field, nullptr);
            // Time comes from the line and not from a clock, so the trace runs the same at any
            // speed.
            const float now = c.Float(1);
            const std::string& op = c.values.at(2);
            // next is the index of the "|" that ends the operation's arguments. It stays 3 for an
            // operation without any, is 5 after two, and is 7 for a move, which has three
            // arguments and an expected result.
            std::size_t next = 3;
            if (op == "scroll") {
                camera.AddScrollVelocity(c.Float(3), c.Float(4));
                next = 5;
            } else if (op == "origin") {
                SetCameraOrigin(camera, renderer.zoom_level, c.Float(3), c.Float(4));
                next = 5;
            } else if (op == "zoom") {
                renderer.zoom_level = static_cast<std::int32_t>(c.Int(3));
                renderer.scale = c.Float(4);
                // The clamp takes the zoom level, so it must follow the change; the camera is then
                // back in range before this frame's update.
                ClampCamera(camera, renderer.zoom_level);
                next = 5;
            } else if (op == "move") {
                const bool jumped = StartCameraMove(camera, renderer, *trace_field, c.Float(3), c.Float(4), c.Float(5), now);
                ASSERT_EQ(jumped, c.Int(6) != 0) << at;
                next = 7;
            } else if (op == "stop") {
                camera.StopScroll();
            }
            // Checks that the operation used exactly its own columns. A wrong count would
            // otherwise shift every expected value that follows.
            ASSERT_EQ(c.values.at(next), "|") << at;
            const CameraFrame out = UpdateCameraStep(camera, renderer, now);
            // Clearing after the update keeps one frame's scroll input out of the next. The
            // expected values describe the camera after this call, so the checks must stay below
            // it.
            camera.ClearScrollInputs();
            // For a scroll, "|" is at 5 and s is 6, so the results run from column 6 for camera_x
            // to 17 for centre_y.
            const std::size_t s = next + 1;
            ASSERT_EQ(camera.camera_x, c.Int(s)) << at;
            ASSERT_EQ(camera.camera_y, c.Int(s + 1)) << at;
            // Position and velocity carry over from frame to frame, so even a last-bit rounding
            // difference must show here before it grows.
            ASSERT_EQ(Bits(camera.exact_x), c.Bits(s + 2)) << at;
            ASSERT_EQ(Bits(camera.exact_y), c.Bits(s + 3)) << at;
            ASSERT_EQ(Bits(camera.velocity_x), c.Bits(s + 4)) << at;
            ASSERT_EQ(Bits(camera.velocity_y), c.Bits(s + 5)) << at;
            ASSERT_EQ(camera.locked, c.Int(s + 6)) << at;
            ASSERT_EQ(camera.moving, c.Int(s + 7)) << at;
            ASSERT_EQ(out.redraw, c.Int(s + 8)) << at;
            ASSERT_EQ(out.moved, c.Int(s + 9)) << at;
            ASSERT_EQ(out.centre_x, c.Int(s + 10)) << at;
            ASSERT_EQ(out.centre_y, c.Int(s + 11)) << at;
        } else {
            // An unknown name fails the test, so a new kind of line cannot be passed over
            // unnoticed.
            FAIL() << "unknown case " << at;
        }
    }
    // These counts keep a shortened case file from passing. A kind that never appeared reads as 0,
    // because [] creates the missing entry.
    for (const char* name : {"height", "depth", "rowdepth", "bias", "search", "tile", "conv", "dir", "anim", "smooth",
                             "visible", "sea"}) {
        EXPECT_GE(counts[name], 10000) << name;
    }
    EXPECT_EQ(counts["trace"], 240);
}

}  // namespace
}  // namespace tdm::render
