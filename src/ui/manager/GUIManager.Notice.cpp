// The GUI manager's message notice (the status bar's scrolling text, with
// its sound) and the credits roll.
#include <algorithm>
#include <cmath>
#include <limits>

#include "content/gui/GuiContent.h"
#include "content/text/TextTable.h"
#include "foundation/Counter.h"
#include "ui/GuiGameCore.h"
#include "ui/UiCounters.h"
#include "ui/manager/GUIManager.h"
#include "ui/text/TextLayout.h"
#include "ui/widgets/GuiText.h"

namespace tdm::ui {
namespace {

// Slides one line of text leftwards through the strip noticeRect_ and holds the credits roll while
// it plays. ShowNewMessage places the text at the strip's right edge and sets the number of
// passes; ScrollNewMessage, fed with the frame time, moves it and counts the passes down until the
// last one parks it at the left edge. noticeActive_ is kept apart from noticeText_, so a parked
// text outlives its scrolling.
foundation::Counter gDialogs(kCounterGuiManagerDialogs);
foundation::Counter gFrame(kCounterGuiManagerFrame);

constexpr std::uint32_t kNoticeColour = 0x2A0FB2;
constexpr std::uint32_t kLeftAligned = 2;
constexpr double kNoticeSpeed = 80.0;
constexpr float kLongestStep = 0.5f;

// The notice's arithmetic wraps at 32 bits as the game's did: a frame whose
// step does not fit moves the text by the most negative value.
std::int32_t Wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

// dx is 64 bits wide, so the sum is formed without overflow and only then cut by Wrap32.
void ShiftText(GuiText& text, std::int64_t dx) {
    text.rect.left = Wrap32(text.rect.left + dx);
    text.rect.right = Wrap32(text.rect.right + dx);
}

}  // namespace

void GUIManager::ShowNewMessage(std::u16string_view text, std::int32_t passes) {
    gDialogs.Bump();
    noticeText_.reset();
    noticePasses_ = passes;
    noticeActive_ = true;
    const TextLayout* layout = fonts_.LayoutAt(0);
    const std::int32_t width = layout != nullptr ? layout->TextWidth(text) : 0;
    const foundation::Rect& r = noticeRect_;
    // With a strip ending at 500 and a text 120 wide, the text spans 499 to 620. Without a font
    // the width is 0 and the notice still runs.
    noticeText_ = std::make_unique<GuiText>(foundation::Rect{r.right - 1, r.top, width + r.right, r.bottom}, nullptr,
                                            ScreenWidth() < 800 ? 3 : 0, kNoticeColour, kLeftAligned);
    noticeText_->ownText = std::u16string(text);
    noticeText_->visible = true;
    noticeText_->cached = false;
    PlaySample("NewMessage", 0.5f);
}

void GUIManager::ShowNewMessageByKey(const char* key, std::int32_t passes) {
    gDialogs.Bump();
    const char16_t* text = content::LookupText(key);
    // An unknown key gives an empty notice, not a refusal: the old text is replaced and the sample
    // still asked for.
    ShowNewMessage(text != nullptr ? std::u16string_view(text) : std::u16string_view(), passes);
}

void GUIManager::ClearNewMessage() {
    noticeText_.reset();
    noticeActive_ = false;
}

void GUIManager::SetTickerRect(const foundation::Rect& rect) {
    gDialogs.Bump();
    noticeRect_ = rect;
    if (noticeActive_ && noticeText_) {
        // Only the vertical difference is applied, so a running notice keeps the distance it has
        // already scrolled.
        noticeText_->MoveBy(0, rect.top - noticeText_->rect.top);
    }
}

void GUIManager::ScrollNewMessage(float dt) {
    gDialogs.Bump();
    if (!noticeActive_ || !noticeText_ || core_ == nullptr || !core_->WorldExists() || core_->WorldPaused()) {
        return;
    }
    const double distance =
        static_cast<double>(std::min(dt, kLongestStep)) * kNoticeSpeed * static_cast<double>(core_->WorldSpeedFactor());
    // Kept when the distance is not a number or out of range, because converting such a double to
    // an integer is undefined. Otherwise the fraction is dropped: 0.02 s at speed factor 1 gives
    // 1.6, so 1 pixel.
    std::int32_t step = std::numeric_limits<std::int32_t>::min();
    if (std::isfinite(distance) && distance > -2147483649.0 && distance < 2147483648.0) {
        step = static_cast<std::int32_t>(distance);
    }
    GuiText& text = *noticeText_;
    ShiftText(text, -static_cast<std::int64_t>(step));
    const foundation::Rect& r = noticeRect_;
    // On the last pass, in a strip from 100 to 500, the text stops once its left is at most 105
    // and its right below 460. A long text therefore runs on until its end shows, then snaps back
    // to 100.
    if (text.rect.left <= r.left + 5 && text.rect.right < r.right - 40 && noticePasses_ == 1) {
        ShiftText(text, Wrap32(static_cast<std::int64_t>(r.left) - text.rect.left));
        noticeActive_ = false;
    }
    // Earlier passes end when the whole text has left the strip, and the next starts at the right
    // edge.
    if (noticeActive_ && text.rect.right < r.left) {
        --noticePasses_;
        ShiftText(text, Wrap32(static_cast<std::int64_t>(r.right) - text.rect.left));
    }
}

void GUIManager::StartCredits() {
    gFrame.Bump();
    credits_ = std::make_unique<CreditsRoll>(content::GuiContent::Process().GetCreditRows());
}

void GUIManager::StopCredits() {
    gFrame.Bump();
    credits_.reset();
}

}  // namespace tdm::ui
