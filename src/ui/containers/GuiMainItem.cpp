/*
 * Paints a framed box in one of seven styles and forwards calls to child pointers. DrawFrame
 * builds its picture from fills, lines and sprites through a Painter that lives for one call, and
 * Draw runs it only while the item is dirty, whereas the children are drawn every time. MouseEvent
 * offers the event to the children first and keeps the outcome for the item itself in hovered,
 * pressed and held. The children are stored as given and are not deleted here.
 */
#include "ui/containers/GuiMainItem.h"

#include <algorithm>
#include <memory>

#include "foundation/Counter.h"
#include "render/canvas/LiveCanvas.h"
#include "ui/UiCounters.h"
#include "ui/containers/Primitives.h"

namespace tdm::ui {
namespace {

foundation::Counter gContainers(kCounterGuiContainers);
// Indexed directly by frame type; place 0 is not bumped, because DrawFrame returns early for type
// 0.
foundation::Counter gVariants[8] = {
    foundation::Counter(kCounterGuiMainItemVariants[0]), foundation::Counter(kCounterGuiMainItemVariants[1]),
    foundation::Counter(kCounterGuiMainItemVariants[2]), foundation::Counter(kCounterGuiMainItemVariants[3]),
    foundation::Counter(kCounterGuiMainItemVariants[4]), foundation::Counter(kCounterGuiMainItemVariants[5]),
    foundation::Counter(kCounterGuiMainItemVariants[6]), foundation::Counter(kCounterGuiMainItemVariants[7])};

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr float kFrameDepth = 999999.0f;

// The frame painter of one draw: the canvas, the primitives and the sides.
struct Painter {
    render::LiveCanvas canvas;
    std::unique_ptr<gui_containers::Primitives> primitives = gui_containers::MakeGamePrimitives();

    std::uint16_t Colour(Rgb c) { return primitives->Colour(c.r, c.g, c.b); }
    void Fill(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, Rgb c) {
        canvas.FillRect(l, t, r, b, Colour(c));
    }
    void Row(std::int32_t x0, std::int32_t x1, std::int32_t y, Rgb c) { primitives->Line(x0, y, x1, y, Colour(c)); }
    void Column(std::int32_t x, std::int32_t y0, std::int32_t y1, Rgb c) { primitives->Line(x, y0, x, y1, Colour(c)); }
    // A picture in animation mode 3 and sprite flags 0.
    std::int32_t Picture(const char* sprite) {
        // The handle belongs to the caller, which must release it; each style that asks for a
        // picture does so before it ends.
        const std::int32_t handle = canvas.CreateInstance(sprite, 1);
        canvas.SetPlayMode(handle, 3);
        canvas.SetFrame(handle, 0);
        return handle;
    }
};

}  // namespace

GuiMainItem::GuiMainItem(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                         std::int32_t type) {
    gContainers.Bump();
    rect = {left, top, right, bottom};
    relativeRect = rect;
    kind = kKindMainItem;
    // Types outside 1 to 7 are accepted and simply have no frame, as with the type 0 drag bar of
    // GuiDialog.
    frameType = type;
}

GuiMainItem::~GuiMainItem() { gContainers.Bump(); }

void GuiMainItem::DrawFrame() {
    if (frameType < 1 || frameType > 7) {
        return;
    }
    gVariants[frameType].Bump();
    Painter p;
    const std::int32_t left = rect.left;
    const std::int32_t top = rect.top;
    const std::int32_t right = rect.right;
    const std::int32_t bottom = rect.bottom;
    switch (frameType) {
        case 1: {
            const std::int32_t area = p.Picture(p.primitives->TextAreaSprite(frameParam));
            p.canvas.DrawInstance(area, left, top, 0, kFrameDepth);
            // The sprite's width decides where the band begins. The band is 16 rows high from the
            // top edge, whatever the height of the rectangle, and the right cap is drawn after it
            // to cover its end.
            const std::int32_t width = p.canvas.InstanceMetrics(area).width;
            const std::int32_t x0 = left + width;
            p.Row(x0, right, top, {109, 107, 130});
            p.Row(x0, right, top + 1, {159, 157, 177});
            p.Row(x0, right, top + 2, {215, 213, 231});
            p.Fill(x0, top + 3, right - 1, top + 13, {235, 233, 249});
            p.Row(x0, right, top + 13, {238, 236, 250});
            p.Row(x0, right, top + 14, {242, 240, 251});
            p.Row(x0, right, top + 15, {243, 242, 251});
            p.canvas.SetFrame(area, 1);
            p.canvas.DrawInstance(area, right - width + 1, top, 0, kFrameDepth);
            p.canvas.ReleaseInstance(area);
            break;
        }
        case 2:
        case 3:
        case 7: {
            constexpr Rgb kBorder = {122, 152, 250};
            p.Fill(left, top, left + 2, bottom, kBorder);
            p.Fill(right - 2, top, right, bottom, kBorder);
            // The styles differ in their cross bars: 2 has one at the bottom, 3 has one just above
            // the rectangle, 2 pixels outside it, and 7 has both inside. A type 7 box from 0,0 to
            // 100,50 is therefore filled from 2,2 to 98,48.
            if (frameType == 3) {
                p.Fill(left, top - 2, right, top, kBorder);
            } else {
                p.Fill(left, bottom - 2, right, bottom, kBorder);
            }
            if (frameType == 7) {
                p.Fill(left, top, right, top + 2, kBorder);
            }
            p.Fill(left + 2, frameType == 7 ? top + 2 : top, right - 2, bottom - 2, {235, 233, 249});
            break;
        }
        case 4: {
            // The columns cover a fixed width of 14 pixels whatever the rectangle's right edge;
            // the end pieces are drawn afterwards, over them.
            p.Column(left, top, bottom - 1, {183, 206, 254});
            p.Column(left + 1, top, bottom - 1, {178, 201, 254});
            p.Column(left + 2, top, bottom - 1, {160, 188, 253});
            p.Fill(left + 3, top, left + 11, bottom - 1, {147, 178, 253});
            p.Column(left + 11, top, bottom - 1, {131, 162, 250});
            p.Column(left + 12, top, bottom - 1, {90, 123, 242});
            p.Column(left + 13, top, bottom - 1, {46, 81, 233});
            const std::int32_t track = p.Picture(p.primitives->TrackSprite());
            p.canvas.DrawInstance(track, left, top, 0, kFrameDepth);
            p.canvas.SetFrame(track, 1);
            p.canvas.DrawInstance(track, left, bottom - p.canvas.InstanceMetrics(track).height, 0, kFrameDepth);
            p.canvas.ReleaseInstance(track);
            break;
        }
        case 5: {
            const std::int32_t thumb = p.Picture(p.primitives->SliderSprite());
            const std::int32_t h = p.canvas.InstanceMetrics(thumb).height;
            p.canvas.DrawInstance(thumb, left, top, 0, kFrameDepth);
            // Keeps the lower cap from overlapping the upper one. With top 100, bottom 150 and cap
            // height 10, middle is 130 and end 140, so the body runs from 110 to 140. With bottom
            // 115, middle is 95, the body is left out and the lower cap sits at 110, reaching past
            // the rectangle.
            const std::int32_t middle = bottom - 2 * h;
            const std::int32_t end = std::max(middle, top) + h;
            if (middle > top) {
                p.Column(left, top + h, end, {104, 165, 122});
                p.Column(left + 1, top + h, end, {66, 159, 90});
                p.Column(left + 2, top + h, end, {57, 182, 100});
                p.Fill(left + 3, top + h, left + 9, end, {67, 197, 115});
                p.Column(left + 9, top + h, end, {122, 216, 158});
                p.Column(left + 10, top + h, end, {179, 235, 203});
                p.Column(left + 11, top + h, end, {104, 165, 122});
            }
            p.canvas.SetFrame(thumb, 1);
            p.canvas.DrawInstance(thumb, left, end, 0, kFrameDepth);
            p.canvas.ReleaseInstance(thumb);
            break;
        }
        case 6:
            // Only a three-row strip along the top edge; the rest of the rectangle is left as it
            // was.
            p.Row(left + 1, right - 2, top, {37, 66, 189});
            p.Row(left + 1, right - 2, top + 1, {147, 178, 253});
            p.Row(left + 1, right - 2, top + 2, {187, 208, 255});
            break;
        default:
            break;
    }
}

void GuiMainItem::Draw() {
    gContainers.Bump();
    if (dirty) {
        DrawFrame();
        dirty = false;
    }
    for (GuiWidget* child : children) {
        child->Draw();
    }
}

void GuiMainItem::Refresh() {
    gContainers.Bump();
    RefreshChildren(children);
}

void GuiMainItem::SetVisible(bool on) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->SetVisible(on);
    }
}

bool GuiMainItem::HitTest(std::int32_t x, std::int32_t y) {
    gContainers.Bump();
    if (GuiLeaf::HitTest(x, y)) {
        return true;
    }
    // A child may stick out of the rectangle and still count as part of the item.
    for (GuiWidget* child : children) {
        if (child->HitTest(x, y)) {
            return true;
        }
    }
    return false;
}

bool GuiMainItem::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gContainers.Bump();
    // Both flags describe this one event, so they are cleared before the children can end the call
    // early.
    held = false;
    pressed = false;
    // Worked out before the children are asked, so that hovered is current even when one of them
    // takes the event.
    hovered = HitTest(x, y);
    if (FirstMouseEvent(children, x, y, state)) {
        return true;
    }
    if (!hovered) {
        return false;
    }
    if (state == kPointerPressed) {
        pressed = true;
        return true;
    }
    if (state == kPointerHeld) {
        held = true;
        return true;
    }
    return false;
}

bool GuiMainItem::RightMouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        if (child->RightMouseEvent(x, y, state)) {
            return true;
        }
    }
    return false;
}

void GuiMainItem::Tick(float dt) {
    gContainers.Bump();
    for (GuiWidget* child : children) {
        child->Tick(dt);
    }
}

void GuiMainItem::Invalidate() {
    gContainers.Bump();
    dirty = true;
    for (GuiWidget* child : children) {
        child->Invalidate();
    }
}

void GuiMainItem::AddChild(GuiWidget* child) {
    gContainers.Bump();
    children.push_back(child);
}

void GuiMainItem::SetHeight(std::int32_t height) {
    gContainers.Bump();
    // The top edge stays put and the children are not moved. Draw paints the frame again only when
    // the item is dirty, so a new height shows after an Invalidate.
    rect.bottom = rect.top + height;
}

}  // namespace tdm::ui
