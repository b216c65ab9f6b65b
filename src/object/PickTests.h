// The pixel-precise tests of what lies under the mouse cursor, used by the
// object manager's pick and visibility lists, and the click box of a person
// figure used by the guests' and staff's selection code.
//
// The tests read the map view, the renderer's display scale and the cursor
// through the game context; without any of them nothing is under the cursor.
#pragma once

#include "object/WorldPoint.h"

namespace tdm::object {

struct Base;
class SpriteInstance;

// Selectable, its sprite box on screen, visible, and an opaque pixel of its
// current frame at the cursor; a building first switches to its "pick" animation.
bool IsPickableUnderCursor(Base& object);
// As IsPickableUnderCursor without the selectable test and the "pick" animation.
bool IsVisibleUnderCursor(Base& object);
// The pixel test both end with.
bool PickSpriteUnderCursor(const Base& object);
// Makes the animation named exactly "pick" current (frame 0) when the sprite
// has one and it is not already current.
void SelectPickAnimation(SpriteInstance& sprite);
// Scales both points by the display scale (truncated) and answers whether the
// test point lies inside the figure's box: 25 scaled pixels to either side and
// above, 62.5 below, all bounds exclusive.
bool HitTestFigureBox(ScreenPoint& figure, ScreenPoint& test);

}  // namespace tdm::object
