// The widget model of the interface: every text, picture, bar, button, list,
// table and dialog of a screen is a GuiWidget with a screen rectangle, a kind
// number, a visibility, hover and dirty flag and an optional tooltip.
//
// Each widget class is built from three layers: a data record derived from
// GuiWidget (GuiTextData for GuiText, and so on), the template GuiLeaf over
// that record, which supplies the common leaf behaviour, and the class
// itself, which overrides what it needs. GuiContainer adds a name and a child
// list; the containers pass most operations on to their children.
//
// Ownership: the widgets read from a layout belong to the list the script
// reader hands to the GUI manager; containers keep plain, non-owning child
// lists. Widgets reach the manager only through GuiHost (ui/GuiHost.h).
// Widgets redraw in Draw only while dirty, and draw live content in Refresh.
//
// Main thread only; the counters are atomic.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Pixel16.h"

namespace tdm::ui {

class GuiHost;

// Widget kinds: the GUI manager and the lists find widgets by them. Kinds 0
// to 22 are the valid range.
enum WidgetKind : std::int32_t {
    kKindButton = 0,
    kKindCheckBox = 1,
    kKindList = 2,
    kKindDefine = 3,
    kKindDialog = 4,
    kKindScrollBar = 5,
    kKindSlider = 6,
    kKindTable = 7,
    kKindTabWindow = 8,
    kKindTab = 9,
    kKindImage = 10,
    kKindMainItem = 11,
    kKindText = 12,
    kKindVariable = 13,
    kKindVariableImage = 14,
    kKindTableColumn = 15,
    kKindTga = 16,
    kKindImageList = 17,
    kKindBar = 18,
    kKindNumberAdjust = 19,
    kKindRadioGroup = 20,
    kKindRadioButton = 21,
    kKindListBox = 22,
};
inline constexpr std::int32_t kLastWidgetKind = kKindListBox;

// Pointer states given to widgets: 0 up, 1 pressed this frame, 2 held, 3 when
// another widget already has the pointer.
inline constexpr std::int32_t kPointerUp = 0;
inline constexpr std::int32_t kPointerPressed = 1;
inline constexpr std::int32_t kPointerHeld = 2;
inline constexpr std::int32_t kPointerTaken = 3;

// A tooltip timer at or above this is suppressed until the pointer leaves.
inline constexpr float kTooltipSuppressed = 7.0f;

class GuiWidget {
public:
    GuiWidget() = default;
    // rect and relativeRect take the rectangle; dirty is set.
    explicit GuiWidget(const foundation::Rect& rectangle);
    virtual ~GuiWidget() = default;
    GuiWidget(const GuiWidget&) = delete;
    GuiWidget& operator=(const GuiWidget&) = delete;

    // The operations, in the order of the interface; the base does nothing
    // and answers false.
    virtual void Draw() {}
    virtual void Refresh() {}
    virtual void SetVisible(bool on) { visible = on; }
    virtual bool HitTest(std::int32_t, std::int32_t) { return false; }
    virtual bool MouseEvent(std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual bool RightMouseEvent(std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual bool MouseWheel(std::int32_t, std::int32_t, std::int32_t) { return false; }
    virtual void Tick(float) {}
    virtual void SetParentOrigin(std::int32_t, std::int32_t) {}
    virtual void MoveBy(std::int32_t, std::int32_t) {}
    virtual void Invalidate() {}
    virtual void SetTooltip(std::string_view) {}
    virtual void Apply() {}
    // Containers append the child (not owning it); the base ignores it.
    virtual void AddChild(GuiWidget*) {}
    virtual void Prepare(GuiHost*) {}
    virtual void ReceiveValue(std::int32_t) {}
    virtual const char* ClassName() const { return "GuiWidget"; }

    // rect (counter ui.gui-widgets).
    foundation::Rect GetRect() const;
    // Moves rect so that its top-left corner is (x, y), keeping its size.
    void SetPosition(std::int32_t x, std::int32_t y);
    static bool IsWidgetHovered(const GuiWidget& widget) { return widget.hovered; }

    foundation::Rect rect;          // screen pixels; right and bottom inclusive for hit tests
    foundation::Rect relativeRect;  // relative to the parent's origin
    float tooltipTimer = 0.0f;      // seconds the pointer rested; 7 suppressed
    std::int32_t kind = kKindButton;
    std::int32_t dialogNumber = 0;  // DialogItem entries read before the widget was attached
    bool visible = false;
    std::int32_t tooltipX = 0;
    std::int32_t tooltipY = 0;
    std::optional<std::string> tooltipKey;
    bool hovered = false;
    bool held = false;
    bool pressed = false;
    bool dirty = true;
};

// A widget with a name and a child list (GuiDefine's base). Refresh goes to
// every child, MouseEvent to the children until one takes it.
class GuiContainer : public GuiWidget {
public:
    GuiContainer() = default;
    explicit GuiContainer(const foundation::Rect& rectangle) : GuiWidget(rectangle) {}

    std::string name;
    std::vector<GuiWidget*> children;
};

// The renderer's 16-bit pixel of (r, g, b); RGB565 without a renderer.
std::uint16_t PackScreenColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// The shared forwarding rules of the containers.
void RefreshChildren(const std::vector<GuiWidget*>& children);
bool FirstMouseEvent(const std::vector<GuiWidget*>& children, std::int32_t x, std::int32_t y, std::int32_t state);

// The leaf behaviour behind GuiLeaf (GuiLeaf.cpp).
namespace leaf {
void SetVisible(GuiWidget& widget, bool on);
bool HitTest(GuiWidget& widget, std::int32_t x, std::int32_t y);
// The tooltip tracking; never consumes the event.
bool MouseEvent(GuiWidget& widget, std::int32_t x, std::int32_t y, std::int32_t state);
bool RightMouseEvent(GuiWidget& widget, std::int32_t state);
void SetParentOrigin(GuiWidget& widget, std::int32_t x, std::int32_t y);
void MoveBy(GuiWidget& widget, std::int32_t dx, std::int32_t dy);
void Invalidate(GuiWidget& widget);
void SetTooltip(GuiWidget& widget, std::string_view key);
// Hides the widget's tooltip when it is the one shown (through the host).
void HideTooltip(GuiWidget& widget);
}  // namespace leaf

// The common leaf behaviour over a data record.
template <typename Data>
class GuiLeaf : public Data {
public:
    using Data::Data;

    void SetVisible(bool on) override { leaf::SetVisible(*this, on); }
    bool HitTest(std::int32_t x, std::int32_t y) override { return leaf::HitTest(*this, x, y); }
    bool MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) override {
        return leaf::MouseEvent(*this, x, y, state);
    }
    bool RightMouseEvent(std::int32_t, std::int32_t, std::int32_t state) override {
        return leaf::RightMouseEvent(*this, state);
    }
    void SetParentOrigin(std::int32_t x, std::int32_t y) override { leaf::SetParentOrigin(*this, x, y); }
    void MoveBy(std::int32_t dx, std::int32_t dy) override { leaf::MoveBy(*this, dx, dy); }
    void Invalidate() override { leaf::Invalidate(*this); }
    void SetTooltip(std::string_view key) override { leaf::SetTooltip(*this, key); }
};

}  // namespace tdm::ui
