// The drop-down list: its kinds, the filling of its rows, opening and
// closing the panel, the mouse and the wheel, the selection's actions, the
// drawing, and the test drivers of the beer and show selections.
#include "ui/widgets/GuiList.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "building/Building.h"
#include "building/BuildingEvents.h"
#include "content/WorldParams.h"
#include "content/fonts/BitmapFont.h"
#include "content/gui/GuiContent.h"
#include "content/text/TextTable.h"
#include "context/GameContext.h"
#include "context/commands/GameCommand.h"
#include "foundation/Counter.h"
#include "foundation/Log.h"
#include "object/Base.h"
#include "object/Manager.h"
#include "render/DisplayResolutions.h"
#include "render/Renderer.h"
#include "render/canvas/LiveCanvas.h"
#include "render/sprite/SpriteBank.h"
#include "ui/GuiGameCore.h"
#include "ui/GuiHost.h"
#include "ui/UiCounters.h"
#include "ui/containers/GuiMainItem.h"
#include "ui/containers/Primitives.h"
#include "ui/controls/GuiButton.h"
#include "ui/controls/GuiScrollBar.h"
#include "ui/manager/GUIManager.h"
#include "world/World.h"

namespace tdm::ui {
namespace {

foundation::Counter gCombo(kCounterGuiCombo);
foundation::Counter gBeerDriver(kCounterGuiListBeer);
foundation::Counter gShowDriver(kCounterGuiListShow);

// This value marks a dividing row. AddRow stores such a row without text, and the mouse and wheel
// code test for the value to avoid picking it.
constexpr std::int32_t kSeparator = -1;
constexpr std::int32_t kScrollBarWidth = 15;
constexpr std::int32_t kScrollBarTag = 3;
constexpr std::int32_t kTextAreaFrame = 1;
constexpr std::int32_t kPanelBelowFrame = 2;
constexpr std::int32_t kPanelAboveFrame = 3;
constexpr std::int32_t kTestRows = 100;
constexpr std::int32_t kShowSlot = 1;

// The position of a name is its list kind, so the order must match the kList constants. The three
// event names must stay consecutive, because the event slot is computed by subtracting
// kListEventType0 from the kind.
constexpr std::array<const char*, 13> kKindNames = {
    "GuestFilter", "ResolutionList", "CellPaint",    "Scenario",  "BeerList",
    "TestList",    "BuildingFilter", "StaffFilter",  "StaffHire", "EventType0",
    "EventType1",  "EventType2",     "CocktailList",
};

// The casts to unsigned char are required: std::tolower has undefined behaviour for negative
// values other than EOF, which a plain char can hold.
bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

GuiHost* Host() {
    return GetGuiHost();
}

// Without a host the write is dropped, and Value below answers 0, so callers need no check of
// their own.
void SetValue(std::int32_t slot, std::int32_t value) {
    if (GuiHost* host = Host()) {
        host->SetScriptValue(slot, value);
    }
}

std::int32_t Value(std::int32_t slot) {
    const GuiHost* host = Host();
    return host != nullptr ? host->ScriptValue(slot) : 0;
}

void Push(game::GameCommand command) {
    GuiHost* host = Host();
    if (host != nullptr && host->ControlCore() != nullptr) {
        host->ControlCore()->PushCommand(std::move(command));
    }
}

const content::WorldParams* Params() {
    const world::World* world = game::GetWorld();
    return world != nullptr ? world->params() : nullptr;
}

// Null when there is no host, no owner, or an owner that is not a building; the fill methods then
// simply preselect nothing from it.
building::Building* OwnerBuilding() {
    GuiHost* host = Host();
    return host != nullptr ? dynamic_cast<building::Building*>(host->CurrentOwner()) : nullptr;
}

std::int32_t OwnerId() {
    GuiHost* host = Host();
    const object::Base* owner = host != nullptr ? host->CurrentOwner() : nullptr;
    return owner != nullptr ? owner->id : -1;
}

// A row is twice the font's size in height. The result is 0 when the manager or the font is
// missing, a case RowAt has to catch before dividing.
std::int32_t FontRowHeight(std::int32_t slot) {
    GUIManager* manager = HostGuiManager();
    const content::BitmapFont* font = manager != nullptr ? manager->Fonts().FontAt(slot) : nullptr;
    return font != nullptr ? 2 * font->size : 0;
}

// Fetches a sprite instance just to measure its frame. The size is copied before the instance goes
// back to the bank, and a missing bank or sprite gives a size of 0 by 0.
std::pair<std::int32_t, std::int32_t> ButtonSize(const char* sheet) {
    render::SpriteBank* bank = render::SpriteBank::Get();
    render::SpriteInstance* instance = bank != nullptr ? bank->NewInstance(sheet) : nullptr;
    if (instance == nullptr) {
        return {0, 0};
    }
    const std::pair<std::int32_t, std::int32_t> size{static_cast<std::int32_t>(instance->FrameWidth()),
                                                     static_cast<std::int32_t>(instance->FrameHeight())};
    bank->ReleaseInstance(instance);
    return size;
}

// modeIndex is checked for a negative value before the cast to size_t, which would turn it into a
// huge index. Without a renderer no mode counts as supported, so the resolution list stays empty.
bool ResolutionSupported(const render::DisplayModeEntry& entry) {
    const render::Renderer* renderer = game::GetRenderer();
    return renderer != nullptr && entry.modeIndex >= 0 &&
           static_cast<std::size_t>(entry.modeIndex) < renderer->modeFlags.size() &&
           renderer->modeFlags[static_cast<std::size_t>(entry.modeIndex)] != 0;
}

std::u16string TextOfKey(const char* key) {
    const char16_t* text = key != nullptr ? content::LookupText(key) : nullptr;
    return text != nullptr ? std::u16string(text) : std::u16string();
}

}  // namespace

// Case does not matter, so "beerlist" gives 4. An unknown name is not reported; it becomes a guest
// filter.
std::int32_t GuiListKindOfName(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (SameLetters(name, kKindNames[i])) {
            return static_cast<std::int32_t>(i);
        }
    }
    return kListGuestFilter;
}

// The button sits at the right edge in its sprite's own size and the text area takes what is left.
// With rect from 0 to 200 and a button 20 wide, the button covers 180 to 200 and the text area 0
// to 180. Rows are not loaded here but in Tick, while needsFill is set.
GuiList::GuiList(const foundation::Rect& rectangle, std::string_view name, std::uint32_t text_colour,
                 std::int32_t font_slot, std::int32_t max_rows, std::int32_t colour_variant,
                 std::int32_t drop_up) {
    gCombo.Bump();
    rect = rectangle;
    relativeRect = rectangle;
    kind = kKindList;
    listKind = GuiListKindOfName(name);
    textColour = text_colour;
    fontSlot = font_slot;
    maxRows = max_rows;
    colourVariant = colour_variant;
    dropUp = drop_up;
    rowHeight = FontRowHeight(font_slot);
    const char* sheet = gui_containers::ComboBoxButtonSprite(colour_variant);
    const auto [w, h] = ButtonSize(sheet);
    button = std::make_unique<GuiButton>(foundation::Rect{rect.right - w, rect.top, rect.right, rect.top + h},
                                         sheet, "None", "NONE", "NONE");
    textArea =
        std::make_unique<GuiMainItem>(rect.left, rect.top, rect.right - w, rect.bottom, kTextAreaFrame);
    textArea->frameParam = colour_variant;
}

// Hide may call Invalidate, which uses button and textArea without a null check. That works here
// because members are destroyed only after the destructor's body has finished.
GuiList::~GuiList() {
    gCombo.Bump();
    Hide();
}

void GuiList::AddRow(const char* key, std::int32_t value) {
    gCombo.Bump();
    if (value == kSeparator) {
        rows.push_back({std::nullopt, kSeparator});
        return;
    }
    // A key without a text gives an empty string, not a missing one, so the row remains an
    // ordinary selectable row and is not drawn as a divider.
    rows.push_back({TextOfKey(key), value});
}

void GuiList::AddWideRow(std::u16string_view text, std::int32_t value) {
    gCombo.Bump();
    rows.push_back({std::u16string(text), value});
}

void GuiList::ClearRows() {
    gCombo.Bump();
    rows.clear();
}

// ---- Filling.

void GuiList::FillBrowser(std::int32_t list) {
    Invalidate();
    rows.clear();
    const content::GuiContent& content = content::GuiContent::Process();
    // The old rows are already gone at this point, so content that is not loaded leaves the list
    // empty instead of showing outdated rows.
    if (!content.Loaded()) {
        return;
    }
    for (const content::BrowserRow& row : content.GetBrowserList(list)) {
        AddRow(row.key_text, row.value);
    }
}

void GuiList::FillResolutions() {
    Invalidate();
    rows.clear();
    const GuiHost* host = Host();
    const std::int32_t height = host != nullptr ? const_cast<GuiHost*>(host)->ScreenHeight() : 0;
    for (const render::DisplayModeEntry& entry : render::GetDisplayResolutions()) {
        if (!ResolutionSupported(entry)) {
            continue;
        }
        // The size of rows before the insertion is the index the new row will get. If the first
        // mode is skipped as unsupported and the third one matches the screen height, selected
        // becomes 1, not 2. Without a match the earlier selection stays.
        if (entry.height == height) {
            selected = static_cast<std::int32_t>(rows.size());
        }
        AddRow(entry.key, entry.height);
    }
}

void GuiList::FillBeers() {
    Invalidate();
    rows.clear();
    const content::WorldParams* params = Params();
    if (params == nullptr) {
        return;
    }
    const building::Building* owner = OwnerBuilding();
    for (std::size_t i = 0; i < params->beers.size(); ++i) {
        const content::BeerDefinition& beer = params->beers[i];
        if (beer.offered == 0) {
            continue;
        }
        if (owner != nullptr && owner->beer == static_cast<std::int32_t>(i)) {
            selected = static_cast<std::int32_t>(rows.size());
        }
        // The row's value is the index in params->beers, not the row number, since beers not
        // offered are skipped. With beers 0 and 2 offered, rows 0 and 1 carry the values 0 and 2,
        // and ApplyListSelection looks the beer up by that value.
        AddRow(listKind == kListCocktail ? beer.cocktail.data() : beer.brand.data(),
               static_cast<std::int32_t>(i));
    }
}

void GuiList::FillEvents(std::int32_t slot) {
    Invalidate();
    rows.clear();
    // Starting from 0 makes the first row the selection when the slot's event is not among the
    // rows offered.
    selected = 0;
    const building::Building* owner = OwnerBuilding();
    const building::BuildingEvents* events = owner != nullptr ? owner->events.get() : nullptr;
    // While the slot's event is running, the list holds a single placeholder row. Its value is one
    // that ApplyListSelection ignores, so choosing it sends no command.
    if (events != nullptr && events->IsCurrentSlot(slot)) {
        AddRow("BI_EVENT_INPROGRESS", kEventInProgressValue);
        return;
    }
    const content::WorldParams* params = Params();
    const content::GuiContent& content = content::GuiContent::Process();
    if (params == nullptr || !content.Loaded()) {
        return;
    }
    const std::int32_t current = events != nullptr ? events->GetSlotEvent(slot) : -1;
    for (const content::BrowserRow& row : content.GetBrowserList(5)) {
        // The range test must come before GetEventDefinition, which is given the value as an
        // index. It also filters out dividing rows, whose value is negative.
        if (row.value < 0 || static_cast<std::size_t>(row.value) >= params->events.size() ||
            params->GetEventDefinition(row.value).available == 0) {
            continue;
        }
        if (row.value == current) {
            selected = static_cast<std::int32_t>(rows.size());
        }
        AddRow(row.key_text, row.value);
    }
}

// The first matching row wins; if no row has the value, selected is left unchanged.
void GuiList::SelectValue(std::int32_t value) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].value == value) {
            selected = static_cast<std::int32_t>(i);
            return;
        }
    }
}

// Kinds that clear needsFill are loaded once per showing. The staff, test and event kinds leave it
// set, so Tick rebuilds them each time, and the staff and event lists thereby follow script values
// or the building's events as they change. Rows must therefore not be assumed to survive a Tick.
void GuiList::Fill() {
    switch (listKind) {
        case kListGuestFilter:
            FillBrowser(0);
            SetValue(7, 1);
            needsFill = false;
            break;
        case kListBuildingFilter:
            FillBrowser(1);
            needsFill = false;
            break;
        case kListCellPaint:
            FillBrowser(2);
            needsFill = false;
            break;
        case kListStaffFilter:
            FillBrowser(3);
            // Takes the selection from the script value again on each refill, so a change made
            // elsewhere shows up in the list. ApplyListSelection writes the same slot when the
            // user picks a row.
            SelectValue(Value(10));
            break;
        case kListStaffHire:
            FillBrowser(4);
            SelectValue(Value(11));
            break;
        case kListResolution:
            FillResolutions();
            needsFill = false;
            break;
        case kListScenario: {
            rows.clear();
            GuiHost* host = Host();
            GuiGameCore* core = host != nullptr ? host->ControlCore() : nullptr;
            const std::int32_t count = core != nullptr ? core->ScenarioCount() : 0;
            // core is used without a check inside the loop because count is 0 whenever core is
            // null.
            for (std::int32_t i = 0; i < count; ++i) {
                AddWideRow(core->ScenarioName(i), i);
            }
            needsFill = false;
            break;
        }
        case kListBeer:
        case kListCocktail:
            FillBeers();
            needsFill = false;
            break;
        case kListTest:
            rows.clear();
            for (std::int32_t i = 0; i < kTestRows; ++i) {
                const std::string digits = std::to_string(i);
                AddWideRow(std::u16string(digits.begin(), digits.end()), i);
            }
            break;
        default:
            // The difference is the event slot: kListEventType2 fills from slot 2. Any kind
            // without a case of its own would also end up here.
            FillEvents(listKind - kListEventType0);
            break;
    }
}

void GuiList::Tick(float dt) {
    gCombo.Bump();
    if (needsFill) {
        Fill();
    }
    button->Tick(dt);
    if (scrollBar) {
        scrollBar->Tick(dt);
        // While the scroll bar exists it owns the scroll position. The copy taken here is what
        // Refresh and RowAt use, so drawing and hit testing agree on the first row.
        firstVisible = scrollBar->position;
    }
}

// ---- Opening and closing.

void GuiList::Open() {
    gCombo.Bump();
    if (open == 0) {
        Invalidate();
    }
    open = 1;
    const auto n = static_cast<std::int32_t>(rows.size());
    std::int32_t shown = n;
    const foundation::Rect& area = textArea->rect;
    // Only a list longer than maxRows gets a scroll bar, and it opens scrolled to the selection.
    // With 20 rows, maxRows 8 and row 5 selected, the bar is created with position 5, total 20 and
    // page 8.
    if (n > maxRows) {
        firstVisible = selected;
        const foundation::Rect bar = dropUp != 0
                                         ? foundation::Rect{area.right - kScrollBarWidth,
                                                            rect.bottom - rowHeight - rowHeight * maxRows,
                                                            area.right, rect.bottom - rowHeight}
                                         : foundation::Rect{area.right - kScrollBarWidth, rect.bottom,
                                                            area.right, rect.bottom + rowHeight * maxRows};
        scrollBar = std::make_unique<GuiScrollBar>(bar, firstVisible, n, maxRows, kScrollBarTag);
        scrollBar->SetVisible(true);
        // Read back from the bar rather than kept from selected, so that the list starts at
        // whatever position the bar actually holds.
        firstVisible = scrollBar->position;
        shown = maxRows;
    }
    // The panel is 2 pixels taller than its rows. With 5 rows of 16 pixels, a panel opening
    // upwards from top 100 spans 18 to 100, and one opening downwards from bottom 120 spans 120 to
    // 202.
    panel = dropUp != 0
                ? std::make_unique<GuiMainItem>(area.left, rect.top - shown * rowHeight - 2, area.right,
                                                rect.top, kPanelAboveFrame)
                : std::make_unique<GuiMainItem>(area.left, rect.bottom, area.right,
                                                rect.bottom + 2 + shown * rowHeight, kPanelBelowFrame);
    hoverRow = selected;
}

void GuiList::Close() {
    gCombo.Bump();
    scrollBar.reset();
    panel.reset();
    // Invalidates only on a real change from open to closed, so closing a list that is already
    // closed causes no redraw.
    if (open != 0) {
        Invalidate();
    }
    open = 0;
}

std::int32_t GuiList::RowAt(std::int32_t y) const {
    gCombo.Bump();
    // A row height of 0 (a font slot without a font) names no row rather than divide by it.
    if (!panel || rowHeight <= 0) {
        return -1;
    }
    // With the panel's top at 120, rows of 16 pixels and firstVisible 5, y = 155 gives 35 / 16 = 2
    // and so row 7. The result is not limited to the existing rows: the 2 extra pixels at the
    // panel's bottom name the row after the last one shown, so callers must check or clamp it.
    const std::uint32_t offset =
        static_cast<std::uint32_t>(y - panel->rect.top) / static_cast<std::uint32_t>(rowHeight);
    return static_cast<std::int32_t>(offset + static_cast<std::uint32_t>(firstVisible));
}

// ---- Selection.

void GuiList::Select(std::int32_t row) {
    // Carries out the row's action without touching selected; callers set that themselves. An
    // index outside the rows is ignored.
    gCombo.Bump();
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        return;
    }
    const std::int32_t value = rows[static_cast<std::size_t>(row)].value;
    if (listKind == kListResolution) {
        std::int32_t width = 0;
        // The width comes from the table of display resolutions. Only a height not found there
        // falls through to ApplySelection and its fixed list of sizes.
        if (render::WidthForHeight(value, width)) {
            if (GUIManager* manager = HostGuiManager()) {
                manager->RequestScreenSize(width, value);
            }
            return;
        }
    }
    ApplySelection(value);
}

void GuiList::ApplySelection(std::int32_t value) {
    gCombo.Bump();
    ApplyListSelection(listKind, value);
}

// Needs no GuiList object, only the kind and a row value, which lets the test drivers run the same
// actions without opening a list. The owner is read from the host at the time of the call.
void ApplyListSelection(std::int32_t list_kind, std::int32_t value) {
    gCombo.Bump();
    switch (list_kind) {
        case kListGuestFilter:
            SetValue(1, value);
            break;
        case kListCellPaint:
            SetValue(3, value);
            break;
        case kListScenario:
            SetValue(4, value);
            break;
        case kListBuildingFilter:
            SetValue(2, value);
            break;
        case kListStaffFilter:
            SetValue(10, value);
            // The value 6 goes to slot 10 alone, so slot 11 keeps the value it had. Other values
            // go to both slots, which also moves the selection of the staff hire list at its next
            // fill.
            if (value != 6) {
                SetValue(11, value);
            }
            break;
        case kListStaffHire:
            SetValue(11, value);
            break;
        case kListResolution: {
            constexpr std::array<std::array<std::int32_t, 2>, 4> kSizes = {
                {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}}};
            // The value is a height: 768 requests 1024 by 768, and a height missing from the table
            // requests nothing.
            for (const auto& size : kSizes) {
                if (size[1] == value) {
                    if (GUIManager* manager = HostGuiManager()) {
                        manager->RequestScreenSize(size[0], size[1]);
                    }
                }
            }
            break;
        }
        case kListBeer:
        case kListCocktail: {
            const content::WorldParams* params = Params();
            // The value is an index into the current beers and is checked before use. The command
            // carries the beer's key instead of that index.
            if (params != nullptr && value >= 0 && static_cast<std::size_t>(value) < params->beers.size()) {
                Push(game::commands::SetBeer{game::CommandObjectId::FromObject(OwnerId()),
                                             params->beers[static_cast<std::size_t>(value)].key});
            }
            break;
        }
        case kListEventType0:
        case kListEventType1:
        case kListEventType2: {
            const content::WorldParams* params = Params();
            // The placeholder of a running event is rejected first, then values out of range. The
            // slot sent with the command is the distance from kListEventType0, so kListEventType1
            // gives slot 1.
            if (value != kEventInProgressValue && params != nullptr && value >= 0 &&
                static_cast<std::size_t>(value) < params->events.size()) {
                Push(game::commands::SetShow{game::CommandObjectId::FromObject(OwnerId()),
                                             list_kind - kListEventType0,
                                             params->GetEventDefinition(value).key});
            }
            break;
        }
        default:
            break;
    }
}

// ---- Mouse.

bool GuiList::MouseEvent(std::int32_t x, std::int32_t y, std::int32_t state) {
    gCombo.Bump();
    leaf::MouseEvent(*this, x, y, state);
    button->MouseEvent(x, y, state);
    hovered = HitTest(x, y);
    if (open == 0) {
        if (hovered && state == kPointerPressed) {
            // The press that opens the list is not reported as consumed, unlike the press on the
            // header that closes it again.
            Open();
        }
        return false;
    }
    panel->MouseEvent(x, y, state);
    // A drag counts as being over the bar even after the pointer has left it, so the highlighted
    // row does not jump while scrolling.
    const bool over_bar = scrollBar && (scrollBar->HitTest(x, y) || scrollBar->dragging);
    if (state == kPointerUp && !over_bar && panel->hovered) {
        hoverRow = RowAt(y);
    }
    // The bar lies along the right edge of the panel, so it must get the event before the panel's
    // press is evaluated. Otherwise a press on the bar would also select the row beside it.
    if (scrollBar && scrollBar->MouseEvent(x, y, state)) {
        return true;
    }
    if (hovered && state == kPointerPressed) {
        Close();
        return true;
    }
    // The flag is cleared by hand so that one press selects only once. A press on a divider leaves
    // the list open for another try.
    if (panel->pressed) {
        panel->pressed = false;
        // Clamping to the last row covers the extra pixels at the panel's bottom. For an empty
        // list the limit is -1, which the next test rejects before rows is indexed.
        const std::int32_t row = std::min(RowAt(y), static_cast<std::int32_t>(rows.size()) - 1);
        if (row < 0 || rows[static_cast<std::size_t>(row)].value == kSeparator) {
            return false;
        }
        selected = row;
        Select(row);
        // Closing destroys the panel and the scroll bar, so it comes after their last use in this
        // branch.
        Close();
        return true;
    }
    // A press that hit neither the bar, the header nor a row of the panel closes the list, but is
    // returned as not consumed.
    if (state == kPointerPressed) {
        Close();
    }
    return false;
}

bool GuiList::MouseWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) {
    gCombo.Bump();
    if (open == 0) {
        // A list without rows takes no step (there is no row to select).
        if (!textArea->HitTest(x, y) || rows.empty()) {
            return false;
        }
        const auto last = static_cast<std::int32_t>(rows.size()) - 1;
        std::int32_t row = selected;
        // A negative wheel value steps down and others step up, passing over dividers. With the
        // values 1, -1, 2 and row 0 selected, one step down lands on row 2. The bound in each loop
        // is tested before rows is read, so a step beyond either end reads nothing and is clamped
        // afterwards.
        if (wheel < 0) {
            do {
                ++row;
            } while (row < last && rows[static_cast<std::size_t>(row)].value == kSeparator);
            row = std::min(row, last);
        } else {
            do {
                --row;
            } while (row > 0 && rows[static_cast<std::size_t>(row)].value == kSeparator);
            row = std::max(row, 0);
        }
        selected = row;
        // Takes effect at once, without opening the list. At either end the clamped row is applied
        // again.
        Select(row);
        Invalidate();
        return true;
    }
    // With the list open the wheel only scrolls and leaves the selection alone. A list short
    // enough to have no bar does not react.
    if (scrollBar && (scrollBar->HitTest(x, y) || panel->HitTest(x, y))) {
        return scrollBar->MouseWheel(x, y, wheel);
    }
    return false;
}

// ---- Drawing.

void GuiList::Draw() {
    gCombo.Bump();
    if (dirty) {
        textArea->Invalidate();
        textArea->Draw();
        // selected can point past the end after the rows were cleared or refilled, and a dividing
        // row has no text to dereference. In these cases only the empty text area is drawn.
        if (!rows.empty() && selected >= 0 && static_cast<std::size_t>(selected) < rows.size() &&
            rows[static_cast<std::size_t>(selected)].text) {
            const foundation::Rect& area = textArea->rect;
            render::LiveCanvas canvas;
            canvas.SetTextAlign(fontSlot, 0);
            canvas.SetTextValue2(fontSlot, 0);
            canvas.SetTextValue1(fontSlot, static_cast<std::int32_t>(textColour));
            canvas.SetTextBox(fontSlot, area.left + 6, area.top, area.right - area.left,
                              area.bottom - area.top);
            canvas.DrawTextWrapped(fontSlot, 0, 1, *rows[static_cast<std::size_t>(selected)].text);
        }
        dirty = false;
    }
    button->Draw();
}

// Paints the open panel in full on every call, regardless of the dirty flag, while Draw handles
// the closed part of the widget.
void GuiList::Refresh() {
    gCombo.Bump();
    if (open == 0 || !panel) {
        return;
    }
    render::LiveCanvas canvas;
    canvas.SetTextAlign(fontSlot, 0);
    // Marks the panel dirty so that its background is painted again before the rows go on top of
    // it.
    panel->Invalidate();
    panel->Draw();
    const foundation::Rect& area = textArea->rect;
    const std::int32_t area_width = area.right - area.left;
    const std::int32_t panel_width = panel->rect.right - panel->rect.left;
    std::int32_t y = panel->rect.top;
    // y advances in the loop header, so an index skipped with continue still takes up its row's
    // height. Indexes past the end are skipped because a list may have fewer than maxRows rows.
    for (std::int32_t i = firstVisible; i < firstVisible + maxRows; ++i, y += rowHeight) {
        if (i < 0 || static_cast<std::size_t>(i) >= rows.size()) {
            continue;
        }
        const GuiListRow& row = rows[static_cast<std::size_t>(i)];
        if (!row.text) {
            // The line becomes longer by the bar's width when no bar is shown: a text area 200
            // wide gives 177 pixels with the bar and 192 without.
            const std::int32_t width = area_width - 23 + (scrollBar ? 0 : kScrollBarWidth);
            canvas.FillRectWH(area.left + 4, y + rowHeight / 2, width, 2, PackScreenColour(122, 152, 250));
            continue;
        }
        std::uint32_t colour = textColour;
        if (i == hoverRow) {
            canvas.FillRect(area.left + 2, y, area.right - 2, y + rowHeight, PackScreenColour(74, 97, 201));
            // Inverting all bits makes the text contrast with the highlight: 0x00000000 becomes
            // 0xFFFFFFFF. The colour is set anew for each row, so the next one returns to
            // textColour.
            colour = ~textColour;
        }
        canvas.SetTextValue1(fontSlot, static_cast<std::int32_t>(colour));
        canvas.SetTextValue2(fontSlot, 0);
        canvas.SetTextBox(fontSlot, area.left, y, panel_width, rowHeight);
        canvas.DrawTextWrapped(fontSlot, 4, 1, *row.text);
    }
    // Comes after the rows because the highlight of a row reaches into the strip the bar occupies
    // and would otherwise cover it.
    if (scrollBar) {
        scrollBar->Refresh();
    }
    button->Refresh();
}

// ---- Visibility, moves.

void GuiList::Hide() {
    Close();
    rows.clear();
    // Done for every list kind; a guest filter writes 1 to this slot again when it is next filled.
    SetValue(7, 0);
}

void GuiList::SetVisible(bool on) {
    gCombo.Bump();
    visible = on;
    if (on) {
        // Hide has emptied the rows, so showing the list asks for a refill. The rows return at the
        // next Tick, not during this call.
        needsFill = true;
        Invalidate();
    } else {
        Hide();
    }
    button->SetVisible(on);
}

void GuiList::SetParentOrigin(std::int32_t x, std::int32_t y) {
    gCombo.Bump();
    // The shift must be worked out from rect before leaf::SetParentOrigin is given the widget.
    // With x = 100, relativeRect.left = 10 and rect.left = 60, the parts move by 50.
    const std::int32_t dx = x + relativeRect.left - rect.left;
    const std::int32_t dy = y + relativeRect.top - rect.top;
    leaf::SetParentOrigin(*this, x, y);
    // The parts hold screen positions of their own and have to follow by the same distance. The
    // panel and the scroll bar are null while the list is closed, hence the check in the loop.
    for (GuiWidget* part : {static_cast<GuiWidget*>(panel.get()), static_cast<GuiWidget*>(scrollBar.get()),
                            static_cast<GuiWidget*>(button.get()), static_cast<GuiWidget*>(textArea.get())}) {
        if (part != nullptr) {
            part->MoveBy(dx, dy);
        }
    }
}

void GuiList::MoveBy(std::int32_t dx, std::int32_t dy) {
    gCombo.Bump();
    leaf::MoveBy(*this, dx, dy);
    for (GuiWidget* part : {static_cast<GuiWidget*>(panel.get()), static_cast<GuiWidget*>(scrollBar.get()),
                            static_cast<GuiWidget*>(button.get()), static_cast<GuiWidget*>(textArea.get())}) {
        if (part != nullptr) {
            part->MoveBy(dx, dy);
        }
    }
}

void GuiList::Invalidate() {
    gCombo.Bump();
    // The open panel is not marked here because Refresh invalidates it itself each time.
    dirty = true;
    button->Invalidate();
    textArea->Invalidate();
}

// ---- Test drivers.

namespace {

constexpr char kNeedsBuilding[] = "autotest: FAILED GuiList command driver needs gameplay and a building id";
constexpr char kNoRow[] = "autotest: FAILED GuiList command driver found no row to select";

// The building of the id in the running world, or null.
building::Building* DriverBuilding(std::int32_t id) {
    const world::World* world = game::GetWorld();
    object::Manager* objects = world != nullptr ? world->objects() : nullptr;
    return objects != nullptr ? dynamic_cast<building::Building*>(objects->FindById(id)) : nullptr;
}

// Applies the value as a list of the kind would, with the owner set for the call.
void ApplyAsList(GUIManager& manager, building::Building& owner, std::int32_t list_kind, std::int32_t value) {
    // ApplyListSelection takes the target building from the host's current owner. The previous
    // owner is put back afterwards, so a dialog that is open keeps working on its own object.
    object::Base* saved = manager.CurrentOwner();
    manager.SetCurrentOwner(&owner);
    ApplyListSelection(list_kind, value);
    manager.SetCurrentOwner(saved);
}

}  // namespace

void DriveBeerSelection(std::int32_t building_id) {
    gBeerDriver.Bump();
    GUIManager* manager = HostGuiManager();
    building::Building* owner = DriverBuilding(building_id);
    const content::WorldParams* params = Params();
    if (manager == nullptr || owner == nullptr || params == nullptr) {
        foundation::LogPrint("%s", kNeedsBuilding);
        return;
    }
    for (std::size_t i = 0; i < params->beers.size(); ++i) {
        // Skips the beer the building already has, so the command asks for a real change. With
        // beer 0 current and beers 0 and 1 offered, beer 1 is chosen.
        if (params->beers[i].offered != 0 && static_cast<std::int32_t>(i) != owner->beer) {
            ApplyAsList(*manager, *owner, kListBeer, static_cast<std::int32_t>(i));
            return;
        }
    }
    foundation::LogPrint("%s", kNoRow);
}

void DriveShowSelection(std::int32_t building_id) {
    gShowDriver.Bump();
    GUIManager* manager = HostGuiManager();
    building::Building* owner = DriverBuilding(building_id);
    const content::WorldParams* params = Params();
    // The events pointer is part of the test because GetSlotEvent is called through it right
    // below.
    if (manager == nullptr || owner == nullptr || params == nullptr || owner->events == nullptr) {
        foundation::LogPrint("%s", kNeedsBuilding);
        return;
    }
    // kShowSlot must be the slot that kListEventType1 stands for in ApplyListSelection, which is
    // 1. Otherwise the event excluded here would belong to a different slot than the one being
    // set.
    const std::int32_t current = owner->events->GetSlotEvent(kShowSlot);
    for (std::size_t i = 0; i < params->events.size(); ++i) {
        if (params->events[i].available != 0 && static_cast<std::int32_t>(i) != current) {
            ApplyAsList(*manager, *owner, kListEventType1, static_cast<std::int32_t>(i));
            return;
        }
    }
    foundation::LogPrint("%s", kNoRow);
}

// Binds each driver to its counter. The result is true in every case and says nothing about
// whether a driver can run; the drivers check for a world and a building when called.
bool InstallGuiListDrivers() {
    foundation::SetCounterDriver(kCounterGuiListBeer, &DriveBeerSelection);
    foundation::SetCounterDriver(kCounterGuiListShow, &DriveShowSelection);
    return true;
}

}  // namespace tdm::ui
