// The screen flash of the renderer's frame presentation: a fade up to white,
// a hold, and a fade back.
//
// The record lives in the game context. It is activated by setting `active`
// with every other field zero; the renderer then calls Step once per
// presented frame and tints the finished frame with TintPixels16 in the
// returned mode while that is 0 or more. From activation the modes run: 0
// three times, 1, 2 and 3 three times each, 4 for 21 frames, then 4, 3, 2 and
// 1 three times each, 0 once, and -1 (inactive again) from then on. Main
// thread.
#pragma once

#include <cstdint>

namespace tdm::foundation {

struct ScreenFlash {
    bool active = false;
    bool fading = false;
    std::int32_t level = 0;  // 0 to 4
    std::int32_t hold = 0;
    std::int32_t step_counter = 0;
    bool holding = false;

    // Advances one frame; the tint mode for this frame, or -1 when inactive.
    std::int32_t Step();
};

}  // namespace tdm::foundation
