/*
 * Forwards text draws to an installed table of callbacks, kept in one process-wide atomic pointer;
 * a depth counter per thread silences the line callback while that thread draws the lines of a
 * wrapped text.
 */
#include "foundation/TextDrawObserver.h"

#include <atomic>

namespace tdm::foundation {

namespace {

std::atomic<const TextDrawHooks*> g_hooks{nullptr};
thread_local std::int32_t t_nesting_depth = 0;

}  // namespace

void SetTextDrawHooks(const TextDrawHooks* hooks) {
    g_hooks.store(hooks, std::memory_order_release);
}

const TextDrawHooks* GetTextDrawHooks() {
    return g_hooks.load(std::memory_order_acquire);
}

void NotifyTextDrawOuter(const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text) {
    // The pointer is loaded once, so the tests and the call use the same table even if another is
    // installed meanwhile.
    const TextDrawHooks* hooks = GetTextDrawHooks();
    if (hooks != nullptr && hooks->outer != nullptr) {
        hooks->outer(renderer, x, y, text);
    }
}

void NotifyTextDraw(const void* renderer, std::int32_t x, std::int32_t y, std::u16string_view text) {
    const TextDrawHooks* hooks = GetTextDrawHooks();
    if (hooks != nullptr && hooks->line != nullptr && t_nesting_depth == 0) {
        hooks->line(renderer, x, y, text);
    }
}

void BeginNestedTextDraw() {
    ++t_nesting_depth;
}

void EndNestedTextDraw() {
    --t_nesting_depth;
}

}  // namespace tdm::foundation
