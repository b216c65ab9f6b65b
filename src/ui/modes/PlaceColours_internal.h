// The preview colours packed for the renderer's pixel format (565 without a
// renderer).
#pragma once

#include <cstdint>

namespace tdm::ui {

[[nodiscard]] std::uint16_t PackPreviewColour(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace tdm::ui
