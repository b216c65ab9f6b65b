// A GUI mode: the tool that decides what the mouse does over the map and
// what is drawn into and over the world picture (select, place, paint,
// photograph, bulldoze, send staff; none in the menus).
//
// The GUI manager owns the current mode and switches it at the top of its
// update. Modes are made by number through a factory table whose rows the
// modes' owners fill (SetGuiModeMaker); an empty row, like number 3 and the
// numbers above 10, makes no mode, and the manager then runs without one.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace tdm::ui {

class GUIManager;

// The mode numbers.
inline constexpr std::int32_t kModePaint = 0;
inline constexpr std::int32_t kModePlaceScenery = 1;
inline constexpr std::int32_t kModeCamera = 2;
inline constexpr std::int32_t kModeDefault = 4;
inline constexpr std::int32_t kModePlaceBuilding = 5;
inline constexpr std::int32_t kModeNone = 6;
inline constexpr std::int32_t kModePlacePavement = 7;
inline constexpr std::int32_t kModePlaceGrass = 8;
inline constexpr std::int32_t kModeSendStaff = 9;
inline constexpr std::int32_t kModeDozer = 10;
inline constexpr std::int32_t kModeCount = 11;

class GuiMode {
public:
    explicit GuiMode(GUIManager& manager) : manager_(manager) {}
    virtual ~GuiMode() = default;
    GuiMode(const GuiMode&) = delete;
    GuiMode& operator=(const GuiMode&) = delete;

    virtual void Enter() {}
    virtual void Exit() {}
    virtual void Update(float dt) = 0;
    virtual void DrawWorld() {}
    virtual void DrawOverlay(std::int32_t) {}
    // The frame's summed wheel at the pointer; whether the mode used it.
    virtual bool OnWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) = 0;
    // The pointer with the left and right button states (3: a dialog above
    // took the event); whether the mode used it.
    virtual bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) = 0;

protected:
    GUIManager& manager_;
};

using GuiModeMaker = std::unique_ptr<GuiMode> (*)(GUIManager& manager);

// Fills row `number` (0-10; others are ignored) and returns what it held.
GuiModeMaker SetGuiModeMaker(std::int32_t number, GuiModeMaker maker);
// The mode of a number, or null: number 3, numbers outside 0-10 and empty rows.
std::unique_ptr<GuiMode> CreateGuiMode(std::int32_t number, GUIManager& manager);

}  // namespace tdm::ui
