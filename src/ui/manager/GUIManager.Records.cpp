// The GUI manager's staff cycle and tile outline, and the small shared
// operations of the GUI: the modes' widget hook and the file writers.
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
#include "ui/manager/GUIManager.h"

namespace tdm::ui {
namespace {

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
    const auto apart = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; };
    if (apart(next.column, column) > 1 || apart(next.row, row) > 1) {
        return std::nullopt;
    }
    return next;
}

}  // namespace

// The button widgets and the action table that binds them come with the
// buttons; until a screen holds such buttons no widget is bound to an
// action, and these change nothing.
void GUIManager::EnableButton(std::string_view) { gButtons.Bump(); }

void GUIManager::DisableButton(std::string_view) { gButtons.Bump(); }

std::int32_t GUIManager::CycleStaffOfClass(std::uint8_t class_id, std::int32_t& position) {
    gButtons.Bump();
    const object::Manager* objects = game::GetObjectManager();
    if (objects == nullptr) {
        return 0;
    }
    objects->ClearStaffSelection();
    const std::vector<object::Base*> staff = objects->GetObjectsOfType(class_id);
    if (staff.empty()) {
        return 0;
    }
    std::int32_t taken = -1;
    for (std::size_t i = 0; i < staff.size(); ++i) {
        if (staff[i]->requires_attention) {
            taken = static_cast<std::int32_t>(i);
        }
    }
    if (taken < 0) {
        taken = position + 1;
        if (taken < 0 || taken >= static_cast<std::int32_t>(staff.size())) {
            taken = 0;
        }
    }
    position = taken;
    object::Base& chosen = *staff[static_cast<std::size_t>(taken)];
    if (auto* member = dynamic_cast<staff::Staff*>(&chosen)) {
        member->OnSelect(false, true);
    }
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
    if (renderer_ == nullptr || view == nullptr || grid == nullptr || column >= grid->width() ||
        row >= grid->height()) {
        return;
    }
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
        return render::IntPair{(map.x - origin.x) / divisor, (map.y - origin.y) / divisor};
    };
    const render::IntPair tile = screen({column, row});
    const render::IntPair p4 = screen(*n4);
    const render::IntPair p2 = screen(*n2);
    const render::IntPair p3 = screen(*n3);
    renderer_->surfaceMode = 0;
    renderer_->DrawLine(tile.x, tile.y, p4.x, p4.y, colour);
    renderer_->DrawLine(tile.x, tile.y, p2.x, p2.y, colour);
    renderer_->DrawLine(p3.x, p3.y, p4.x, p4.y, colour);
    renderer_->DrawLine(p3.x, p3.y, p2.x, p2.y, colour);
    renderer_->surfaceMode = 1;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool NoWidgetWantsMode() {
    gRecords.Bump();
    return false;
}

bool WriteFileBytes(const char* path, const void* bytes, std::size_t count) {
    if (path == nullptr || (bytes == nullptr && count != 0)) {
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "wb"));
    if (file == nullptr) {
        return false;
    }
    const bool whole = count == 0 || std::fwrite(bytes, 1, count, file.get()) == count;
    return std::fclose(file.release()) == 0 && whole;
}

bool WriteRectJpeg(const foundation::Rect& rect, const std::uint16_t* pixels, const char* path, bool is555,
                   int quality) {
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    if (pixels == nullptr || path == nullptr || width <= 0 || height <= 0) {
        return false;
    }
    return render::WriteSnapshotJpeg(path, pixels, width, width, height, is555, quality);
}

}  // namespace tdm::ui
