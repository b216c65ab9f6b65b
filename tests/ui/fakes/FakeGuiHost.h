#pragma once

// The GUI manager as the widgets and the script reader see it, for tests: a
// frame clock the test sets, the tooltip box with its owner and grace time,
// a record of the dialog calls, the ten font slots (registered as the
// canvas's text layouts), the main panel and the ticker rectangle, the game
// core and sound the controls use and a record of the actions they run. It
// registers itself as the GUI host while it exists.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/canvas/Canvas.h"
#include "ui/GuiHost.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/text/FontSlots.h"
#include "ui/text/TextLayout.h"

namespace tdm::ui::fakes {

class FakeGuiHost final : public GuiHost {
public:
    FakeGuiHost() : previous_host_(SetGuiHost(this)), previous_layouts_(gui_canvas::SetTextLayouts(&fonts)) {}
    ~FakeGuiHost() override {
        gui_canvas::SetTextLayouts(previous_layouts_);
        SetGuiHost(previous_host_);
    }
    FakeGuiHost(const FakeGuiHost&) = delete;
    FakeGuiHost& operator=(const FakeGuiHost&) = delete;

    // One frame of the manager's clock: the frame time, and the grace time
    // lowered by it (not below 0).
    void Frame(float dt) {
        frame_time = dt;
        grace = std::max(0.0f, grace - dt);
    }

    object::Base* CurrentOwner() override { return owner; }
    float FrameTime() override { return frame_time; }
    std::int32_t ScreenWidth() override { return screen_width; }
    std::int32_t ScreenHeight() override { return screen_height; }

    void ShowTooltip(GuiWidget* widget, std::int32_t x, std::int32_t y, std::string_view key) override {
        tooltip_owner = widget;
        tooltip_key = std::string(key);
        if (!tooltip_shown) {
            tooltip_shown = true;
            tooltip_x = x;
            tooltip_y = y;
            ++tooltip_shows;
        }
    }
    void HideTooltip(GuiWidget* widget) override {
        if (widget == nullptr || widget != tooltip_owner) {
            return;
        }
        tooltip_shown = false;
        tooltip_owner = nullptr;
        grace = 2.5f;
    }
    float TooltipDelay() override { return grace > 0.0f ? 0.05f : 1.5f; }

    void InvalidateDialog(std::string_view name) override { invalidated.emplace_back(name); }
    void RememberDialogPosition(const foundation::Rect& rect, std::int32_t dialog_id) override {
        positions.push_back({dialog_id, rect.left, rect.top});
    }
    bool CloseDialog(std::string_view name) override {
        closed.emplace_back(name);
        return true;
    }

    void InstallFont(std::int32_t slot, std::unique_ptr<content::BitmapFont> font,
                     std::unique_ptr<TextLayout> layout) override {
        fonts.Install(slot, std::move(font), std::move(layout));
        ++fonts_installed;
    }
    void SetMainPanel(std::unique_ptr<GuiMainItem> panel) override { main_panel = std::move(panel); }
    void SetTickerRect(const foundation::Rect& rect) override { ticker = rect; }
    GuiGameCore* ControlCore() override { return core; }
    GuiSound* ControlSound() override { return sound; }
    std::int32_t ScriptValue(std::int32_t index) const override {
        return index >= 0 && index < 13 ? script_values[static_cast<std::size_t>(index)] : 0;
    }
    void SetScriptValue(std::int32_t index, std::int32_t value) override {
        if (index >= 0 && index < 13) {
            script_values[static_cast<std::size_t>(index)] = value;
        }
    }
    void PerformAction(std::uint8_t code, std::int32_t argument) override {
        actions.push_back({code, argument});
        if (on_action) {
            on_action(code, argument);
        }
    }

    struct Action {
        std::int32_t code, argument;
        friend bool operator==(const Action&, const Action&) = default;
    };
    struct Position {
        std::int32_t id, left, top;
        friend bool operator==(const Position&, const Position&) = default;
    };

    object::Base* owner = nullptr;
    std::array<std::int32_t, 13> script_values{};
    float frame_time = 0.0f;
    float grace = 0.0f;
    std::int32_t screen_width = 800;
    std::int32_t screen_height = 600;
    GuiWidget* tooltip_owner = nullptr;
    bool tooltip_shown = false;
    std::string tooltip_key;
    std::int32_t tooltip_x = 0;
    std::int32_t tooltip_y = 0;
    int tooltip_shows = 0;
    std::vector<std::string> invalidated;
    std::vector<Position> positions;
    std::vector<std::string> closed;
    FontSlots fonts;
    int fonts_installed = 0;
    std::unique_ptr<GuiMainItem> main_panel;
    foundation::Rect ticker;
    // What the controls reach (null: none) and the actions they ran.
    GuiGameCore* core = nullptr;
    GuiSound* sound = nullptr;
    std::vector<Action> actions;
    std::function<void(std::int32_t, std::int32_t)> on_action;

private:
    GuiHost* previous_host_;
    gui_canvas::TextLayouts* previous_layouts_;
};

}  // namespace tdm::ui::fakes
