// What the drawing of guests and staff members asks of the renderer side,
// answered by the map view's person drawing services over a small renderer
// (its fields and world buffer only): the slot is filled only over a
// renderer and emptied with the view, the scale, size and colours are the
// renderer's, rectangles and lines change exactly their pixels of the world
// buffer, and the camera calls move and stop the view's camera.
#include "render/map/PersonDrawingService.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "object/PersonDrawingServices.h"
#include "object/fakes/FakeWorld.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"

namespace tdm::render {
namespace {

constexpr std::int32_t kWidth = 40;
constexpr std::int32_t kHeight = 30;
constexpr std::uint32_t kDepth = 0xABCD0000u;

// A 40 x 30 renderer at zoom level 1 with a world buffer of depth-only
// entries, and a map view over it on the 4096 x 4096 map.
class PersonDrawingServiceTest : public ::testing::Test {
protected:
    PersonDrawingServiceTest() {
        renderer_.width = kWidth;
        renderer_.height = kHeight;
        renderer_.zoomLevel = 1;
        renderer_.zoomScale = 1.0f;
        renderer_.clipRect = {0, 0, kWidth, kHeight};
        renderer_.worldBuffer.assign(static_cast<std::size_t>(kWidth * kHeight), kDepth);
        object::SetWorldServices(&world_);
        view_.Construct(&renderer_);
        view_.SetScreenSize(kWidth, kHeight);
        view_.SetMapSize(4096, 4096);
    }
    ~PersonDrawingServiceTest() override { object::SetWorldServices(nullptr); }

    object::PersonDrawing& Drawing() { return *object::GetPersonDrawing(); }

    Renderer renderer_;
    object::fakes::FakeWorld world_;
    MapView view_;
};

TEST_F(PersonDrawingServiceTest, OnlyAViewOverARendererFillsTheSlotAndItsDestructionEmptiesIt) {
    ASSERT_NE(object::GetPersonDrawing(), nullptr);
    EXPECT_NE(dynamic_cast<PersonDrawingService*>(object::GetPersonDrawing()), nullptr);
    view_.Destroy();
    EXPECT_EQ(object::GetPersonDrawing(), nullptr);

    // Headless: no renderer, no service.
    MapView headless;
    headless.Construct(nullptr);
    EXPECT_EQ(object::GetPersonDrawing(), nullptr);
    headless.Destroy();

    // A view leaves a service registered after its own alone.
    MapView first;
    first.Construct(&renderer_);
    object::PersonDrawing* own = object::GetPersonDrawing();
    MapView second;
    second.Construct(&renderer_);
    object::PersonDrawing* later = object::GetPersonDrawing();
    ASSERT_NE(later, own);
    first.Destroy();
    EXPECT_EQ(object::GetPersonDrawing(), later);
    second.Destroy();
    EXPECT_EQ(object::GetPersonDrawing(), nullptr);
}

TEST_F(PersonDrawingServiceTest, ScaleSizeAndColoursAreTheRenderers) {
    EXPECT_EQ(Drawing().Width(), 40u);
    EXPECT_EQ(Drawing().Height(), 30u);
    renderer_.zoomScale = 2.0f;
    EXPECT_EQ(Drawing().Scale(), 2.0f);
    Drawing().SetScale(0.5f);
    EXPECT_EQ(renderer_.zoomScale, 0.5f);
    EXPECT_EQ(renderer_.zoomLevel, 1);  // the scale alone changes

    const struct {
        std::int32_t is555;
        std::uint8_t red, green, blue;
        std::uint16_t packed;
    } cases[] = {
        {0, 255, 255, 0, 0xFFE0}, {0, 201, 202, 0, 0xCE40}, {0, 220, 232, 255, 0xDF5F},
        {1, 255, 255, 0, 0x7FE0}, {1, 201, 202, 0, 0x6720}, {1, 220, 232, 255, 0x6FBF},
    };
    for (const auto& c : cases) {
        renderer_.is555 = c.is555;
        EXPECT_EQ(Drawing().PackRgb(c.red, c.green, c.blue), c.packed)
            << c.is555 << ' ' << int{c.red} << ' ' << int{c.green} << ' ' << int{c.blue};
    }
}

TEST_F(PersonDrawingServiceTest, RectanglesAndLinesChangeExactlyTheirPixelsOfTheWorld) {
    constexpr std::uint16_t kBar = 0x1234;
    constexpr std::uint16_t kLine = 0x0F0F;
    Drawing().FillRectWH(2, 10, 4, 3, kBar);    // columns 2-5, rows 10-12
    Drawing().FillRectWH(38, 28, 5, 5, kBar);   // clipped to columns 38-39, rows 28-29
    Drawing().DrawLine(3, 5, 9, 5, kLine);      // row 5, columns 3-9
    Drawing().DrawLine(20, 20, 17, 23, kLine);  // a diagonal
    std::vector<std::uint32_t> expected(static_cast<std::size_t>(kWidth * kHeight), kDepth);
    const auto set = [&](std::int32_t x, std::int32_t y, std::uint16_t colour) {
        expected[static_cast<std::size_t>(y * kWidth + x)] = kDepth | colour;
    };
    for (std::int32_t y = 10; y <= 12; ++y) {
        for (std::int32_t x = 2; x <= 5; ++x) {
            set(x, y, kBar);
        }
    }
    for (std::int32_t y = 28; y <= 29; ++y) {
        for (std::int32_t x = 38; x <= 39; ++x) {
            set(x, y, kBar);
        }
    }
    for (std::int32_t x = 3; x <= 9; ++x) {
        set(x, 5, kLine);
    }
    for (std::int32_t i = 0; i <= 3; ++i) {
        set(20 - i, 20 + i, kLine);
    }
    EXPECT_TRUE(std::vector<std::uint32_t>(renderer_.worldBuffer.begin(), renderer_.worldBuffer.end()) == expected);
}

TEST_F(PersonDrawingServiceTest, TheCameraCallsMoveAndStopTheViewsCamera) {
    Drawing().SetCameraTarget(1000, 1200);
    EXPECT_EQ(view_.camera.exact_x, 1000.0f);
    EXPECT_EQ(view_.camera.exact_y, 1200.0f);
    Drawing().SetCameraTarget(-500, -500);  // clamped to the map as the view clamps it
    EXPECT_EQ(view_.camera.exact_x, 64.0f);
    EXPECT_EQ(view_.camera.exact_y, 32.0f);
    view_.AddScrollVelocity(100.0f, -40.0f);
    ASSERT_NE(view_.camera.velocity_x, 0.0f);
    Drawing().StopScroll();
    EXPECT_EQ(view_.camera.velocity_x, 0.0f);
    EXPECT_EQ(view_.camera.velocity_y, 0.0f);
}

}  // namespace
}  // namespace tdm::render
