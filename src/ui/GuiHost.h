// What the GUI's widgets and its script reader ask of the GUI manager that
// owns them.
//
// Widgets never name the manager itself: they reach it through this small
// interface, which the GUI manager implements and registers while it exists
// (SetGuiHost). Tests use the shared fake of tests/ui/fakes/FakeGuiHost.h.
// With no host registered, widgets behave as if nothing were shown: tooltips
// are neither shown nor hidden, moves and closes are not reported, the frame
// time is 0 and the screen is 0 x 0, and controls change nothing.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/Pixel16.h"

namespace tdm::content {
struct BitmapFont;
}  // namespace tdm::content
namespace tdm::object {
struct Base;
}  // namespace tdm::object

namespace tdm::ui {

class GuiWidget;
class GuiGameCore;
class GuiSound;
class GuiMainItem;
class TextLayout;

class GuiHost {
public:
    virtual ~GuiHost() = default;

    // The world object of the dialog being updated or drawn; null for none.
    virtual object::Base* CurrentOwner() = 0;
    // The game core's current frame time in seconds.
    virtual float FrameTime() = 0;
    // The renderer's game buffer size in pixels (rectangle flags, drags, slides).
    virtual std::int32_t ScreenWidth() = 0;
    virtual std::int32_t ScreenHeight() = 0;

    // The tooltip box: Show makes `widget` the owner and shows the key's text
    // at (x, y) (only the text and the owner change when the box is already
    // shown); Hide does something only when `widget` is the owner: it hides
    // the box, clears the owner and starts the grace time. TooltipDelay is the
    // rest a pointer needs before a tooltip shows: 0.05 s during the grace
    // time, else 1.5 s.
    virtual void ShowTooltip(GuiWidget* widget, std::int32_t x, std::int32_t y, std::string_view key) = 0;
    virtual void HideTooltip(GuiWidget* widget) = 0;
    virtual float TooltipDelay() = 0;

    // The open dialog of that name is redrawn without clearing its surface.
    virtual void InvalidateDialog(std::string_view name) = 0;
    // Stores a dialog's top-left corner under its id (not in GUI mode 6).
    virtual void RememberDialogPosition(const foundation::Rect& rect, std::int32_t dialog_id) = 0;
    // Closes the open dialog of that name; false when none is open.
    virtual bool CloseDialog(std::string_view name) = 0;

    // A script's fonts: slot 0-9 receives the bitmap font and the text layout
    // drawn with it, replacing what the slot held.
    virtual void InstallFont(std::int32_t slot, std::unique_ptr<content::BitmapFont> font,
                             std::unique_ptr<TextLayout> layout) = 0;
    // The screen's main panel (replacing the previous one); the host owns it.
    virtual void SetMainPanel(std::unique_ptr<GuiMainItem> panel) = 0;
    // The message ticker's rectangle.
    virtual void SetTickerRect(const foundation::Rect& rect) = 0;

    // What the controls reach through the manager: the game core (clock,
    // game variables, command queue) and the sound; null for none.
    virtual GuiGameCore* ControlCore() { return nullptr; }
    virtual GuiSound* ControlSound() { return nullptr; }
    // Runs the GUI action of `code` with the button's dialog number.
    virtual void PerformAction(std::uint8_t /*code*/, std::int32_t /*argument*/) {}
    // The manager's script values 0-12 (the browser filters, the staff page,
    // the selected object): 0 for none; setting one the host lacks does nothing.
    virtual std::int32_t ScriptValue(std::int32_t /*index*/) const { return 0; }
    virtual void SetScriptValue(std::int32_t /*index*/, std::int32_t /*value*/) {}
};

// The registered host, or null. SetGuiHost stores one (null clears) and
// returns the one it replaces.
GuiHost* GetGuiHost();
GuiHost* SetGuiHost(GuiHost* host);

}  // namespace tdm::ui
