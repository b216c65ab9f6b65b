// The credits roll of the extras screen: one text per credit row rising
// from below the screen, 30 pixels a second, a row every 15 pixels (30
// after a row with the long gap). Once the row of kind 1 (the list's last)
// has left the top the roll counts down 5 seconds and is then finished; the
// GUI manager then ends it and opens the extras screen again.
//
// Owned by the GUI manager, at most one at a time. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "content/text/CreditRows.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {

class CreditsRoll {
public:
    struct Entry {
        std::unique_ptr<GuiText> text;
        std::int32_t kind = 0;
    };

    // The rows are not copied: they must outlive the roll.
    explicit CreditsRoll(std::span<const content::CreditRow> rows);

    // One frame of dt seconds: the entries above the top go, the others rise
    // by dt x 30 + 1 pixels (whole), the next row comes when the gap is used up.
    void Update(float dt);
    // Finished and the 5 seconds after the last row are over.
    bool IsFinished() const;
    // Every entry's text drawn (refreshed) onto the current target.
    void Draw();

    std::span<const content::CreditRow> rows;
    std::uint32_t nextRow = 0;
    std::vector<Entry> entries;
    std::int32_t countdown = 0;
    bool finished = false;
    float afterTime = 0.0f;

private:
    void AddEntry();
};

}  // namespace tdm::ui
