// The cell tests, the last provider pick, the guests' movement posts and the
// nearest open bar that the targets, the places and the fights share.
#include "guest/GuestPlaces.h"

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

#include "building/Building.h"
#include "content/BuildingDefinition.h"
#include "content/WorldParams.h"
#include "context/GameContext.h"
#include "foundation/AsciiCase.h"
#include "foundation/FatalInvariant.h"
#include "foundation/GameRandom.h"
#include "guest/Guest.h"
#include "guest/GuestBounds.h"
#include "object/Grid.h"
#include "object/Manager.h"
#include "object/Message.h"
#include "object/MessageHandler.h"
#include "object/TileFlags.h"

namespace tdm::guest {

namespace tf = object::tile_flags;

// The failed bar tile draws after which the draw looks for a walkable cell
// in its reach at all.
constexpr std::int32_t kBarDrawsBeforeSurvey = 16;

namespace cells {

// Comparing the masked flags with kSand alone checks three things at once: sand set, blocked clear
// and building clear. The path half does not look at kBuilding, so an unblocked path cell passes
// even with that flag set.
bool Walkable(std::uint32_t flags) {
    return ((flags & (tf::kPath | tf::kAroundBuilding)) != 0 && (flags & tf::kBlocked) == 0) ||
           (flags & (tf::kBlocked | tf::kBuilding | tf::kSand)) == tf::kSand;
}

// Differs from Walkable only in the first half: a blocked path cell passes here and fails there,
// while blocked sand fails in both.
bool ReachableGround(std::uint32_t flags) {
    return (flags & (tf::kPath | tf::kAroundBuilding)) != 0 ||
           (flags & (tf::kBlocked | tf::kBuilding | tf::kSand)) == tf::kSand;
}

bool Beach(std::uint32_t flags) {
    return (flags & (tf::kBuilding | tf::kSand)) == tf::kSand;
}

bool OpenSea(std::uint32_t flags) {
    return (flags & (tf::kBuilding | tf::kShallowWater)) == tf::kShallowWater;
}

// Stricter than Beach, which lets blocked cells and cells with kBeach through.
bool FreeBeach(std::uint32_t flags) {
    return (flags & (tf::kSand | tf::kBuilding | tf::kBeach | tf::kBlocked)) == tf::kSand;
}

}  // namespace cells

ProviderPick& LastProviderPick() {
    static ProviderPick pick;
    return pick;
}

bool IsWalkablePoint(float x, float y) {
    object::Grid* grid = game::GameContext::Get().grid;
    return grid != nullptr && cells::Walkable(grid->GetCellAtPoint(x, y).flags);
}

void Guest::PostMove(std::int32_t code, std::int32_t flags, std::int32_t data, std::int32_t receiver,
                     std::int32_t extra) {
    object::MessageHandler* handler = game::GetMessageHandler();
    if (handler == nullptr) {
        return;
    }
    object::Message message;
    message.sender = id;
    // -1 stands for the guest itself, which is how a guest gives itself a movement order.
    message.receiver = receiver == -1 ? id : receiver;
    message.type = code;
    // For the point moves these two fields carry the target's x and y, not flag bits.
    message.flags = flags;
    message.data = data;
    message.extra = extra;
    handler->Post(message);
}

object::Grid& GridOf(const char* check) {
    object::Grid* grid = game::GameContext::Get().grid;
    if (grid == nullptr) {
        // The dereference below relies on this call not returning.
        foundation::FatalInvariant(check, "no grid");
    }
    return *grid;
}

double Fraction() {
    // The divisor is a double, as an integer division would give 0 for nearly every draw. Both 0
    // and 1 can come out, so a caller that scales the result to an index must allow for exactly 1.
    return foundation::GameRand() / 32767.0;
}

void SkipRandomNumbers(std::uint64_t count) {
    // The pointers are set only while the default generator is in use. Without them the numbers
    // are drawn one by one; with them the state jumps ahead and the call count grows by the same
    // amount, so later draws match those after single calls.
    const foundation::GameRandThreadState own = foundation::DefaultGameRandState();
    if (own.state == nullptr || own.calls == nullptr) {
        for (std::uint64_t i = 0; i < count; ++i) {
            static_cast<void>(foundation::GameRand());
        }
        return;
    }
    *own.state = foundation::AdvanceGameRandom(*own.state, count);
    *own.calls += count;
}

SearchDraws::SearchDraws() : own_(foundation::DefaultGameRandState()) {
    if (own_.state != nullptr && own_.calls != nullptr) {
        state_ = *own_.state;
    } else {
        // Clears both pointers when either is missing, so the other methods need to test only the
        // state pointer.
        own_ = {};
    }
}

void SearchDraws::Skip(std::uint64_t count) {
    if (own_.state == nullptr) {
        SkipRandomNumbers(count);
        return;
    }
    // Advances the private copy only; the thread's state and count stay as they were until End.
    state_ = foundation::AdvanceGameRandom(state_, count);
    draws_ += count;
}

void SearchDraws::End() {
    if (own_.state != nullptr) {
        *own_.state = state_;
        *own_.calls += draws_;
        // Makes a second End do nothing. The destructor calls it again after an explicit End, and
        // the draws would otherwise be counted twice.
        own_ = {};
    }
}

std::int32_t SlotCommodity(std::int32_t building_type, std::int32_t slot) {
    const content::WorldParams* params = content::WorldParams::Get();
    if (params == nullptr || building_type < 0 ||
        static_cast<std::size_t>(building_type) >= params->buildings.size()) {
        return -1;
    }
    const content::BuildingDefinition& def = params->buildings[static_cast<std::size_t>(building_type)];
    // The slot is held against both the declared count and the array's size, so a count larger
    // than the array cannot lead to a read past its end.
    if (slot < 0 || slot >= def.commodity_count ||
        static_cast<std::size_t>(slot) >= def.commodity_ids.size()) {
        return -1;
    }
    const std::int32_t commodity = def.commodity_ids[static_cast<std::size_t>(slot)];
    return commodity >= 0 && commodity < params->commodity_count ? commodity : -1;
}

namespace {

// The pass over the objects, into `found`.
void ScanVandalTargets(const object::Manager& objects, VandalTargetLists& found) {
    // The position here is the index into the result lists: 0 bins, 1 benches, 2 street lamps.
    static constexpr std::array<std::string_view, 3> kNames = {"Bin", "Bench", "STREET_LAMP"};
    for (std::vector<object::Base*>& list : found) {
        // Callers may pass lists used before; without this the old pointers would remain and
        // objects would appear twice.
        list.clear();
    }
    (void)objects.GetObjectsWhere([&found](object::Base& object) {
        // Most names differ from all three in their first letter.
        const char first = foundation::AsciiLower(object.name[0]);
        // This filter depends on kNames: a new name starting with another letter would never be
        // matched unless its letter is added here.
        if (first != 'b' && first != 's') {
            return false;
        }
        // The length is capped at the array's size, so a name that fills it without a terminator
        // is not read beyond its end.
        const std::string_view name(object.name, strnlen(object.name, sizeof object.name));
        for (std::size_t kind = 0; kind < kNames.size(); ++kind) {
            if (foundation::EqualsIgnoringAsciiCase(name, kNames[kind])) {
                found[kind].push_back(&object);
                break;
            }
        }
        // Rejects every object, so the manager's own result stays empty; the matches are gathered
        // through `found` instead.
        return false;
    });
}

}  // namespace

HeldVandalTargets::HeldVandalTargets(const object::Manager& objects) : objects_(&objects) {
    ScanVandalTargets(objects, lists_);
}

const VandalTargetLists& FindVandalTargets(const object::Manager& objects, VandalTargetLists& found) {
    // The manager is compared too, so lists held for one manager are not handed out for another.
    // The reference returned here is good only as long as the holder lives.
    if (const HeldVandalTargets* held = HeldVandalTargets::Current(); held != nullptr && held->objects_ == &objects) {
        return held->lists_;
    }
    ScanVandalTargets(objects, found);
    return found;
}

namespace {

// Whether the building's type sells a commodity of the family.
bool SellsFamily(const building::Building& building, std::int32_t family) {
    const content::WorldParams* params = content::WorldParams::Get();
    // A negative family is what FindNearestOpenBar passes when the world parameters are absent; no
    // building then counts as a bar.
    if (building.definition == nullptr || params == nullptr || family < 0) {
        return false;
    }
    const content::BuildingDefinition& def = *building.definition;
    for (std::int32_t slot = 0;
         slot < def.commodity_count && slot < static_cast<std::int32_t>(def.commodity_ids.size()); ++slot) {
        if (params->GetCommodityFamilyOf(def.commodity_ids[static_cast<std::size_t>(slot)]) == family) {
            return true;
        }
    }
    return false;
}

}  // namespace

building::Building* FindNearestOpenBar(object::TileCoord tile) {
    const object::Manager* objects = game::GetObjectManager();
    const content::WorldParams* params = content::WorldParams::Get();
    if (objects == nullptr || objects->buildings().empty()) {
        return nullptr;
    }
    const std::int32_t alcohol = params != nullptr ? params->GetCommodityFamilyId("ALCOHOL") : -1;
    building::Building* nearest = nullptr;
    // Larger than any distance on the grid of 128 by 128 tiles, whose diagonal is about 180, so
    // the first open bar is always taken.
    double best = 50000.0;
    for (object::Base* object : objects->buildings()) {
        building::Building* building = building::AsBuilding(object);
        if (building == nullptr || !building->IsOpen() || !SellsFamily(*building, alcohol)) {
            continue;
        }
        const object::TileCoord at = building->GetTile();
        // Converted before subtracting because tile coordinates are unsigned: column 3 less column
        // 5 must give -2, not a value near 2^32.
        const double dc = static_cast<double>(at.column) - static_cast<double>(tile.column);
        const double dr = static_cast<double>(at.row) - static_cast<double>(tile.row);
        const double distance = std::sqrt(dc * dc + dr * dr);
        // Strictly less, so of two bars equally far away the earlier in the list wins.
        if (distance < best) {
            best = distance;
            nearest = building;
        }
    }
    // The fallback may be closed or sell no alcohol, so a result does not prove that a bar is
    // open.
    return nearest != nullptr ? nearest : building::AsBuilding(objects->buildings().front());
}

std::vector<std::int8_t>& HeldBeachCells::CellsOf(const object::Grid& grid, std::int32_t x0, std::int32_t y0,
                                                  std::int32_t x1, std::int32_t y1, std::size_t count) {
    const std::array<std::int32_t, 4> rectangle{x0, y0, x1, y1};
    // A change of grid, rectangle or size resets every answer. There is one vector for all calls,
    // so a reference from an earlier call then shows the new rectangle's cells.
    if (grid_ != &grid || rectangle_ != rectangle || cells_.size() != count) {
        grid_ = &grid;
        rectangle_ = rectangle;
        cells_.assign(count, 0);
    }
    return cells_;
}

std::optional<object::TileCoord> FindBarTile(Guest& guest, bool fall_back_on_bar) {
    const building::Building* bar = FindNearestOpenBar(guest.GetTile());
    const object::Grid* grid = game::GameContext::Get().grid;
    if (bar == nullptr || grid == nullptr) {
        return std::nullopt;
    }
    const object::TileCoord home = bar->GetTile();
    // Signed 64-bit coordinates let an offset run off the map's edge: column 3 with offset -7 is
    // -4 and is refused before the cast to unsigned.
    const auto takes = [&](std::int64_t column, std::int64_t row) {
        return column >= 0 && column <= 127 && row >= 0 && row <= 127 &&
               cells::Walkable(
                   grid->GetTileFlags(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)));
    };
    // The draws' answers by offset, each worked out the first time it is
    // needed (the grid does not change during the draws), or those a
    // HeldBarReach keeps for this bar.
    constexpr std::int32_t kReach = 15;
    HeldBarReach::Cells own{};
    HeldBarReach::Cells* known = &own;
    if (HeldBarReach* held = HeldBarReach::Current(); held != nullptr) {
        // Cells are stored by offset from the bar, so answers for another bar or grid would
        // describe the wrong tiles.
        if (held->grid_ != grid || held->home_.column != home.column || held->home_.row != home.row) {
            held->grid_ = grid;
            held->home_ = home;
            held->cells_.fill(0);
        }
        known = &held->cells_;
    }
    const auto answer = [&](std::int32_t dc, std::int32_t dr) {
        // A reference into the table, so the answer worked out below is kept. The bar's own tile,
        // offsets 7 and 7, is index 112 and the last cell is 224.
        std::int8_t& walkable = (*known)[static_cast<std::size_t>(dr * kReach + dc)];
        if (walkable == 0) {
            walkable = takes(static_cast<std::int64_t>(home.column) + dc - 7,
                             static_cast<std::int64_t>(home.row) + dr - 7)
                           ? 1
                           : -1;
        }
        return walkable > 0;
    };
    // Uses the same remembered answers, so cells already drawn are not tested again and the whole
    // survey costs at most 225 grid tests.
    const auto none_in_reach = [&] {
        for (std::int32_t dr = 0; dr < kReach; ++dr) {
            for (std::int32_t dc = 0; dc < kReach; ++dc) {
                if (answer(dc, dr)) {
                    return false;
                }
            }
        }
        return true;
    };
    // Starts as the bar's own tile, which is what the caller gets if every draw fails and the
    // fallback is allowed, walkable or not.
    object::TileCoord found = home;
    SearchDraws draws;
    const auto draw = [&] {
        int column_draw = 0;
        int row_draw = 0;
        // The column takes the first number and the row the second; swapping them would change the
        // tile found for a given random state.
        draws.NextPair(column_draw, row_draw);
        // The draws are 0 to 32767: an unsigned remainder, without the signed
        // one's corrections.
        const auto dc = static_cast<std::int32_t>(static_cast<std::uint32_t>(column_draw) % kReach);
        // Remainders 0 to 14 become offsets -7 to 7. Draws of 100 and 32767 leave 10 and 7, so a
        // bar at (40, 60) yields (43, 60).
        const auto dr = static_cast<std::int32_t>(static_cast<std::uint32_t>(row_draw) % kReach);
        if (!answer(dc, dr)) {
            return false;
        }
        found = {static_cast<std::uint32_t>(static_cast<std::int64_t>(home.column) + dc - 7),
                 static_cast<std::uint32_t>(static_cast<std::int64_t>(home.row) + dr - 7)};
        return true;
    };
    // As RepeatBounded draws, except that when the first draws fail and no
    // cell in their reach is walkable (a bar at sea, say), the random numbers
    // of the draws left are taken in one step.
    bool drawn = false;
    std::int32_t tries = 0;
    for (; tries < kDrawTryLimit && !drawn; ++tries) {
        // Reached once, after 16 failed draws, so the usual quick success does not pay for the
        // survey. If it finds a walkable cell, drawing simply goes on.
        if (tries == kBarDrawsBeforeSurvey && none_in_reach()) {
            // Each try takes two numbers, hence the factor; the generator ends where it would
            // after failing all the remaining tries.
            draws.Skip(2 * static_cast<std::uint64_t>(kDrawTryLimit - tries));
            break;
        }
        drawn = draw();
    }
    // Stores the numbers taken back before anything else runs, so later draws on this thread
    // continue after them.
    draws.End();
    if (!drawn) {
        LogGaveUp(guest.id, "the bar tile draw", kDrawTryLimit);
    }
    if (!drawn && !fall_back_on_bar) {
        return std::nullopt;
    }
    return found;
}

}  // namespace tdm::guest
