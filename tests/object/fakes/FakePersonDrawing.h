// Fakes of the renderer, camera, GUI and marker-bracket services of the
// persons' drawing and selection (object/PersonDrawingServices.h), each
// registered while it lives.
//
// FakePersonDrawing records every rectangle, line, camera move and scroll
// stop as a text call in `calls`; given the fake sprite bank's draw log
// (`sprite_draws`) it also puts the sprite draws made between two of its
// calls into that one sequence, written by `draw_text` (an empty text leaves
// a draw out), so a test reads one list of what a person drew, in order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "object/PersonDrawingServices.h"
#include "object/fakes/FakeSprites.h"

namespace tdm::object::fakes {

// A sprite draw of the fake bank's log as text: "world NAME X Y Z NOW facing
// F", "body NAME X Y Z NOW s S t T flag F", "screen NAME X Y DEPTH NOW frame F".
inline std::string SpriteDrawText(const DrawRecord& draw) {
    const std::string name = draw.instance != nullptr ? std::string(draw.instance->name) : "?";
    char text[200];
    switch (draw.kind) {
    case DrawRecord::kScreen:
        std::snprintf(text, sizeof text, "screen %s %d %d %d %.0f frame %d", name.c_str(), draw.x, draw.y,
                      draw.depth, static_cast<double>(draw.now), draw.frame);
        break;
    case DrawRecord::kWorldExFlag:
        std::snprintf(text, sizeof text, "body %s %g %g %g %g s %g t %g flag %d", name.c_str(),
                      static_cast<double>(draw.point.x), static_cast<double>(draw.point.y),
                      static_cast<double>(draw.point.z), static_cast<double>(draw.now), static_cast<double>(draw.s),
                      static_cast<double>(draw.t), draw.flag);
        break;
    default:
        std::snprintf(text, sizeof text, "world %s %g %g %g %g facing %d", name.c_str(),
                      static_cast<double>(draw.point.x), static_cast<double>(draw.point.y),
                      static_cast<double>(draw.point.z), static_cast<double>(draw.now), draw.facing);
        break;
    }
    return text;
}

// Only the screen draws, as "smiley X Y DEPTH FRAME TIME" (the time as an
// integer): where a marker's smiley falls among its lines.
inline std::string SmileyDrawText(const DrawRecord& draw) {
    if (draw.kind != DrawRecord::kScreen) {
        return {};
    }
    char text[96];
    std::snprintf(text, sizeof text, "smiley %d %d %d %d %.0f", draw.x, draw.y, draw.depth, draw.frame,
                  static_cast<double>(draw.now));
    return text;
}

class FakePersonDrawing : public PersonDrawing {
public:
    // What PackRgb answers: the colour in RGB 565, or its index in `colours`
    // (each colour listed once), which keeps the channels readable where a
    // 16-bit pixel would lose their low bits.
    enum class Colours { kRgb565, kIndexed };

    FakePersonDrawing() : previous_(SetPersonDrawing(this)) {}
    ~FakePersonDrawing() override { SetPersonDrawing(previous_); }
    FakePersonDrawing(const FakePersonDrawing&) = delete;
    FakePersonDrawing& operator=(const FakePersonDrawing&) = delete;

    float Scale() const override { return scale; }
    void SetScale(float value) override {
        scale = value;
        ++scale_changes;
    }
    std::uint32_t Width() const override { return width; }
    std::uint32_t Height() const override { return height; }
    std::uint16_t PackRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) const override {
        if (packing == Colours::kRgb565) {
            return static_cast<std::uint16_t>(((red >> 3) << 11) | ((green >> 2) << 5) | (blue >> 3));
        }
        for (std::size_t i = 0; i < colours.size(); ++i) {
            if (colours[i].red == red && colours[i].green == green && colours[i].blue == blue) {
                return static_cast<std::uint16_t>(i);
            }
        }
        colours.push_back({red, green, blue});
        return static_cast<std::uint16_t>(colours.size() - 1);
    }
    // "rect X Y W H COLOUR".
    void FillRectWH(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint16_t colour) override {
        TakeSpriteDraws();
        calls.push_back("rect " + std::to_string(x) + ' ' + std::to_string(y) + ' ' + std::to_string(w) + ' ' +
                        std::to_string(h) + ' ' + ColourText(colour));
    }
    // "line X0 Y0 X1 Y1 COLOUR".
    void DrawLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::uint16_t colour) override {
        TakeSpriteDraws();
        calls.push_back("line " + std::to_string(x0) + ' ' + std::to_string(y0) + ' ' + std::to_string(x1) + ' ' +
                        std::to_string(y1) + ' ' + ColourText(colour));
    }
    void SetCameraTarget(std::int32_t x, std::int32_t y) override {
        TakeSpriteDraws();
        calls.push_back("camera " + std::to_string(x) + ' ' + std::to_string(y));
    }
    void StopScroll() override {
        TakeSpriteDraws();
        calls.emplace_back("stop-scroll");
    }

    // A colour PackRgb answered: four hex digits in RGB 565, "(r,g,b)"
    // indexed ("(?)" for an index it never answered).
    std::string ColourText(std::uint16_t colour) const {
        if (packing == Colours::kRgb565) {
            char text[8];
            std::snprintf(text, sizeof text, "%04x", colour);
            return text;
        }
        if (colour >= colours.size()) {
            return "(?)";
        }
        const Rgb& rgb = colours[colour];
        return "(" + std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," + std::to_string(rgb.blue) + ")";
    }
    // Moves the sprite draws not yet seen into `calls`.
    void TakeSpriteDraws() {
        if (sprite_draws == nullptr) {
            return;
        }
        seen_ = std::min(seen_, sprite_draws->size());  // the log was emptied
        for (; seen_ < sprite_draws->size(); ++seen_) {
            std::string text = draw_text((*sprite_draws)[seen_]);
            if (!text.empty()) {
                calls.push_back(std::move(text));
            }
        }
    }
    // The calls so far (sprite draws included), and a fresh start.
    std::vector<std::string> Take() {
        TakeSpriteDraws();
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    struct Rgb {
        int red = 0, green = 0, blue = 0;
    };
    Colours packing = Colours::kRgb565;
    float scale = 1.0f;
    std::uint32_t width = 800;
    std::uint32_t height = 600;
    int scale_changes = 0;
    std::vector<std::string> calls;
    mutable std::vector<Rgb> colours;
    const std::vector<DrawRecord>* sprite_draws = nullptr;
    std::string (*draw_text)(const DrawRecord&) = &SpriteDrawText;

private:
    PersonDrawing* previous_;
    std::size_t seen_ = 0;
};

// The GUI's bar settings, and the dialogs and followed object as text calls.
class FakePersonGui : public PersonGui {
public:
    FakePersonGui() : previous_(SetPersonGui(this)) {}
    ~FakePersonGui() override { SetPersonGui(previous_); }
    FakePersonGui(const FakePersonGui&) = delete;
    FakePersonGui& operator=(const FakePersonGui&) = delete;

    std::int32_t BarMode() const override { return bar_mode; }
    void SetBarMode(std::int32_t mode) override { bar_mode = mode; }
    bool BarSwitch() const override { return bar_switch; }
    void SetBarSwitch(bool on) override { bar_switch = on; }
    void OpenDialog(const char* dialog, std::int32_t owner) override {
        calls.push_back("open " + std::string(dialog) + ' ' + std::to_string(owner));
    }
    void CloseDialogsOfOwner(std::int32_t owner) override { calls.push_back("close " + std::to_string(owner)); }
    void SetFollowedObject(std::int32_t object_id) override { calls.push_back("follow " + std::to_string(object_id)); }

    std::int32_t bar_mode = 0;
    bool bar_switch = false;
    std::vector<std::string> calls;

private:
    PersonGui* previous_;
};

// The marker bracket as one recorded call: "bracket X Y smiley NAME frame F"
// (the staff draw the real one), into the drawing fake's calls.
class FakeMarkerBracket : public MarkerBracket {
public:
    explicit FakeMarkerBracket(FakePersonDrawing& drawing) : drawing_(drawing), previous_(SetMarkerBracket(this)) {}
    ~FakeMarkerBracket() override { SetMarkerBracket(previous_); }
    FakeMarkerBracket(const FakeMarkerBracket&) = delete;
    FakeMarkerBracket& operator=(const FakeMarkerBracket&) = delete;

    void DrawMarkerBracket(std::int32_t x, std::int32_t y, SpriteInstance& smiley) override {
        drawing_.TakeSpriteDraws();
        const auto* fake = dynamic_cast<FakeSpriteInstance*>(&smiley);
        drawing_.calls.push_back("bracket " + std::to_string(x) + ' ' + std::to_string(y) + " smiley " +
                                 std::string(smiley.SpriteName()) + " frame " +
                                 std::to_string(fake != nullptr ? fake->frame : -1));
    }

private:
    FakePersonDrawing& drawing_;
    MarkerBracket* previous_;
};

}  // namespace tdm::object::fakes
