// The bound's log line.
#include "guest/GuestBounds.h"

#include <algorithm>

#include "foundation/GameRandom.h"
#include "foundation/Log.h"
#include "guest/GuestPlaces.h"
#include "object/Grid.h"

namespace tdm::guest {

void LogGaveUp(std::int32_t guest, const char* what, std::int32_t tries) {
    // A null `what` is replaced by an empty text because %s must not be given a null pointer.
    foundation::LogPrint("guest %d: %s gave up after %d tries", guest, what != nullptr ? what : "", tries);
}

bool DrawPointAround(std::int32_t guest, const char* what, object::Grid& grid, double distance,
                     bool (*accept)(std::uint32_t flags), float& x, float& y) {
    // The start point is kept because each try overwrites x and y; without it the draws would
    // wander off from the last point.
    const float from_x = x;
    const float from_y = y;
    // Nothing else draws during the tries (`accept` tests a flag word).
    SearchDraws draws;
    const std::uint32_t* held = object::HeldCellFlags::Of(grid);
    return RepeatBounded(guest, what, kDrawTryLimit, [&] {
        int first = 0;
        int second = 0;
        draws.NextPair(first, second);
        const double r1 = first;
        const double r2 = second;
        // Maps a draw of 0 to -distance and 32767 to +distance. With from_x 50 and distance 100, a
        // draw of 0 gives -50, which is clamped to 10. The clamp can thus pile several draws on
        // the border.
        x = std::clamp(static_cast<float>(from_x + (2.0 * distance * r1 / 32767.0 - distance)), 10.0f,
                       4000.0f);
        y = std::clamp(static_cast<float>(from_y + (2.0 * distance * r2 / 32767.0 - distance)), 10.0f,
                       8000.0f);
        // With held flags the cell's word is read straight from the array; without them the grid
        // is asked.
        if (held != nullptr) {
            // Counted as GetCellAtPoint counts it.
            grid.CountPointQueries(1);
            return accept(held[grid.CellIndexAtPoint(x, y)]);
        }
        return accept(grid.GetCellAtPoint(x, y).flags);
    });
}

}  // namespace tdm::guest
