// What the renderer reports to the test harness above it: every rectangle
// fill, before it is drawn and with its arguments unchanged, so that the
// harness's fill checks see what the GUI and the world asked for. The harness
// implements FillObserver and stores itself in the game context while it
// watches; null means nobody watches. Shared fake for tests:
// tests/render/fakes/FakeRenderServices.h.
#pragma once

#include <cstdint>

namespace tdm::render {

class Renderer;

// The two rectangle forms of the fills.
enum class FillForm : std::int32_t {
    kEdges = 0,       // left, top, right, bottom
    kCornerSize = 1,  // x, y, width, height
};

class FillObserver {
public:
    virtual ~FillObserver() = default;
    // One fill of `renderer`: the rectangle's four values in the order of
    // `form`, and the 16-bit colour. Main thread.
    virtual void OnFillRect(const Renderer& renderer, FillForm form, std::int32_t a, std::int32_t b,
                            std::int32_t c, std::int32_t d, std::uint16_t colour) = 0;
};

// The registered observer, or null.
FillObserver* GetFillObserver();
// Stores `observer` (null clears the slot) and hands back the one it replaces.
FillObserver* SetFillObserver(FillObserver* observer);

}  // namespace tdm::render
