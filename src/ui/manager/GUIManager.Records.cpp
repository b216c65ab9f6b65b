// The GUI manager's staff cycle and tile outline, and the small shared
// operations of the GUI: the modes' widget hook and the file writers.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "context/GameContext.h"
#include "foundation/Counter.h"
#include "object/Base.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "render/Renderer.h"
#include "render/Snapshots.h"
#include "render/map/MapView.h"
#include "staff/Staff.h"
#include "ui/UiCounters.h"
#include "ui/controls/GuiButton.h"
#include "content/WorldParams.h"
#include "world/World.h"
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

// Changes the screen's buttons by action name, steps through the staff of a class, outlines a map
// tile and writes files. The button methods share one walk over widgets_ and leave it to each
// button to match the action; the staff tabs and the ferry picture are built on those methods. The
// staff cycle keeps no state of its own: the caller hands in the position and gets it back
// updated.
foundation::Counter gButtons(kCounterGuiManagerButtons);
foundation::Counter gFrame(kCounterGuiManagerFrame);
foundation::Counter gRecords(kCounterGuiRecords);

constexpr std::int32_t kStaffCycleMessage = 101;
constexpr std::int32_t kHalfSizeZoom = 2;

// The neighbour in the direction, or nothing when the step leaves the map
// (the grid wraps such steps round to the far edge).
std::optional<object::TileCoord> NeighbourOnMap(const object::Grid& grid, std::uint32_t column, std::uint32_t row,
                                                std::uint32_t direction) {
    const object::TileCoord next = grid.Neighbour(column, row, direction);
    // The larger value comes first because unsigned subtraction would wrap below zero. On a map
    // 100 columns wide, a step from column 99 to column 0 is 99 apart and is refused.
    const auto apart = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; };
    if (apart(next.column, column) > 1 || apart(next.row, row) > 1) {
        return std::nullopt;
    }
    return next;
}


// The kind is compared first, so the cast is tried just for widgets marked as buttons; one that is
// marked so but has another type is skipped. The pointers in the list must not be null.
template <typename Operation>
void ForEachButton(const std::vector<std::unique_ptr<GuiWidget>>& widgets, Operation operation) {
    for (const std::unique_ptr<GuiWidget>& widget : widgets) {
        if (widget->kind != kKindButton) {
            continue;
        }
        if (auto* button = dynamic_cast<GuiButton*>(widget.get())) {
            operation(*button);
        }
    }
}

// Ties a staff class to the actions of its two buttons and to the building key that decides
// whether they can be used.
struct StaffTab {
    std::int32_t class_id;
    std::string_view icon;
    std::string_view browser;
    std::string_view building;
};

constexpr std::array<StaffTab, 6> kStaffTabs = {{
    {7, "LifeguardIcon", "LifeguardBrowser", "BAYWATCH"},
    {8, "MechanicIcon", "MechanicBrowser", "HANDYMAN"},
    {9, "RepIcon", "RepBrowser", "REP"},
    {10, "BuilderIcon", "BuilderBrowser", "BUILDERYARD"},
    {11, "CleanerIcon", "CleanerBrowser", "CLEANERSHACK"},
    {12, "SecurityIcon", "SecurityBrowser", "SECURITY_POST"},
}};

constexpr std::int32_t kFerryBuildingType = 12;

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes must match first, since this form of std::equal reads b without a bound. The casts
    // are needed because std::tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Whether the running scenario lists the building of that key; true without
// a world (nothing to check against).
bool ScenarioListsBuilding(std::string_view key) {
    const world::World* world = game::GetWorld();
    if (world == nullptr || world->params() == nullptr) {
        return true;
    }
    const auto& buildings = world->params()->buildings;
    for (std::size_t kind = 0; kind < buildings.size(); ++kind) {
        if (SameLetters(buildings[kind].key, key)) {
            // The place in the parameter list doubles as the building type, so the order of that
            // list matters here.
            return world::World::BuildingInScenario(*world, static_cast<std::int32_t>(kind));
        }
    }
    // With a world loaded, a key missing from its parameters counts as not listed, which makes
    // SelectStaffTab disable the buttons.
    return false;
}

}  // namespace

void GUIManager::EnableButton(std::string_view action) {
    gButtons.Bump();
    ForEachButton(widgets_, [action](GuiButton& button) { button.EnableForAction(action); });
}

void GUIManager::DisableButton(std::string_view action) {
    gButtons.Bump();
    ForEachButton(widgets_, [action](GuiButton& button) { button.DisableForAction(action); });
}

void GUIManager::SetButtonValue(std::string_view action, std::int32_t value) {
    gButtons.Bump();
    // Just the low byte counts: 257 switches the flash on, 256 switches it off.
    const bool on = (value & 0xFF) != 0;
    ForEachButton(widgets_, [action, on](GuiButton& button) { button.FlashForAction(action, on); });
}

void GUIManager::SetButtonLatch(std::string_view action, bool on) {
    gButtons.Bump();
    ForEachButton(widgets_, [action, on](GuiButton& button) { button.LatchForAction(action, on); });
}

void GUIManager::SetButtonImage(std::string_view action, std::string_view sprite) {
    gButtons.Bump();
    ForEachButton(widgets_, [action, sprite](GuiButton& button) { button.SetImageForAction(action, sprite); });
}

void GUIManager::ShowButton(std::string_view action, bool on) {
    gButtons.Bump();
    ForEachButton(widgets_, [action, on](GuiButton& button) { button.ShowForAction(action, on); });
}

void GUIManager::SelectStaffTab(std::int32_t class_id, bool present) {
    gButtons.Bump();
    for (const StaffTab& tab : kStaffTabs) {
        if (tab.class_id != class_id) {
            continue;
        }
        // The two buttons exclude each other: the icon shows when staff of the class are present,
        // the browser when there are none.
        ShowButton(tab.icon, present);
        ShowButton(tab.browser, !present);
        // This step can only disable. Nothing here enables the buttons again when the building is
        // listed; that takes a call to EnableButton.
        if (!ScenarioListsBuilding(tab.building)) {
            DisableButton(tab.icon);
            DisableButton(tab.browser);
        }
    }
}

void GUIManager::RefreshFerryPanel() {
    gButtons.Bump();
    const world::World* world = game::GetWorld();
    if (world == nullptr) {
        return;
    }
    const bool ferry = world::World::CountBuildings(*world, kFerryBuildingType) > 0;
    const bool narrow = ScreenWidth() < 800;
    // At a width of 640 with a ferry building the picture is UI2_bar_blob_ship; at 1024 without
    // one it is UI3_bar_blob_coach.
    const char* image = ferry ? (narrow ? "UI2_bar_blob_ship" : "UI3_bar_blob_ship")
                              : (narrow ? "UI2_bar_blob_coach" : "UI3_bar_blob_coach");
    SetButtonImage("FerryPanel", image);
}

std::int32_t GUIManager::CycleStaffOfClass(std::uint8_t class_id, std::int32_t& position) {
    gButtons.Bump();
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return 0;
    }
    // The selection is dropped before the search, so it is gone even when nobody of the class is
    // found and 0 is returned.
    objects->ClearStaffSelection();
    const std::vector<object::Base*> staff = objects->GetObjectsOfType(class_id);
    if (staff.empty()) {
        return 0;
    }
    std::int32_t taken = -1;
    // Staff who need attention go before the normal cycle. The loop does not stop at the first, so
    // with flags at 1 and 4 the choice is 4.
    for (std::size_t i = 0; i < staff.size(); ++i) {
        if (staff[i]->requires_attention) {
            taken = static_cast<std::int32_t>(i);
        }
    }
    if (taken < 0) {
        // Otherwise the next in line is taken: of five, position 4 leads to 5, which is past the
        // end and becomes 0. A position of -1 starts at 0, and one left over from a longer list
        // also falls back to 0.
        taken = position + 1;
        if (taken < 0 || taken >= static_cast<std::int32_t>(staff.size())) {
            taken = 0;
        }
    }
    // Stored for an attention pick too, so the next normal step goes on from that member.
    position = taken;
    object::Base& chosen = *staff[static_cast<std::size_t>(taken)];
    if (auto* member = dynamic_cast<staff::Staff*>(&chosen)) {
        member->OnSelect(false, true);
    }
    // Sent even if the object is not a staff::Staff, with the chosen object as both sender and
    // receiver.
    object::Message message;
    message.sender = chosen.id;
    message.receiver = chosen.id;
    message.type = kStaffCycleMessage;
    chosen.SendMessage(message);
    return chosen.id;
}

void GUIManager::DrawTileOutline(std::uint32_t column, std::uint32_t row, std::uint16_t colour) {
    gFrame.Bump();
    const object::Grid* grid = game::GameContext::Get().grid;
    const render::MapView* view = game::GetMapView();
    // Column and row are unsigned, so a negative value passed in arrives as a huge one and is
    // refused here, before the grid is asked for neighbours.
    if (renderer_ == nullptr || view == nullptr || grid == nullptr || column >= grid->width() ||
        row >= grid->height()) {
        return;
    }
    // The outline joins the tile's own point with those of neighbours 4, 2 and 3, where 3 lies
    // opposite the tile. If one of them is off the map no line is drawn, so tiles along some map
    // edges have no outline.
    const std::optional<object::TileCoord> n4 = NeighbourOnMap(*grid, column, row, 4);
    const std::optional<object::TileCoord> n2 = NeighbourOnMap(*grid, column, row, 2);
    const std::optional<object::TileCoord> n3 = NeighbourOnMap(*grid, column, row, 3);
    if (!n4 || !n2 || !n3) {
        return;
    }
    const std::int32_t divisor = renderer_->zoomLevel == kHalfSizeZoom ? 2 : 1;
    const object::ScreenPoint origin = view->ScreenOrigin();
    const auto screen = [&](object::TileCoord tile) {
        const render::IntPair map = view->TileToScreen(static_cast<std::int32_t>(tile.column),
                                                       static_cast<std::int32_t>(tile.row));
        // The origin is taken off before dividing, and the division cuts towards zero: a map x of
        // 301 with an origin of 100 gives 201, then 100 at divisor 2.
        return render::IntPair{(map.x - origin.x) / divisor, (map.y - origin.y) / divisor};
    };
    const render::IntPair tile = screen({column, row});
    const render::IntPair p4 = screen(*n4);
    const render::IntPair p2 = screen(*n2);
    const render::IntPair p3 = screen(*n3);
    // Set for the four lines and left at 1 afterwards, whatever it was before; a caller that needs
    // another mode has to set it again.
    renderer_->surfaceMode = 0;
    renderer_->DrawLine(tile.x, tile.y, p4.x, p4.y, colour);
    renderer_->DrawLine(tile.x, tile.y, p2.x, p2.y, colour);
    renderer_->DrawLine(p3.x, p3.y, p4.x, p4.y, colour);
    renderer_->DrawLine(p3.x, p3.y, p2.x, p2.y, colour);
    renderer_->surfaceMode = 1;
}

namespace {

// Lets the unique_ptr below close the file on leaving the scope; unique_ptr does not call it for a
// null handle.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool NoWidgetWantsMode() {
    gRecords.Bump();
    return false;
}

bool WriteFileBytes(const char* path, const void* bytes, std::size_t count) {
    // Null bytes are accepted with a count of 0, which creates an empty file or empties an
    // existing one.
    if (path == nullptr || (bytes == nullptr && count != 0)) {
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (file == nullptr) {
        return false;
    }
    // The test for 0 comes first so that fwrite is not called with a null pointer.
    const bool whole = count == 0 || std::fwrite(bytes, 1, count, file.get()) == count;
    // Closed by hand because buffered bytes may fail to reach the disk only at this point. fclose
    // stands left of the && so that it also runs after a short write; the handle has been released
    // and nothing else would close it. A failed write can leave a partial file behind.
    return std::fclose(file.release()) == 0 && whole;
}

bool WriteRectJpeg(const foundation::Rect& rect, const std::uint16_t* pixels, const char* path, bool is555,
                   int quality) {
    // Only the size of the rectangle is used: 10, 20, 110, 70 gives 100 by 50. The pixel pointer
    // is not moved by left and top, so it must already point at the picture's first pixel.
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    if (pixels == nullptr || path == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    return render::WriteSnapshotJpeg(path, pixels, width, width, height, is555, quality);
}

}  // namespace tdm::ui
