// A canvas that draws nothing and writes every call as one line of text
// ("DrawInstance 0 10 20 5 1.5"); handles count up from 0 like the live
// canvas's and metrics come from a callback (the sprite bank's
// SpriteMetricsOf in the GUI checks).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/canvas/Canvas.h"

namespace tdm::render::fakes {

// Each override turns its arguments into a line and appends it to calls, so a test can compare the
// whole sequence in order. Only CreateInstance and InstanceMetrics also give an answer, and they
// share names_, where a handle is the index of its sprite name.
class RecordingCanvas : public gui_canvas::Canvas {
public:
    using MetricsOf = std::function<gui_canvas::SpriteMetrics(std::string_view)>;
    // Without a callback the canvas still works, and InstanceMetrics answers with default metrics.
    explicit RecordingCanvas(MetricsOf metrics = {}) : metrics_(std::move(metrics)) {}

    std::int32_t CreateInstance(std::string_view sprite, std::int32_t tag) override {
        Log("CreateInstance " + std::string(sprite) + " " + std::to_string(tag));
        names_.emplace_back(sprite);
        // The name is already stored, so the first call sees size 1 and returns 0. Creating the
        // same sprite twice gives two handles.
        return static_cast<std::int32_t>(names_.size()) - 1;
    }
    gui_canvas::SpriteMetrics InstanceMetrics(std::int32_t handle) override {
        Log("InstanceMetrics " + std::to_string(handle));
        // The request is logged before this check, so a bad handle still leaves its line. After
        // two creations handles 0 and 1 pass, while -1 and 2 get default metrics.
        if (!metrics_ || handle < 0 || static_cast<std::size_t>(handle) >= names_.size()) {
            return {};
        }
        return metrics_(names_[static_cast<std::size_t>(handle)]);
    }
    void SetPlayMode(std::int32_t handle, std::int32_t mode) override {
        Log(Line("SetPlayMode", {handle, mode}));
    }
    void SetFrame(std::int32_t handle, std::int32_t frame) override {
        Log(Line("SetFrame", {handle, frame}));
    }
    void SetDirection(std::int32_t handle, std::int32_t direction) override {
        Log(Line("SetDirection", {handle, direction}));
    }
    void DrawInstance(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t depth,
                      float now) override {
        // Line takes integers only, so the time is appended separately; std::to_string writes a
        // float with six decimals, turning 1.5 into 1.500000.
        Log(Line("DrawInstance", {handle, x, y, depth}) + " " + std::to_string(now));
    }
    void DrawInstanceScreen(std::int32_t handle, std::int32_t x, std::int32_t y, std::int32_t src_x,
                            std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                            std::int32_t depth) override {
        Log(Line("DrawInstanceScreen", {handle, x, y, src_x, src_y, visible_width, visible_height, depth}));
    }
    // The name stays in names_, so a released handle is not reused and still answers
    // InstanceMetrics.
    void ReleaseInstance(std::int32_t handle) override { Log(Line("ReleaseInstance", {handle})); }
    void SetTextBox(std::int32_t slot, std::int32_t left, std::int32_t top, std::int32_t width,
                    std::int32_t height) override {
        Log(Line("SetTextBox", {slot, left, top, width, height}));
    }
    void SetTextValue1(std::int32_t slot, std::int32_t value) override {
        Log(Line("SetTextValue1", {slot, value}));
    }
    void SetTextValue2(std::int32_t slot, std::int32_t value) override {
        Log(Line("SetTextValue2", {slot, value}));
    }
    void SetTextAlign(std::int32_t slot, std::int32_t alignment) override {
        Log(Line("SetTextAlign", {slot, alignment}));
    }
    void DrawTextWrapped(std::int32_t slot, std::int32_t x, std::int32_t y,
                         std::u16string_view text) override {
        // The text follows unquoted after one space, so an empty text leaves a trailing space in
        // the line.
        Log(Line("DrawTextWrapped", {slot, x, y}) + " " + Narrow(text));
    }
    void DrawTextLine(std::int32_t slot, std::int32_t x, std::int32_t y, std::u16string_view text) override {
        Log(Line("DrawTextLine", {slot, x, y}) + " " + Narrow(text));
    }
    void FillRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                  std::uint16_t colour) override {
        // The colour widens to a 32-bit integer and is written in decimal: 0xF800 appears as
        // 63488.
        Log(Line("FillRect", {left, top, right, bottom, colour}));
    }
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::uint16_t colour) override {
        Log(Line("FillRectWH", {x, y, width, height, colour}));
    }

    // "Name a b c" from the numbers.
    static std::string Line(const char* name, std::initializer_list<std::int32_t> values) {
        // Each value brings its own leading space, so SetFrame with 3 and 7 gives "SetFrame 3 7"
        // and an empty list gives the bare name.
        std::string out = name;
        for (const std::int32_t v : values) {
            out += " " + std::to_string(v);
        }
        return out;
    }
    // The text with every unit above 0x7F as '?'.
    static std::string Narrow(std::u16string_view text) {
        // Works unit by unit, so the result is as long as the text and a surrogate pair becomes
        // two question marks. Control characters pass unchanged, so a newline in the text also
        // breaks the logged line.
        std::string out;
        for (const char16_t c : text) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
        return out;
    }

    // Grows until the test clears it; clearing it does not restart the handles, which count from
    // names_.
    std::vector<std::string> calls;

private:
    void Log(std::string line) { calls.push_back(std::move(line)); }

    MetricsOf metrics_;
    // Entries are only ever appended, which keeps every handle given out valid as an index.
    std::vector<std::string> names_;
};

}  // namespace tdm::render::fakes
