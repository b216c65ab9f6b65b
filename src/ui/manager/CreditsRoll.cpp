/*
 * Scrolls the credit rows upwards as text entries. Each Update removes the entries that have left
 * the top, moves the rest, and adds at most one row once the gap is used up; Draw then shows what
 * is left.
 */
#include "ui/manager/CreditsRoll.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Counter.h"
#include "ui/UiCounters.h"

namespace tdm::ui {
namespace {

foundation::Counter gFrame(kCounterGuiManagerFrame);

constexpr std::int32_t kEntryTop = 610;
constexpr std::int32_t kEntryBottom = 625;
constexpr std::int32_t kEntryWidth = 800;
constexpr std::uint32_t kCentred = 4;
constexpr float kAfterTime = 5.0f;

}  // namespace

CreditsRoll::CreditsRoll(std::span<const content::CreditRow> credit_rows) : rows(credit_rows) {}

void CreditsRoll::AddEntry() {
    if (nextRow >= rows.size()) {
        return;
    }
    const content::CreditRow& row = rows[nextRow];
    char key[128];
    std::snprintf(key, sizeof key, "CREDIT_ENTRY_%d", row.line);
    Entry entry;
    entry.text = std::make_unique<GuiText>(foundation::Rect{0, kEntryTop, kEntryWidth, kEntryBottom}, key, row.font,
                                           static_cast<std::uint32_t>(row.color), kCentred);
    entry.text->visible = true;
    entry.text->cached = false;
    entry.kind = row.kind;
    // The gap follows the row just added and is counted in pixels moved, not in frames.
    countdown = row.long_spacing ? 30 : 15;
    entries.push_back(std::move(entry));
    ++nextRow;
}

void CreditsRoll::Update(float dt) {
    gFrame.Bump();
    // Truncated, then raised by 1: a dt of 0.05 moves 2 pixels, and a dt of 0 still moves 1.
    const std::int32_t step = static_cast<std::int32_t>(dt * 30.0f) + 1;
    std::erase_if(entries, [this](const Entry& entry) {
        if (entry.text->rect.bottom >= 0) {
            return false;
        }
        if (entry.kind == 1) {
            finished = true;
            afterTime = kAfterTime;
        }
        return true;
    });
    for (Entry& entry : entries) {
        entry.text->MoveBy(0, -step);
    }
    // The countdown starts at 0, so the first frame brings the first row.
    countdown -= step;
    if (countdown < 0) {
        AddEntry();
    }
    // The wait already loses dt in the frame that starts it.
    if (finished) {
        afterTime -= dt;
    }
}

bool CreditsRoll::IsFinished() const {
    gFrame.Bump();
    return finished && afterTime < 0.0f;
}

void CreditsRoll::Draw() {
    for (Entry& entry : entries) {
        entry.text->Refresh();
    }
}

}  // namespace tdm::ui
