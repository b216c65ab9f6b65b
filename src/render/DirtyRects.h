// The renderer's list of dirty rectangles: parts of the world view that
// changed while the world was drawn, kept free of overlaps.
//
// Rectangles are {left, top, right, bottom} with right and bottom exclusive.
// Adding one leaves out what entries already cover, drops entries it covers,
// and splits it around every entry it partly overlaps, so that the list
// always covers the union of what was added and no two entries share a pixel.
// Empty rectangles are not added.
#pragma once

#include <deque>

#include "foundation/Pixel16.h"

namespace tdm::render {

using DirtyRectList = std::deque<foundation::Rect>;

void AddDirtyRect(DirtyRectList& list, const foundation::Rect& rect);

}  // namespace tdm::render
