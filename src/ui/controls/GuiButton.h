// The push button of the layouts (kind 0): an image, or a plain rectangle,
// with an optional label, bound to one GUI action for the left and one for
// the right mouse button.
//
// A press on a hovered button moves it to "pressed"; the first tick at least
// 0.05 s later plays the click and runs the action with the button's dialog
// number, and the button stays "fired" until it has been let go for 0.05 s.
// Arrows of the adjusters and scroll bars repeat their left action while
// held: 0.75 s after the fire, then every 0.05 s. A button may take its
// label or its enable state from a variable of its dialog's object (or a
// game variable): "BUTVAR_" the label, "BUTSTATEVAR_" the label and the
// state (the variable's name followed by "_STATE"), "BUTSTATENTVAR_" the
// state only. All timing uses the game clock's seconds.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/widgets/GuiWidget.h"

namespace tdm::render {
class SpriteInstance;
}  // namespace tdm::render

namespace tdm::ui {

enum GuiButtonState : std::int32_t {
    kButtonNormal = 0,
    kButtonFired = 1,
    kButtonHovered = 2,
    kButtonDisabled = 3,
    kButtonPressed = 4,
};

// How the variable name is used.
enum GuiButtonBinding : std::int32_t {
    kBindLabel = 0,
    kBindLabelAndState = 1,
    kBindState = 2,
};

inline constexpr float kButtonFireDelay = 0.05f;
inline constexpr float kButtonFirstRepeat = 0.75f;
inline constexpr float kButtonNextRepeat = 0.05f;
inline constexpr float kButtonFlashPeriod = 0.75f;

class GuiButtonData : public GuiWidget {
public:
    using GuiWidget::GuiWidget;

    std::int32_t state = kButtonNormal;
    std::int32_t drawnState = kButtonDisabled;
    std::int32_t binding = kBindLabel;
    bool autoRepeat = false;
    std::optional<std::string> variableName;
    float stateTime = 0.0f;
    std::optional<std::uint8_t> leftAction;   // action codes of the GUI action table
    std::optional<std::uint8_t> rightAction;
    bool flashing = false;
    bool flashPhase = true;
    float flashTimer = 0.0f;
    float repeatDelay = kButtonFirstRepeat;
    std::optional<std::string> imageName;
    render::SpriteInstance* sprite = nullptr;  // owned while visible
    bool labelFromVariable = false;
    bool latched = false;
    bool rightClick = false;
};

class GuiButton final : public GuiLeaf<GuiButtonData> {
public:
    // image "NONE" (any case) for none; variable "None" (any case) for none;
    // unknown action names bind nothing. An image button takes the size of
    // its sprite's current frame.
    GuiButton(const foundation::Rect& rectangle, std::string_view image, std::string_view variable,
              std::string_view left_action, std::string_view right_action);
    ~GuiButton() override;

    void Draw() override;
    // Showing takes the sprite instance, hiding releases it and sets state 0.
    void SetVisible(bool on) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    bool RightMouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override;
    void Tick(float dt) override;
    const char* ClassName() const override { return "GuiButton"; }

    // The operations by action name: each acts only when the left action is
    // the table row of exactly that name (case counts) and returns whether it
    // did.
    bool DisableForAction(std::string_view action);
    bool EnableForAction(std::string_view action);
    bool FlashForAction(std::string_view action, bool on);
    bool LatchForAction(std::string_view action, bool on);
    bool SetImageForAction(std::string_view action, std::string_view image);
    bool ShowForAction(std::string_view action, bool on);
    // Whether the left action is the table row of exactly that name.
    bool BoundTo(std::string_view action) const;

    // The frame the next draw shows.
    std::int32_t FrameToDraw() const;

private:
    void RunAction(const std::optional<std::uint8_t>& action);
    void TakeSprite();
    void ReleaseSprite();
};

// A button with no variable and the actions "NONE": its owner reacts to
// `pressed`.
std::unique_ptr<GuiButton> NewImageButton(const foundation::Rect& rectangle, std::string_view image);

}  // namespace tdm::ui
