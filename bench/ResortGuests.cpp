// The resort with real guests.
#include "ResortGuests.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "guest/Guest.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/TileFlags.h"
#include "object/script/WorldScriptHost.h"
#include "world/WorldCreation.h"

// Builds the s1 world, fills it with guests and runs it for a while before handing it back; a
// second entry point adds fixed buildings, bins and terrain areas to a finished world. The guest
// class is installed before the world is built, and the guests' script is added before the first
// guest is created. Guests, buildings and bins are all made through messages that carry a creation
// record. Where the result would lack real guests or a needed terrain, the program aborts, so a
// benchmark can't measure the wrong resort.
tdm::world::World& ResortWithGuests(tdm::world::testing::HeadlessWorld& headless, int count) {
    constexpr int kColumns = 20;
    tdm::guest::InstallGuestClass();
    tdm::world::World& world = headless.Build("s1");
    // The guests' object script, loaded as a resort's world script loads it.
    world.script_host()->AddObjectScript("GuestLogic", "Data\\Script\\Object\\GuestLogic.lgc");
    const char* const keys[] = {"guest_00", "guest_01"};
    int made = 0;
    // Stops at the guest limit even when count asks for more; made holds the number of requests
    // sent, which the check below uses.
    for (int i = 0; i < count && world.objects()->guests().size() < tdm::object::kGuestLimit; ++i, ++made) {
        tdm::world::GuestCreation creation;
        tdm::world::CopyCreationText(creation.key, sizeof creation.key, keys[i % 2]);
        // Rows of 20 guests, 32 units apart: guest 45 is in column 5 of row 2, at (960, 864).
        creation.x = 800.0f + 32.0f * static_cast<float>(i % kColumns);
        creation.y = 800.0f + 32.0f * static_cast<float>(i / kColumns);
        tdm::object::Message message;
        message.sender = -2;
        message.receiver = -2;
        message.data = tdm::object::kGuestClass;
        world.ReceiveMessage(message, &creation);
    }
    int guests = 0;
    for (tdm::object::Base* object : world.objects()->guests()) {
        guests += tdm::guest::AsGuest(object) != nullptr ? 1 : 0;
    }
    // Tested with less-than, since the list may also hold guests that this loop didn't create.
    if (guests < made) {
        std::fprintf(stderr, "the resort has %d real guests, not %d\n", guests, made);
        std::abort();
    }
    world.SetGameSpeedLevel(2);
    for (int i = 0; i < 180; ++i) {
        world.Update();
    }
    return world;
}

namespace {

// The payload is untyped, so its type must match the kind: a BuildingCreation with kBuildingClass,
// a SceneryCreation with kSceneryClass.
void Place(tdm::world::World& world, std::int32_t kind, const void* payload) {
    tdm::object::Message message;
    message.sender = -1;
    message.receiver = tdm::object::kWorldId;
    message.data = kind;
    world.PostPlaceCommand(message, payload);
}

// An area of the first 64 cells with the terrain bit and no building, in
// place of the areas of its kind; aborts without such a cell.
void ReplaceAreas(const tdm::object::Grid& grid, std::uint32_t terrain, std::vector<tdm::object::GridArea>& areas) {
    tdm::object::GridArea area;
    // Starts above any real column or row, so the first matching cell sets the minimum.
    area.x0 = area.y0 = 1 << 30;
    for (std::uint32_t row = 0; row < grid.height() && area.tiles.size() < 64; ++row) {
        for (std::uint32_t column = 0; column < grid.width() && area.tiles.size() < 64; ++column) {
            const std::uint32_t flags = grid.GetTileFlags(column, row);
            // True only with the terrain bit set and the building bit clear. If they were 4 and
            // 16, flags of 5 would give 4 and pass, while 21 would give 20 and fail.
            if ((flags & (terrain | tdm::object::tile_flags::kBuilding)) == terrain) {
                area.tiles.push_back({column, row});
                area.x0 = std::min(area.x0, static_cast<std::int32_t>(column));
                area.y0 = std::min(area.y0, static_cast<std::int32_t>(row));
                area.x1 = std::max(area.x1, static_cast<std::int32_t>(column));
                area.y1 = std::max(area.y1, static_cast<std::int32_t>(row));
            }
        }
    }
    if (area.tiles.empty()) {
        std::fprintf(stderr, "the resort has no cell of terrain %u\n", terrain);
        std::abort();
    }
    // The whole list is replaced, so this one area is the only one of its kind left to choose.
    areas.assign(1, std::move(area));
}

}  // namespace

void PlaceForcedScenarioFixtures(tdm::world::World& world) {
    // The bar first in the building list (ordered by y): the forced guests'
    // building with a queue; the others, which have queues too, lie below it.
    struct Site {
        const char* key;
        std::int32_t column;
        std::int32_t row;
    };
    // The rows are 56, 62, 62, 66 and 58, so the bar's is the lowest; a site added here must stay
    // below row 56 on the map, with a higher number, to keep the bar first.
    for (const Site& site : {Site{"bar", 50, 56}, Site{"fun_pool", 56, 62}, Site{"disco_offset", 44, 62},
                             Site{"complaints_hut", 50, 66}, Site{"ship_stop", 44, 58}}) {
        tdm::world::BuildingCreation building;
        tdm::world::CopyCreationText(building.key, sizeof building.key, site.key);
        building.column = site.column;
        building.row = site.row;
        Place(world, tdm::object::kBuildingClass, &building);
    }
    for (std::int32_t i = 0; i < 3; ++i) {
        tdm::world::SceneryCreation bin;
        tdm::world::CopyCreationText(bin.type_key, sizeof bin.type_key, "bin");
        tdm::world::CopyCreationText(bin.name, sizeof bin.name, "Bin");
        bin.column = 30 + 2 * i;
        bin.row = 30;
        Place(world, tdm::object::kSceneryClass, &bin);
    }
    tdm::object::Grid& grid = *world.grid();
    // The lists are the grid's own, passed by reference, so the replacement takes effect in the
    // world itself.
    ReplaceAreas(grid, tdm::object::tile_flags::kShallowWater, grid.sea_areas());
    ReplaceAreas(grid, tdm::object::tile_flags::kSand, grid.beach_areas());
}
