// The "scenery-target" command: where on the window the dozer finds the
// first scenery item it may remove.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "building/Scenery.h"
#include "content/SceneryDefinition.h"
#include "context/GameContext.h"
#include "foundation/Log.h"
#include "harness/world/WorldCommands_internal.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "render/Renderer.h"
#include "render/map/MapView.h"
#include "ui/containers/GuiDialog.h"
#include "ui/manager/GUIManager.h"
#include "ui/manager/Radar.h"
#include "ui/modes/PreviewGeometry.h"
#include "world/World.h"

namespace tdm::test::world_commands {

namespace {

constexpr std::int32_t kStep = 2;  // window pixels between the points tried
constexpr std::int32_t kSceneryBeingRemoved = 4;

struct Target {
    const object::Base* item = nullptr;
    object::TileCoord tile;
    std::int32_t count = 0;  // every item the dozer may remove
};

bool Inside(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t top, std::int32_t right,
            std::int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// Whether a window point lies on a shown dialog, the radar or the progress
// panel (the bottom panel is outside the view rectangle).
bool OverInterface(ui::GUIManager* gui, std::int32_t x, std::int32_t y) {
    if (gui == nullptr) {
        return false;
    }
    for (const ui::DialogEntry& entry : gui->OpenDialogs()) {
        const foundation::Rect& r = entry.dialog->rect;
        if (Inside(x, y, r.left, r.top, r.right, r.bottom)) {
            return true;
        }
    }
    const ui::Radar& radar = gui->RadarPanel();
    if (radar.Built() && radar.shown && Inside(x, y, radar.left, radar.top, radar.right, radar.bottom)) {
        return true;
    }
    const ui::ProgressPanel& progress = gui->Progress();
    const foundation::Rect& p = progress.rect;
    return progress.shown && Inside(x, y, p.left, p.top, p.right, p.bottom);
}

// The scenery items the dozer may remove (each standing on its tile, the
// player allowed to remove it, not on its way out), in the object manager's
// order; the first is the target.
Target FindTarget(const world::World& world) {
    Target target;
    const object::Grid& grid = *world.grid();
    for (const object::Base* object : world.objects()->others()) {
        if (object == nullptr || object->type != kSceneryClass || object->waiting_for_death ||
            object->state == kSceneryBeingRemoved) {
            continue;
        }
        const auto* scenery = static_cast<const building::Scenery*>(object);
        const object::TileCoord tile = grid.PointToTile(object->pos.x, object->pos.y);
        const std::vector<std::int32_t>& standing = grid.CellAt(tile).objects;
        if (scenery->definition == nullptr || scenery->definition->user_remove == 0 ||
            std::find(standing.begin(), standing.end(), object->id) == standing.end()) {
            continue;
        }
        if (target.item == nullptr) {
            target.item = object;
            target.tile = tile;
        }
        ++target.count;
    }
    return target;
}

// The window point of the tile nearest the middle of the tile's points (as
// the dozer turns window points into tiles) that is not over the interface.
std::optional<std::pair<std::int32_t, std::int32_t>> WindowPointOf(object::TileCoord tile, ui::GUIManager* gui) {
    const render::Renderer* renderer = game::GetRenderer();
    const render::MapView* view = game::GetMapView();
    if (renderer == nullptr || view == nullptr) {
        return std::nullopt;
    }
    const float scale = renderer->zoomScale > 0.0f ? renderer->zoomScale : 1.0f;
    const world::ScreenRect shown = view->ScreenRectangle();
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    std::int64_t sum_x = 0;
    std::int64_t sum_y = 0;
    for (std::int32_t y = static_cast<std::int32_t>(shown.top * scale); y < shown.bottom * scale; y += kStep) {
        for (std::int32_t x = static_cast<std::int32_t>(shown.left * scale); x < shown.right * scale; x += kStep) {
            const std::optional<object::TileCoord> at = ui::WindowPointToTile(x, y);
            if (at && at->column == tile.column && at->row == tile.row) {
                points.emplace_back(x, y);
                sum_x += x;
                sum_y += y;
            }
        }
    }
    if (points.empty()) {
        return std::nullopt;
    }
    const auto n = static_cast<std::int64_t>(points.size());
    const std::int64_t mid_x = sum_x / n;
    const std::int64_t mid_y = sum_y / n;
    std::optional<std::pair<std::int32_t, std::int32_t>> best;
    std::int64_t best_distance = 0;
    for (const auto& [x, y] : points) {
        const std::int64_t distance = (x - mid_x) * (x - mid_x) + (y - mid_y) * (y - mid_y);
        if (!OverInterface(gui, x, y) && (!best || distance < best_distance)) {
            best = {x, y};
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace

// scenery-target [centre]: with "centre" the view is centred on the first
// scenery item the dozer may remove; without, a window point the dozer turns
// into its tile is logged too. Both log the values target-count (the items
// the dozer may remove), target-column and target-row (the first one's
// tile); the point's are target-x and target-y.
bool SceneryTarget(const Args& args) {
    const bool centre = args.size() == 1 && args[0] == "centre";
    if (!args.empty() && !centre) {
        return false;
    }
    const world::World* world = game::GetWorld();
    render::MapView* view = game::GetMapView();
    if (world == nullptr || world->grid() == nullptr || view == nullptr) {
        foundation::LogPrint("autotest: FAILED scenery-target needs a world and a map view");
        return true;
    }
    const Target target = FindTarget(*world);
    if (target.item == nullptr) {
        foundation::LogPrint("autotest: scenery-target target-count=0");
        return true;
    }
    if (centre) {
        view->CenterOn(target.item->pos.x, target.item->pos.y, 0.0f);
        foundation::LogPrint("autotest: scenery-target centred target-count=%d target-column=%u target-row=%u",
                             target.count, target.tile.column, target.tile.row);
        return true;
    }
    const auto point = WindowPointOf(target.tile, game::GetGuiManager());
    if (!point) {
        foundation::LogPrint("autotest: FAILED scenery-target: the tile %u,%u is not on the window clear of the "
                             "interface",
                             target.tile.column, target.tile.row);
        return true;
    }
    foundation::LogPrint("autotest: scenery-target target-count=%d target-column=%u target-row=%u target-x=%d "
                         "target-y=%d",
                         target.count, target.tile.column, target.tile.row, point->first, point->second);
    return true;
}

}  // namespace tdm::test::world_commands
