/*
 * Answers what lies under the mouse by comparing the cursor with an object's current frame, both
 * in frame pixels. The map view places the object, the cursor service gives the mouse in window
 * pixels, and the display scale converts between them. IsPickableUnderCursor runs its tests in
 * order of cost and ends, like IsVisibleUnderCursor, in the pixel test of PickSpriteUnderCursor.
 * HitTestFigureBox stands apart: it compares two given points and needs neither cursor nor view.
 */
#include "object/PickTests.h"

#include <cmath>

#include "object/Base.h"
#include "object/CursorServices.h"
#include "object/Manager.h"
#include "object/MapViewServices.h"
#include "object/RendererServices.h"
#include "object/SpriteInstance.h"

namespace tdm::object {

namespace {

float DisplayScale() {
    const RendererServices* renderer = GetRendererServices();
    return renderer != nullptr ? renderer->DisplayScale() : 1.0f;
}

// trunc(v), 0 when v is not finite or beyond the 32-bit range.
std::int32_t Truncate(double v) {
    // Truncation goes towards zero, so -2147483648.9 still fits and the lower bound lies one below
    // the smallest integer. NaN fails both comparisons and gives 0.
    return (v > -2147483649.0 && v < 2147483648.0) ? static_cast<std::int32_t>(v) : 0;
}

bool OnScreenAndVisible(const Base& object) {
    const MapViewServices* view = GetMapViewServices();
    // The flag first: the screen box is the dearer test.
    return view != nullptr && object.visible && view->ObjectScreenBox(object);
}

// The cursor lies within the columns of the object's current frame, the
// part of PickSpriteUnderCursor's test that needs no terrain height.
bool CursorInFrameColumns(const Base& object) {
    const MapViewServices* view = GetMapViewServices();
    const CursorServices* cursor = GetCursorServices();
    const SpriteInstance* sprite = object.sprite;
    if (view == nullptr || cursor == nullptr || sprite == nullptr) {
        return false;
    }
    // With the mouse at x 301, a scale of 2, a draw offset of 10 and the object at screen column
    // 100, this is 150 - 10 - 100 = 40. A missing offset counts as 0.
    const std::int32_t column = Truncate(cursor->MousePosition().x / static_cast<double>(DisplayScale())) -
                                sprite->FrameDrawOffset(0).value_or(0) - view->ScreenColumn(object.pos);
    return column >= 0 && column < sprite->FrameWidth();
}

}  // namespace

// An object that is not selectable leaves before any service is asked.
bool IsPickableUnderCursor(Base& object) {
    if (!object.IsSelectable()) {
        return false;
    }
    // Only an on-screen building chooses its pick animation: any other object
    // off the cursor's columns is no pick, which tells without the screen box.
    if (object.type != kBuildingClass && !CursorInFrameColumns(object)) {
        return false;
    }
    if (!OnScreenAndVisible(object)) {
        return false;
    }
    // This must come before the pixel test, which reads the size, offset and pixels of whichever
    // frame is current. The building keeps the new animation even when the pixel test then fails.
    if (object.type == kBuildingClass && object.sprite != nullptr) {
        SelectPickAnimation(*object.sprite);
    }
    return PickSpriteUnderCursor(object);
}

bool IsVisibleUnderCursor(Base& object) { return OnScreenAndVisible(object) && PickSpriteUnderCursor(object); }

bool PickSpriteUnderCursor(const Base& object) {
    const MapViewServices* view = GetMapViewServices();
    const CursorServices* cursor = GetCursorServices();
    const SpriteInstance* sprite = object.sprite;
    if (view == nullptr || cursor == nullptr || sprite == nullptr) {
        return false;
    }
    const ScreenPoint projected = view->WorldToScreen(object.pos);
    const ScreenPoint mouse = cursor->MousePosition();
    const float scale = DisplayScale();
    const std::int32_t column = Truncate(mouse.x / static_cast<double>(scale)) -
                                sprite->FrameDrawOffset(0).value_or(0) - projected.x;
    const std::int32_t row =
        Truncate(mouse.y / static_cast<double>(scale)) - sprite->FrameDrawOffset(1).value_or(0) - projected.y;
    // ScanFrameAt is reached only with a column and row inside the frame.
    if (column < 0 || column >= sprite->FrameWidth() || row < 0 || row >= sprite->FrameHeight()) {
        return false;
    }
    return sprite->ScanFrameAt(column, row);
}

void SelectPickAnimation(SpriteInstance& sprite) {
    const std::int32_t pick = sprite.FindAnimation("pick");
    // Setting the animation again when it is already current would restart it at frame 0 on each
    // test.
    if (pick >= 0 && pick != sprite.CurrentAnimation()) {
        sprite.SetCurrentAnimation(pick);
    }
}

// Both arguments are overwritten with their scaled values, so a second call with the same points
// would scale them twice.
bool HitTestFigureBox(ScreenPoint& figure, ScreenPoint& test) {
    const float s = DisplayScale();
    figure = {Truncate(figure.x * static_cast<double>(s)), Truncate(figure.y * static_cast<double>(s))};
    test = {Truncate(test.x * static_cast<double>(s)), Truncate(test.y * static_cast<double>(s))};
    // At scale 1 a figure at (100, 100) is hit from 76 to 124 across and from 76 to 162 down. At
    // scale 1.5 the half width is 37, cut from 37.5, and the lower bound is 92.5 below.
    const std::int32_t h = Truncate(25.0 * s);
    return figure.x - h < test.x && test.x < figure.x + h && figure.y - h < test.y &&
           static_cast<double>(test.y) < figure.y + 2.5 * h;
}

}  // namespace tdm::object
