// What the four placement modes share and nothing else uses: the world they
// place into, the preview sprite they own, the input they read, the sound
// and command they give, and the way they leave.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "context/commands/GameCommand.h"
#include "object/GridGeometry.h"

namespace tdm::content {
struct BuildingDefinition;
struct SceneryDefinition;
}  // namespace tdm::content
namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render
namespace tdm::world {
class World;
}  // namespace tdm::world

namespace tdm::ui {

class GUIManager;

inline constexpr std::int32_t kKeyEscape = 1;
inline constexpr std::int32_t kKeyLeftShift = 42;
inline constexpr std::int32_t kKeyRightShift = 54;
inline constexpr std::int32_t kKeySpace = 57;
inline constexpr std::int32_t kCursorNormal = 0;
inline constexpr std::int32_t kCursorRefused = 5;
inline constexpr std::int32_t kPressed = 1;
inline constexpr std::int32_t kHeld = 2;

// The running world when it has its grid, objects, player and catalogue; else null.
world::World* PlacementWorld();
// The catalogue entry of an index, or null (no world, index out of range).
const content::BuildingDefinition* BuildingEntry(std::int32_t index);
const content::SceneryDefinition* SceneryEntry(std::int32_t index);
// The player's cash; 0 without a world.
float PlayerCash();

// The sprite instance a mode previews with: made from the bank by name,
// given back to the bank on Reset and destruction. Empty without a bank.
class PreviewSprite {
public:
    PreviewSprite() = default;
    ~PreviewSprite() { Reset(); }
    PreviewSprite(const PreviewSprite&) = delete;
    PreviewSprite& operator=(const PreviewSprite&) = delete;

    void Create(std::string_view name);
    void Reset();
    render::SpriteInstance* get() const { return instance_; }
    explicit operator bool() const { return instance_ != nullptr; }
    render::SpriteInstance* operator->() const { return instance_; }

private:
    render::SpriteInstance* instance_ = nullptr;
};

// The preview's direction after a rotation step; `from_first_animation`
// wraps at the first animation's directions (buildings). Nothing without a
// preview.
void RotatePreview(render::SpriteInstance* preview, std::int32_t delta, bool from_first_animation);

// Key and button states of the input state (0 without one).
std::int32_t KeyState(std::int32_t code);
std::int32_t LeftButton();

void PlayModeSample(GUIManager& manager, std::string_view sample);
void PushModeCommand(GUIManager& manager, game::GameCommand command);
void SetCursorShape(std::int32_t shape);

// Escape in the scenery and surface modes: the scenery panel slides away and
// the default mode is requested.
void LeaveWithSceneryPanel(GUIManager& manager);

// Runs the draw with the renderer's GUI-pass flag cleared, then sets it again.
template <class Draw>
void DrawIntoWorld(Draw&& draw);
void SetGuiPass(bool on);

template <class Draw>
void DrawIntoWorld(Draw&& draw) {
    SetGuiPass(false);
    draw();
    SetGuiPass(true);
}

}  // namespace tdm::ui
