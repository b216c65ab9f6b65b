// The observer through which the test harness sees every text the GUI draws.
//
// The GUI's text layout tells the observer before it draws: a single-line draw
// through NotifyTextDraw, a wrapped (multi-line) draw through
// NotifyTextDrawOuter, after which the wrapped draw's lines are drawn inside a
// NestedTextDrawScope so that they are not reported a second time. The
// nesting depth is per thread; the installed table is process-wide.
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::foundation {

// Receives the drawing text renderer (opaque here), the position and the text.
using TextDrawCallback = void (*)(const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text);

// Entry 0 (`outer`) hears of every wrapped draw, entry 1 (`line`) of every
// single-line draw outside a wrapped one. Either may be null.
struct TextDrawHooks {
    TextDrawCallback outer = nullptr;
    TextDrawCallback line = nullptr;
};

// Installs the table (null removes it). The table is not copied: it must stay
// alive while installed. Main thread.
void SetTextDrawHooks(const TextDrawHooks* hooks);

// The installed table, or null; the test harness saves and restores it.
const TextDrawHooks* GetTextDrawHooks();

// Calls the table's `outer` entry when one is installed.
void NotifyTextDrawOuter(const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text);

// Calls the table's `line` entry when one is installed and the calling thread
// is not inside a nested text draw.
void NotifyTextDraw(const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text);

// Raise and lower the calling thread's nesting depth.
void BeginNestedTextDraw();
void EndNestedTextDraw();

// Begins a nested text draw for its lifetime, so that the end also runs when a
// draw throws.
class NestedTextDrawScope {
public:
    NestedTextDrawScope() { BeginNestedTextDraw(); }
    ~NestedTextDrawScope() { EndNestedTextDraw(); }
    NestedTextDrawScope(const NestedTextDrawScope&) = delete;
    NestedTextDrawScope& operator=(const NestedTextDrawScope&) = delete;
};

}  // namespace tdm::foundation
