// Fakes of what the renderer calls above it: the platform layer's frame
// presenter, which records every call, and the test harness's fill
// observer, which records every fill. Each registers itself in the game
// context while it exists and puts the previous one back.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/Pixel16.h"
#include "render/FillObserver.h"
#include "render/FramePresenter.h"

namespace tdm::render::fakes {

class FakeFramePresenter : public FramePresenter {
public:
    FakeFramePresenter() : previous_(SetFramePresenter(this)) {}
    ~FakeFramePresenter() override { SetFramePresenter(previous_); }
    FakeFramePresenter(const FakeFramePresenter&) = delete;
    FakeFramePresenter& operator=(const FakeFramePresenter&) = delete;

    struct Upload {
        std::vector<std::uint16_t> pixels;  // width x height, rows packed
        std::int32_t pitch = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t is555 = 0;
    };
    struct Placement {
        SDL_Window* window = nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    void UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                       std::int32_t height, std::int32_t is555) override {
        Upload upload{{}, pitch_bytes, width, height, is555};
        for (std::int32_t row = 0; row < height; ++row) {
            const std::uint16_t* line = pixels + row * (pitch_bytes / 2);
            upload.pixels.insert(upload.pixels.end(), line, line + width);
        }
        uploads.push_back(std::move(upload));
    }
    void PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height) override {
        placements.push_back({window, width, height});
    }
    foundation::Rect WindowScreenRect(SDL_Window*, std::int32_t width, std::int32_t height) override {
        return {screenX, screenY, screenX + width, screenY + height};
    }

    std::vector<Upload> uploads;
    std::vector<Placement> placements;
    std::int32_t screenX = 0;  // where the fake window sits on the screen
    std::int32_t screenY = 0;

private:
    FramePresenter* previous_;
};

class FakeFillObserver : public FillObserver {
public:
    FakeFillObserver() : previous_(SetFillObserver(this)) {}
    ~FakeFillObserver() override { SetFillObserver(previous_); }
    FakeFillObserver(const FakeFillObserver&) = delete;
    FakeFillObserver& operator=(const FakeFillObserver&) = delete;

    struct Fill {
        const Renderer* renderer = nullptr;
        FillForm form = FillForm::kEdges;
        std::int32_t a = 0, b = 0, c = 0, d = 0;
        std::uint16_t colour = 0;
        bool operator==(const Fill&) const = default;
    };

    void OnFillRect(const Renderer& renderer, FillForm form, std::int32_t a, std::int32_t b, std::int32_t c,
                    std::int32_t d, std::uint16_t colour) override {
        fills.push_back({&renderer, form, a, b, c, d, colour});
    }

    std::vector<Fill> fills;

private:
    FillObserver* previous_;
};

}  // namespace tdm::render::fakes
