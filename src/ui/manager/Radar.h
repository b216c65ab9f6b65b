// The two small panels at the left edge of the in-game screen: the radar
// (a minimap of the island with the part in view framed and dots for
// buildings, staff, sharks and guests, which moves the camera when clicked)
// and the progress panel (one named widget of the layout, the scenario's
// progress display, below it). Each has a button that collapses and expands
// it through the actions "ToggleRadarSize" and "ToggleProgressSize".
//
// The GUI manager owns both: it builds the progress panel with itself and
// the radar when a world is built (through the world's radar slot), routes
// the pointer to them, draws them and hides or shows them (the camera mode
// hides both). The geometry of the radar is in the free functions below so
// that it can be checked on its own.
//
// Main thread only; every operation bumps the counter "ui.gui-radar".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Pixel16.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

class GuiButton;
class GuiImage;
class GuiWidget;

// ---- The radar's geometry.

// The view rectangle's size from the image rectangle, the screen (sw, sh),
// the map picture (mw, mh) and the bottom panel's height: left and top at
// the image's corner, right = left + sw / (mw - 128) x image width, bottom =
// top + (sh - panel) / (mh - 64) x image height, truncated. A map no larger
// than 128 x 64 pixels gives an empty box at the corner.
[[nodiscard]] foundation::Rect RadarViewRect(const foundation::Rect& image, std::int32_t sw, std::int32_t sh,
                                             std::int32_t mw, std::int32_t mh, std::int32_t panel);
// The view rectangle moved with the camera origin (cx, cy), keeping its size.
[[nodiscard]] foundation::Rect RadarTrackedRect(const foundation::Rect& view, const foundation::Rect& image,
                                                float cx, float cy, std::int32_t mw, std::int32_t mh);
// The radar point of a world point (x, y).
struct RadarPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
[[nodiscard]] RadarPoint RadarMarkerPoint(const foundation::Rect& image, float x, float y, std::int32_t mw,
                                          std::int32_t mh);
// The view rectangle as drawn at a zoom level: 1 unchanged, 2 twice as wide
// and high, 0 half; none for another level.
[[nodiscard]] std::optional<foundation::Rect> RadarZoomedRect(const foundation::Rect& view,
                                                              std::int32_t level);
// The bottom panel's height for the screen width (70 below 800, else 88).
[[nodiscard]] std::int32_t RadarPanelHeight(std::int32_t screen_width);

class Radar {
public:
    Radar();
    ~Radar();
    Radar(const Radar&) = delete;
    Radar& operator=(const Radar&) = delete;

    // Builds or rebuilds the panel at (x, y) with the minimap image (none:
    // no picture). `surface` is the radar's renderer surface (-1: none).
    void Build(std::int32_t x, std::int32_t y, const std::optional<std::string>& image, std::int32_t surface);
    // Sizes the view rectangle for the current screen and map.
    void UpdateViewRect();
    // Moves the view rectangle with the camera (shown and expanded only).
    void TrackCamera();
    // The pointer: over the panel or not, the button's event; true when a
    // click on the minimap should move the camera.
    bool HandlePointer(std::int32_t x, std::int32_t y, std::int32_t left);
    // Centres the view on the radar point: the camera moves there.
    void JumpCamera(std::int32_t x, std::int32_t y) const;
    // The panel into its surface when dirty, and the button.
    void DrawPanel();
    // The markers and the view rectangle on the current target (expanded only).
    void Draw() const;
    // Collapses or expands: the panel sprite and the button image swap.
    void Toggle();
    bool Built() const { return built_; }

    std::int32_t surface = -1;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool shown = false;
    bool expanded = true;
    bool dirty = true;
    std::unique_ptr<GuiImage> image;
    std::unique_ptr<GuiButton> button;
    render::SpriteInstance* panelSprite = nullptr;  // owned; given back to the bank
    foundation::Rect view;
    std::uint16_t viewColour = 0;
    std::uint16_t guestColour = 0;
    std::uint16_t staffColour = 0;
    std::uint16_t buildingColour = 0;
    std::uint16_t sharkColour = 0;
    bool pointerOver = false;
    bool clicksEnabled = true;

private:
    void ReleaseSprite();
    std::int32_t PanelHeight() const;
    bool built_ = false;
};

class ProgressPanel {
public:
    ProgressPanel();
    ~ProgressPanel();
    ProgressPanel(const ProgressPanel&) = delete;
    ProgressPanel& operator=(const ProgressPanel&) = delete;

    // Builds the panel for the screen; `surface` is its renderer surface.
    void Build(std::int32_t screen_width, std::int32_t screen_height, std::int32_t surface);
    // Moves it to the screen height.
    void Relayout(std::int32_t screen_width, std::int32_t screen_height);
    void SetContentName(const std::optional<std::string>& name);
    void HandlePointer(std::int32_t x, std::int32_t y, std::int32_t left);
    // Into its surface: the panel sprite when dirty, the button, the content
    // when expanded.
    void Draw();
    void Toggle();

    std::int32_t surface = -1;
    foundation::Rect rect;
    bool shown = false;
    bool expanded = true;
    bool dirty = true;
    std::unique_ptr<GuiButton> button;
    GuiWidget* content = nullptr;                   // a layout widget; not owned
    render::SpriteInstance* panelSprite = nullptr;  // owned
    bool pointerOver = false;
    std::string contentName;

private:
    void ReleaseSprite();
};

// Installs the driver of "ui.trivial-slots": n x 128 rounds of a 64-byte
// pattern copied and handed to two empty operations, checked unchanged; true.
bool InstallTrivialSlotsDriver();

}  // namespace tdm::ui
