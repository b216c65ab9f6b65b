// The observer that hears of every sprite instance the sprite bank hands out
// (the GUI or the test harness installs one; null means none).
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
};

// The installed observer, or null. Main thread.
SpriteObserver* GetSpriteObserver();
void SetSpriteObserver(SpriteObserver* observer);

// Tells the installed observer of a new instance; nothing without one.
void NotifySpriteCreated(std::int32_t tag, std::string_view requested, SpriteInstance& instance);

}  // namespace tdm::render
