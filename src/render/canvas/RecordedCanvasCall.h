// One drawing call of the GUI canvas as a value: what a recording canvas
// writes down, and what the harness's observers write down of the live
// drawing, so that the two lists compare field by field. A fresh record has
// every field 0 or empty except `renderer`, which is -1; each producer sets
// only the fields of its kind.
//
// CanvasCallText gives the one-line text form of a call (at most 319
// characters), EscapeCanvasText the form of a drawn text inside it, and
// CompareCanvasCalls the first difference of two lists (empty when they
// agree). Plain values; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tdm::gui_canvas {

enum class RecordedCanvasKind : std::int32_t {
    kCreate = 0,   // an instance was created
    kClipped = 1,  // an instance was drawn whole at a screen point
    kDraw = 2,     // an already clipped part of an instance was drawn
    kText = 3,     // a text was drawn
    kFill = 4,     // a rectangle was filled
};

struct RecordedCanvasCall {
    RecordedCanvasKind kind = RecordedCanvasKind::kCreate;
    bool xywh = false;              // fill: x, y, width, height rather than edges
    std::uint16_t fill_colour = 0;  // fill
    std::int32_t bank = 0;          // create: 1 from the sprite bank, any other value a plain sprite
    std::string name;               // create, clipped, draw: the sprite name given at creation
    std::int32_t animation = 0;     // clipped, draw: the instance's play mode at the time
    std::int32_t frame = 0;
    std::int32_t direction = 0;
    std::int32_t x = 0;  // clipped, draw, text
    std::int32_t y = 0;
    std::uint32_t depth = 0;             // clipped, draw
    float time = 0.0f;                   // clipped
    std::array<std::int32_t, 4> rect{};  // draw (source corner, visible size), fill (as passed)
    bool wrapped = false;                // text: word-wrapped rather than one line
    std::int32_t renderer = -1;          // text: the slot number given
    std::array<std::int32_t, 4> text_box{};  // text: the renderer's box
    std::uint32_t text_colour = 0;           // text
    std::uint8_t outlined = 0;               // text: the low byte of the renderer's outline value
    std::int32_t alignment = 0;              // text
    std::u16string text;                     // text

    // Every field equal; the time as a float, so a NaN time is never equal.
    friend bool operator==(const RecordedCanvasCall& a, const RecordedCanvasCall& b);
};

// The text form of a drawn text: printable ASCII as itself, every other unit
// as "\u" and four lower-case hex digits; once the result is longer than 80
// characters after a unit, "..." ends it.
[[nodiscard]] std::string EscapeCanvasText(std::u16string_view text);

// The one-line text of a call, at most 319 characters.
[[nodiscard]] std::string CanvasCallText(const RecordedCanvasCall& call);

// Empty when both lists agree; otherwise the first differing call of both, or
// the counts and the first extra ("unexpected") or lacking ("missing") call.
[[nodiscard]] std::string CompareCanvasCalls(const std::vector<RecordedCanvasCall>& expected,
                                             const std::vector<RecordedCanvasCall>& actual);

}  // namespace tdm::gui_canvas
