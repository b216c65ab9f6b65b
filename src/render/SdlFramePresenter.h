// The frame presenter of a windowed run: the platform layer's game window and
// presenter (platform/SdlWindow.h) behind the renderer's interface. The game
// start-up creates one with the game window and keeps it registered in the
// game context while the window exists.
#pragma once

#include "render/FramePresenter.h"

namespace tdm::render {

class SdlFramePresenter final : public FramePresenter {
public:
    // Registers itself; the destructor puts the previous presenter back.
    SdlFramePresenter();
    ~SdlFramePresenter() override;
    SdlFramePresenter(const SdlFramePresenter&) = delete;
    SdlFramePresenter& operator=(const SdlFramePresenter&) = delete;

    void UploadFrame16(const std::uint16_t* pixels, std::int32_t pitch_bytes, std::int32_t width,
                       std::int32_t height, std::int32_t is555) override;
    void PlaceGameWindow(SDL_Window* window, std::int32_t width, std::int32_t height) override;
    // The game window's position and size as SDL reports them.
    foundation::Rect WindowScreenRect(SDL_Window* window, std::int32_t width, std::int32_t height) override;

private:
    FramePresenter* previous_;
};

}  // namespace tdm::render
