// The dirty-rectangle splitter.
#include "render/DirtyRects.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tdm::render {

namespace {

using foundation::Rect;

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom;
}

// Whether the two share at least one pixel.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How a new rectangle is split around an entry it partly overlaps: the
// pieces to add on their own, and the piece the scan goes on with.
struct Split {
    std::array<Rect, 4> add{};
    std::size_t adds = 0;
    bool hasNext = false;
    Rect next;

    void Add(const Rect& r) { add[adds++] = r; }
    void Next(const Rect& r) {
        hasNext = true;
        next = r;
    }
};

// n minus e as up to four pieces: the full-width bands above and below e,
// and the parts left and right of e between them.
Split Remainder(const Rect& n, const Rect& e) {
    Split split;
    const int mid_top = std::max(n.top, e.top);
    const int mid_bottom = std::min(n.bottom, e.bottom);
    if (n.top < e.top) {
        split.Add({n.left, n.top, n.right, e.top});
    }
    if (e.bottom < n.bottom) {
        split.Add({n.left, e.bottom, n.right, n.bottom});
    }
    if (n.left < e.left) {
        split.Add({n.left, mid_top, e.left, mid_bottom});
    }
    if (e.right < n.right) {
        split.Add({e.right, mid_top, n.right, mid_bottom});
    }
    return split;
}

// The split of n around e, which overlap and neither of which holds the
// other. The usual shapes (n sticking out on one side, above or below, or
// past both of e's rows) keep one piece to go on with; any other overlap,
// such as shared edges or a cross, is split into the remainder.
Split SplitAround(const Rect& n, const Rect& e) {
    const bool right = e.left < n.left && n.left < e.right && e.right < n.right;
    const bool left = n.left < e.left && e.left < n.right && n.right < e.right;
    const bool below = e.top < n.top && n.top < e.bottom && e.bottom < n.bottom;
    const bool above = n.top < e.top && e.top < n.bottom && n.bottom < e.bottom;
    const bool past = n.top < e.top && e.bottom < n.bottom;
    const bool rows_inside = e.top <= n.top && n.bottom <= e.bottom;
    const bool columns_inside = e.left <= n.left && n.right <= e.right;
    Split split;
    if (right) {
        if (past) {
            split.Add({e.right, e.top, n.right, e.bottom});
            split.Add({n.left, n.top, n.right, e.top});
            split.Next({n.left, e.bottom, n.right, n.bottom});
        } else if (below) {
            split.Add({e.right, n.top, n.right, n.bottom});
            split.Next({n.left, e.bottom, e.right, n.bottom});
        } else if (above) {
            split.Add({e.right, n.top, n.right, n.bottom});
            split.Next({n.left, n.top, e.right, e.top});
        } else if (rows_inside) {
            split.Next({e.right, n.top, n.right, n.bottom});
        } else {
            return Remainder(n, e);
        }
    } else if (left) {
        if (past) {
            split.Add({n.left, e.top, e.left, e.bottom});
            split.Add({n.left, n.top, n.right, e.top});
            split.Next({n.left, e.bottom, n.right, n.bottom});
        } else if (below) {
            split.Add({n.left, n.top, e.left, n.bottom});
            split.Next({e.left, e.bottom, n.right, n.bottom});
        } else if (above) {
            split.Add({n.left, n.top, e.left, n.bottom});
            split.Next({e.left, n.top, n.right, e.top});
        } else if (rows_inside) {
            split.Next({n.left, n.top, e.left, n.bottom});
        } else {
            return Remainder(n, e);
        }
    } else if (columns_inside && below) {
        split.Next({n.left, e.bottom, n.right, n.bottom});
    } else if (columns_inside && above) {
        split.Next({n.left, n.top, n.right, e.top});
    } else {
        return Remainder(n, e);
    }
    return split;
}

}  // namespace

void AddDirtyRect(DirtyRectList& list, const Rect& rect) {
    Rect n = rect;
    if (IsEmpty(n)) {
        return;
    }
    std::size_t i = 0;
    while (i < list.size()) {
        const Rect e = list[i];
        if (Contains(e, n)) {
            return;
        }
        if (Contains(n, e)) {
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        if (!Overlap(n, e)) {
            ++i;
            continue;
        }
        const Split split = SplitAround(n, e);
        for (std::size_t k = 0; k < split.adds; ++k) {
            AddDirtyRect(list, split.add[k]);
        }
        if (!split.hasNext) {
            return;
        }
        n = split.next;
        i = 0;
    }
    list.push_back(n);
}

}  // namespace tdm::render
