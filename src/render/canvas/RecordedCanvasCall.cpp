/*
 * Compares recorded canvas calls and puts them into words for a check's failure message.
 * CompareCanvasCalls walks two lists in order and stops at the first difference; CanvasCallText
 * formats the calls it reports, and drawn text passes through EscapeCanvasText on the way.
 * Equality looks at the fields themselves, not at the text form, which may be cut short.
 */
#include "render/canvas/RecordedCanvasCall.h"

#include <algorithm>
#include <cstdio>

namespace tdm::gui_canvas {
namespace {

// The line buffer is one byte larger, for the terminating zero; snprintf cuts anything longer.
constexpr std::size_t kCallTextLimit = 319;
constexpr std::size_t kEscapedTextLimit = 80;

}  // namespace

bool operator==(const RecordedCanvasCall& a, const RecordedCanvasCall& b) {
    // Fields that do not belong to the call's kind count too, so a producer that fills in an extra
    // field makes otherwise equal calls differ.
    return a.kind == b.kind && a.xywh == b.xywh && a.fill_colour == b.fill_colour && a.bank == b.bank &&
           a.name == b.name && a.animation == b.animation && a.frame == b.frame && a.direction == b.direction &&
           a.x == b.x && a.y == b.y && a.depth == b.depth && a.time == b.time && a.rect == b.rect &&
           a.wrapped == b.wrapped && a.renderer == b.renderer && a.text_box == b.text_box &&
           a.text_colour == b.text_colour && a.outlined == b.outlined && a.alignment == b.alignment &&
           a.text == b.text;
}

std::string EscapeCanvasText(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit <= 0x7E) {
            out.push_back(static_cast<char>(unit));
        } else {
            // An escape takes a backslash, the u, four digits and the terminating zero, 7 of these
            // 8 bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(unit));
            out += escaped;
        }
        // Tested after the append, so the result can pass the limit: 100 plain letters stop at 81
        // and end as 84 characters. A text of exactly 81 letters gets the dots as well, though
        // nothing was left out.
        if (out.size() > kEscapedTextLimit) {
            out += "...";
            break;
        }
    }
    return out;
}

std::string CanvasCallText(const RecordedCanvasCall& call) {
    char line[kCallTextLimit + 1];
    const auto& r = call.rect;
    switch (call.kind) {
        case RecordedCanvasKind::kCreate:
            std::snprintf(line, sizeof line, "create %s %s", call.name.c_str(), call.bank == 1 ? "bank" : "sprite");
            break;
        case RecordedCanvasKind::kClipped:
            // %g prints six significant digits, so two times that compare unequal can look the
            // same in the message.
            std::snprintf(line, sizeof line, "clipped %s anim=%d frame=%d dir=%d at (%d,%d) depth=%u time=%g",
                          call.name.c_str(), call.animation, call.frame, call.direction, call.x, call.y, call.depth,
                          static_cast<double>(call.time));
            break;
        case RecordedCanvasKind::kDraw:
            std::snprintf(line, sizeof line,
                          "draw %s anim=%d frame=%d dir=%d at (%d,%d) depth=%u rect (%d,%d,%d,%d)",
                          call.name.c_str(), call.animation, call.frame, call.direction, call.x, call.y, call.depth,
                          r[0], r[1], r[2], r[3]);
            break;
        case RecordedCanvasKind::kText: {
            const auto& b = call.text_box;
            std::snprintf(line, sizeof line,
                          "%s renderer=%d at (%d,%d) rect (%d,%d,%d,%d) color=%06x outlined=%d align=%d \"%s\"",
                          call.wrapped ? "wrapped" : "line", call.renderer, call.x, call.y, b[0], b[1], b[2], b[3],
                          call.text_colour, static_cast<int>(call.outlined), call.alignment,
                          EscapeCanvasText(call.text).c_str());
            break;
        }
        case RecordedCanvasKind::kFill:
            std::snprintf(line, sizeof line, "%s (%d,%d,%d,%d) color=%04x", call.xywh ? "fill-xywh" : "fill", r[0],
                          r[1], r[2], r[3], static_cast<unsigned>(call.fill_colour));
            break;
        // A value outside the enumeration still fills the buffer, which would otherwise be
        // returned uninitialised.
        default:
            std::snprintf(line, sizeof line, "kind %d", static_cast<int>(call.kind));
            break;
    }
    return line;
}

std::string CompareCanvasCalls(const std::vector<RecordedCanvasCall>& expected,
                               const std::vector<RecordedCanvasCall>& actual) {
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!(expected[i] == actual[i])) {
            return "call " + std::to_string(i) + " differs: expected [" + CanvasCallText(expected[i]) + "] got [" +
                   CanvasCallText(actual[i]) + "]";
        }
    }
    if (expected.size() == actual.size()) {
        return {};
    }
    // The shared part is equal and the lengths differ, so the longer list has an element at index
    // common. With 3 expected and 5 actual calls, actual[3] is reported as unexpected.
    const bool extra = actual.size() > expected.size();
    const RecordedCanvasCall& first = extra ? actual[common] : expected[common];
    return "expected " + std::to_string(expected.size()) + " calls, got " + std::to_string(actual.size()) +
           "; first " + (extra ? "unexpected [" : "missing [") + CanvasCallText(first) + "]";
}

}  // namespace tdm::gui_canvas
