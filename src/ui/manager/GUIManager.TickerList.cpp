// The GUI manager's message list: the feedback manager's history as rows of
// a list box, each with a GOTO button for the object it names.
#include <string>

#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Manager.h"
#include "ui/GuiGameCore.h"
#include "ui/UiCounters.h"
#include "ui/manager/GUIManager.h"
#include "ui/widgets/GuiListBox.h"
#include "ui/widgets/TableObjects.h"
#include "world/managers/FeedbackManager.h"

namespace tdm::ui {
namespace {

// Fills a list box with the feedback history, one line per message, and turns a click on a row's
// button into a selection of the object. ShowTickerList keeps the shown flag and fills the list at
// once; UpdateTickerList empties and refills it on each call, then looks for a click. The row
// number ties the text, the button and the click together, and tickerRows_ holds how many rows
// there are.
foundation::Counter gDialogs(kCounterGuiManagerDialogs);

// A message that carries either of these two values gets no button.
constexpr std::int32_t kNoObject = -1;
constexpr std::int32_t kWorldObject = -2;

// One set of measures per screen size. In both sets the button starts 10 to the right of the
// text's width: 400 and 410, 314 and 324.
struct TickerLayout {
    const char* listBox;
    std::int32_t width;
    std::int32_t fontSlot;
    std::int32_t gotoX;
    const char* gotoImage;
};
constexpr TickerLayout kWide = {"TickerListBox800", 400, 0, 410, "UI3_bar_message_goto"};
constexpr TickerLayout kNarrow = {"TickerListBox640", 314, 3, 324, "UI2_bar_message_goto"};

std::u16string TwoDigits(std::int32_t value) {
    std::string digits = std::to_string(value);
    // Pads 7 to "07"; 30 and negative values stay as they are. Copying char by char is enough
    // because digits and the minus sign are plain ASCII.
    if (value >= 0 && value < 10) {
        digits = "0" + digits;
    }
    return std::u16string(digits.begin(), digits.end());
}

std::u16string Decimal(std::int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// "%ls %d: %02d:%02d - %ls" with the day key's text, day + 1, the whole
// hour, the minutes cut to a quarter and the message, cut to the row's 511
// units.
std::u16string TickerLine(GuiGameCore* core, std::int32_t day, float hour, const std::u16string& message) {
    const char16_t* day_text = content::LookupText("TICKER_DAY");
    // Without a core the hour is just cut, 14.6 to 14, and the minutes read 00.
    const std::int32_t whole = core != nullptr ? core->HourOfTime(hour) : static_cast<std::int32_t>(hour);
    const std::int32_t minutes = core != nullptr ? core->QuarterOfTime(hour) : 0;
    std::u16string line = (day_text != nullptr ? std::u16string(day_text) : std::u16string()) + u" " +
                          Decimal(day + 1) + u": " + TwoDigits(whole) + u":" + TwoDigits(minutes) + u" - " +
                          message;
    if (line.size() > kListRowTextUnits - 1) {
        line.resize(kListRowTextUnits - 1);
    }
    return line;
}

}  // namespace

void GUIManager::ShowTickerList(bool shown) {
    gDialogs.Bump();
    tickerListShown_ = shown;
    if (!shown) {
        return;
    }
    const TickerLayout& layout = ScreenWidth() >= 800 ? kWide : kNarrow;
    if (auto* list = dynamic_cast<GuiListBox*>(FindListBox(layout.listBox))) {
        list->mouseSelect = false;
    }
    UpdateTickerList();
}

void GUIManager::UpdateTickerList() {
    gDialogs.Bump();
    // Reset before the list box is looked up, so the count is 0 and not stale when the box does
    // not exist.
    tickerRows_ = 0;
    const TickerLayout& layout = ScreenWidth() >= 800 ? kWide : kNarrow;
    auto* list = dynamic_cast<GuiListBox*>(FindListBox(layout.listBox));
    if (list == nullptr) {
        return;
    }
    list->Clear();
    if (world::FeedbackManager* feedback = world::GetFeedbackManager()) {
        float hour = 0.0f;
        std::int32_t day = 0;
        std::int32_t object = kNoObject;
        // hour, day and object are filled in again for each entry and belong to the text just
        // returned.
        for (std::optional<std::u16string> text = feedback->BeginHistory(hour, day, object); text.has_value();
             text = feedback->NextHistory(hour, day, object)) {
            list->AddWideTextRow(tickerRows_, 5, layout.width, 15, 2, layout.fontSlot, 0x2A0FB2,
                                 TickerLine(core_, day, hour, *text), true);
            if (object != kNoObject && object != kWorldObject) {
                list->AddButtonCell(tickerRows_, layout.gotoX, layout.gotoImage, object);
            }
            ++tickerRows_;
        }
    }
    const object::Manager* objects = game::GetObjectManager();
    for (std::int32_t row = 0; row < tickerRows_; ++row) {
        std::int32_t id = kNoObject;
        // Clicks are read after the refill, so row numbers match the fresh list. The first click
        // found ends the loop, even if its object no longer exists and nothing is selected.
        if (list->TakeButtonClick(row, id)) {
            if (object::Base* target = objects != nullptr ? objects->FindById(id) : nullptr) {
                SelectTableObject(*target);
            }
            break;
        }
    }
}

}  // namespace tdm::ui
