/*
 * Implements the containers' drawing helpers without any state of its own: lines go to the game
 * context's renderer, colours through PackScreenColour, and picture names come from fixed tables.
 */
#include "ui/containers/Primitives.h"

#include <array>

#include "context/GameContext.h"
#include "render/Renderer.h"
#include "ui/widgets/GuiWidget.h"

namespace tdm::gui_containers {
namespace {

constexpr std::array<const char*, 3> kTextAreas = {"UI3_combobox_textarea", "UI3_combobox_textarea_w",
                                                   "UI3_combobox_textarea_b"};
constexpr std::array<const char*, 3> kComboButtons = {"UI3_combobox_button", "UI3_combobox_button_w",
                                                      "UI3_combobox_button_b"};

// The range is tested before the cast, since -1 as an unsigned index would lie far past the array.
// Both -1 and 3 give the first name.
const char* Pick(const std::array<const char*, 3>& names, std::int32_t index) {
    return index >= 0 && index < 3 ? names[static_cast<std::size_t>(index)] : names[0];
}

class GamePrimitives final : public Primitives {
public:
    std::uint16_t Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override {
        return ui::PackScreenColour(red, green, blue);
    }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint16_t colour) override {
        // Looked up for each line, so no renderer pointer is kept between calls.
        if (render::Renderer* renderer = game::GetRenderer()) {
            renderer->DrawLine(x1, y1, x2, y2, colour);
        }
    }
    const char* SliderSprite() override { return "UI3_SCROLLBAR_SLIDER"; }
    const char* TrackSprite() override { return "UI3_scrollbar_back"; }
    const char* TextAreaSprite(std::int32_t index) override { return Pick(kTextAreas, index); }
};

}  // namespace

std::unique_ptr<Primitives> MakeGamePrimitives() { return std::make_unique<GamePrimitives>(); }

// Shares the fallback of the text areas, so one index picks the matching pair of pictures.
const char* ComboBoxButtonSprite(std::int32_t index) { return Pick(kComboButtons, index); }

}  // namespace tdm::gui_containers
