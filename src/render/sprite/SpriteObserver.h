// The observer that hears of every sprite instance the sprite bank hands out
// and of the screen draws of instances (the GUI or the test harness installs
// one; null means none).
#pragma once

#include <cstdint>
#include <string_view>

namespace tdm::render {

class SpriteInstance;

class SpriteObserver {
public:
    virtual ~SpriteObserver() = default;
    // A new instance: tag 1 from SpriteBank::NewInstance, 0 from
    // NewInstanceTag0, with the name that was asked for.
    virtual void SpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance) = 0;
    // A screen-point draw (x, y, depth, game time), before it clips.
    virtual void SpriteDrawn(SpriteInstance& /*instance*/, std::int32_t /*x*/, std::int32_t /*y*/,
                             std::int32_t /*depth*/, float /*now*/) {}
    // A clipped screen draw: position, source corner, visible size, depth.
    // Not reported while the thread is inside a hooked draw.
    virtual void SpriteDrawnEx(SpriteInstance& /*instance*/, std::int32_t /*x*/, std::int32_t /*y*/,
                               std::int32_t /*src_x*/, std::int32_t /*src_y*/, std::int32_t /*visible_width*/,
                               std::int32_t /*visible_height*/, std::int32_t /*depth*/) {}
};

// The installed observer, or null. Main thread.
SpriteObserver* GetSpriteObserver();
void SetSpriteObserver(SpriteObserver* observer);

// Tells the installed observer of a new instance; nothing without one.
void NotifySpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance);
// Tells the installed observer of a screen-point draw; nothing without one.
void SpriteDrawHookNotify(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t depth, float now);
// Tells the installed observer of a clipped screen draw unless this thread
// is inside a hooked draw; nothing without an observer.
void SpriteDrawExHookNotify(SpriteInstance& instance, std::int32_t x, std::int32_t y, std::int32_t src_x,
                            std::int32_t src_y, std::int32_t visible_width, std::int32_t visible_height,
                            std::int32_t depth);
// Raise and lower this thread's nesting count of hooked draws.
void EnterHookedDraw();
void LeaveHookedDraw();

}  // namespace tdm::render
