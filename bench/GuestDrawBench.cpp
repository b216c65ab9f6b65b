// The guests' share of a frame's draw pass: the body, carried sprite and
// overlay (selection marker, stat bar and mood icon) of 1,500 guests (the
// most the object manager holds) in the guests' test world, against
// renderer, GUI and sprite stand-ins that only count. Nothing is allocated
// per frame; about 0.15 ms a frame.
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "guest/Guest.h"
#include "guest/fakes/GuestFakes.h"
#include "object/PersonDrawingServices.h"
#include "object/fakes/FakeMapView.h"

namespace {

using namespace tdm;

class CountingDrawing final : public object::PersonDrawing {
public:
    float Scale() const override { return 1.0f; }
    void SetScale(float) override {}
    std::uint32_t Width() const override { return 1024; }
    std::uint32_t Height() const override { return 768; }
    // Packs to 5-6-5 bits by dropping the low bits of each channel: (255, 128, 0) gives 31 << 11 |
    // 32 << 5 | 0 = 0xFC00.
    std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const override {
        return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    }
    void FillRectWH(std::int32_t, std::int32_t, std::int32_t width, std::int32_t, std::uint16_t colour) override {
        filled += static_cast<std::uint64_t>(width) + colour;
    }
    void DrawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint16_t colour) override {
        filled += colour;
    }
    void SetCameraTarget(std::int32_t, std::int32_t) override {}
    void StopScroll() override {}
    std::uint64_t filled = 0;
};

// Answers are fixed and the setters discard their values, so nothing a guest sets here can change
// what a later frame draws.
class CountingGui final : public object::PersonGui {
public:
    std::int32_t BarMode() const override { return 1; }
    void SetBarMode(std::int32_t) override {}
    bool BarSwitch() const override { return true; }
    void SetBarSwitch(bool) override {}
    void OpenDialog(const char*, std::int32_t) override {}
    void CloseDialogsOfOwner(std::int32_t) override {}
    void SetFollowedObject(std::int32_t) override {}
};

class CountingBracket final : public object::MarkerBracket {
public:
    void DrawMarkerBracket(std::int32_t x, std::int32_t y, object::SpriteInstance&) override { drawn += x + y; }
    std::int64_t drawn = 0;
};

void BM_DrawOf1500Guests(benchmark::State& state) {
    guest::fakes::GuestTestWorld world;
    object::fakes::FakeMapView view;
    CountingDrawing drawing;
    CountingGui gui;
    CountingBracket bracket;
    object::PersonDrawing* previous_drawing = object::SetPersonDrawing(&drawing);
    object::PersonGui* previous_gui = object::SetPersonGui(&gui);
    object::MarkerBracket* previous_bracket = object::SetMarkerBracket(&bracket);
    const char* keys[] = {"m025", "f026", "m074", "f075"};
    std::vector<guest::Guest*> guests;
    for (int i = 0; i < 1500; ++i) {
        guest::Guest& guest = world.Make(keys[i % 4]);
        // Rows of 100 guests, 40 units apart: guest 250 stands at (2000, 80).
        guest.pos = {static_cast<float>(i % 100) * 40.0f, static_cast<float>(i / 100) * 40.0f, 0.0f};
        guest.happiness = static_cast<float>(i % 101) / 100.0f;
        // The remainders fix the mix of drawing work: 30 guests have select level 2, and since 50
        // is a multiple of 10 they are also among the 150 with a mood icon time. 500 have negative
        // sunburn and 375 carry luggage.
        guest.select_level = i % 50 == 0 ? 2 : 0;
        guest.mood_icon_time = i % 10 == 0 ? 1.0f : 0.0f;
        guest.sunburn = i % 3 == 0 ? -0.5f : 0.0f;
        if (i % 4 == 0) {
            guest.attached = world.bank.NewInstance("LUGGAGE");
        }
        guests.push_back(&guest);
    }
    // Comes after the loop above so that the luggage instances exist by now too.
    for (object::fakes::FakeSpriteInstance* instance : world.bank.Live()) {
        instance->draw_log = nullptr;  // the stand-in only counts
    }
    for (auto _ : state) {
        for (guest::Guest* guest : guests) {
            guest->Draw();
            guest->DrawOverlay();
        }
        benchmark::DoNotOptimize(drawing.filled);
        benchmark::DoNotOptimize(bracket.drawn);
    }
    // Counts guests, so the item rate is guests per second, while the time per iteration is that
    // of a whole frame.
    state.SetItemsProcessed(state.iterations() * 1500);
    object::SetMarkerBracket(previous_bracket);
    object::SetPersonGui(previous_gui);
    object::SetPersonDrawing(previous_drawing);
}
BENCHMARK(BM_DrawOf1500Guests)->Unit(benchmark::kMicrosecond);

}  // namespace
