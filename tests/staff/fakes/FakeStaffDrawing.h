// Fakes of the renderer, camera and GUI services of the staff's drawing and
// selection (staff/StaffDrawingServices.h), each registered while it lives.
//
// FakeStaffDrawing records every line, camera move and scale change as a text
// call in `calls`; given the fake sprite bank's draw log (`screen_draws`),
// it also puts the screen draws made between two of its calls into that one
// sequence, so a test sees where the smiley falls among the lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "object/fakes/FakeSprites.h"
#include "staff/StaffDrawingServices.h"

namespace tdm::staff::fakes {

class FakeStaffDrawing : public StaffDrawing {
public:
    FakeStaffDrawing() : previous_(SetStaffDrawing(this)) {}
    ~FakeStaffDrawing() override { SetStaffDrawing(previous_); }
    FakeStaffDrawing(const FakeStaffDrawing&) = delete;
    FakeStaffDrawing& operator=(const FakeStaffDrawing&) = delete;

    float Scale() const override { return scale; }
    void SetScale(float value) override {
        scale = value;
        ++scale_changes;
    }
    std::uint32_t Width() const override { return width; }
    std::uint32_t Height() const override { return height; }
    // RGB 565.
    std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const override {
        return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
    }
    void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t colour) override {
        TakeScreenDraws();
        char text[96];
        std::snprintf(text, sizeof text, "line %d %d %d %d %04x", x0, y0, x1, y1, colour);
        calls.emplace_back(text);
    }
    void SetCameraTarget(std::int32_t x, std::int32_t y) override {
        calls.push_back("camera " + std::to_string(x) + ' ' + std::to_string(y));
    }
    void StopScroll() override { calls.emplace_back("stop-scroll"); }

    // Moves the screen draws not yet seen into `calls` as
    // "smiley X Y DEPTH FRAME TIME" (the time as an integer).
    void TakeScreenDraws() {
        if (screen_draws == nullptr) {
            return;
        }
        seen_ = std::min(seen_, screen_draws->size());  // the log was emptied
        for (; seen_ < screen_draws->size(); ++seen_) {
            const object::fakes::DrawRecord& draw = (*screen_draws)[seen_];
            if (draw.kind != object::fakes::DrawRecord::kScreen) {
                continue;
            }
            char text[96];
            std::snprintf(text, sizeof text, "smiley %d %d %d %d %.0f", draw.x, draw.y, draw.depth, draw.frame,
                          static_cast<double>(draw.now));
            calls.emplace_back(text);
        }
    }
    // The calls so far (screen draws included), and a fresh start.
    std::vector<std::string> Take() {
        TakeScreenDraws();
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    float scale = 1.0f;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    int scale_changes = 0;
    std::vector<std::string> calls;
    const std::vector<object::fakes::DrawRecord>* screen_draws = nullptr;

private:
    StaffDrawing* previous_;
    std::size_t seen_ = 0;
};

// Records the dialogs opened and closed and the followed object set, as text calls.
class FakeStaffDialogs : public StaffDialogs {
public:
    FakeStaffDialogs() : previous_(SetStaffDialogs(this)) {}
    ~FakeStaffDialogs() override { SetStaffDialogs(previous_); }
    FakeStaffDialogs(const FakeStaffDialogs&) = delete;
    FakeStaffDialogs& operator=(const FakeStaffDialogs&) = delete;

    void OpenDialog(const char* dialog, std::int32_t owner) override {
        calls.push_back("open " + std::string(dialog) + ' ' + std::to_string(owner));
    }
    void CloseDialogsOfOwner(std::int32_t owner) override { calls.push_back("close " + std::to_string(owner)); }
    void SetFollowedObject(std::int32_t object_id) override { calls.push_back("follow " + std::to_string(object_id)); }

    std::vector<std::string> calls;

private:
    StaffDialogs* previous_;
};

}  // namespace tdm::staff::fakes
