/*
 * Advances the flash by one frame per call, dealing with the hold, the end and the peak before it
 * counts frames within a level.
 */
#include "foundation/ScreenFlash.h"

namespace tdm::foundation {

namespace {

constexpr std::int32_t kTopLevel = 4;
constexpr std::int32_t kHoldFrames = 20;
constexpr std::int32_t kFramesPerLevel = 3;

}  // namespace

std::int32_t ScreenFlash::Step() {
    if (!active) {
        return -1;
    }
    if (level == 0 && hold != 0) {
        hold -= 1;
    }
    if (holding) {
        hold -= 1;
        if (hold == 0) {
            holding = false;
        }
        return kTopLevel;
    }
    if (fading && level == 0) {
        active = false;
        fading = false;
        return 0;
    }
    // This frame plus the 20 held ones makes 21; setting fading now keeps the branch from
    // restarting the hold afterwards.
    if (!fading && level == kTopLevel) {
        hold = kHoldFrames;
        fading = true;
        holding = true;
        return kTopLevel;
    }
    // Read before the level moves, so counts 0, 1 and 2 all show the old level.
    const std::int32_t shown = level;
    const std::int32_t before = step_counter;
    step_counter += 1;
    if (before >= kFramesPerLevel - 1) {
        step_counter = 0;
        level += fading ? -1 : 1;
    }
    return shown;
}

}  // namespace tdm::foundation
