// The chaos bot.
#include "headless/chaos/ChaosBot.h"

#include <algorithm>
#include <array>

#include "headless/bot/Queries.h"
#include "headless/bot/WorldSnapshot.h"

namespace tdm::chaos {

namespace {

namespace cmd = game::commands;
using game::CommandObjectId;

// Turns random numbers into game commands, mixing sensible arguments with deliberately odd ones.
// Act records the ids it sees, may lift a pause, and then appends one to three commands; for each
// it takes the kind from a running burst or from the weighted table, and MakeChaosCommand draws
// the arguments through the Pick methods. The randomness comes from one generator state, so the
// same state and inputs give the same commands. The number and order of draws is therefore part of
// the behaviour: one draw added or moved changes what follows it.
struct ActionRow {
    std::string_view name;
    std::uint32_t weight;
};
// In ChaosActionKind order; the weights sum to kWeightSum.
constexpr std::array<ActionRow, 18> kActions{{
    {"place-building", 16}, {"place-scenery", 7}, {"paint-surface", 7}, {"dozer", 6},   {"demolish", 6},
    {"hire-staff", 8},      {"dismiss-staff", 4}, {"staff-wage", 5},    {"staff-shift", 4}, {"send-staff", 5},
    {"building-open", 5},   {"call-service", 5},  {"price", 6},         {"beer-or-show", 4}, {"object-control", 7},
    {"pause", 2},           {"speed", 3},         {"break-object", 2},
}};
constexpr std::uint32_t kWeightSum = 102;

constexpr std::array<std::int32_t, 4> kOddIds{0, -1, 2147483647, 123456};
// The last value is the smallest 32-bit integer. It is written as a subtraction because 2147483648
// does not fit a 32-bit int, so the plain negative literal would have a wider type.
constexpr std::array<std::int32_t, 6> kOddInts{0, -10, 1000, 100000, 2147483647, -2147483647 - 1};
constexpr std::array<float, 6> kOddFloats{0.0f, -1.0f, 0.01f, 100.0f, 10000.0f, 10000000.0f};
// The values 4 to 7 are out of range for a building rotation but valid for a scenery direction; -1
// and 100 are out of range for both.
constexpr std::array<std::int32_t, 6> kOddDirections{4, 5, 6, 7, -1, 100};
constexpr std::array<std::int32_t, 3> kBadHours{-1, 24, 99};
constexpr std::array<std::int32_t, 4> kEdgeOffsets{0, 1, -1, -2};
constexpr std::array<std::string_view, 6> kProfessions{"Cleaner", "Builder", "Mechanic",
                                                       "Rep",     "Lifeguard", "SecurityGuard"};
constexpr std::string_view kWrongProfession = "Janitor";
constexpr std::string_view kWrongKey = "NOSUCHKEY";
// The number of placement tries before a blind placement.
constexpr int kFitTries = 16;

// Costs exactly one draw and gives the table's entries equal standing; repeating a value in a
// table would raise its share.
template <typename T, std::size_t N>
T Entry(ChaosBot& bot, const std::array<T, N>& table) {
    return table[bot.RandomBelow(static_cast<std::uint32_t>(N))];
}

CommandObjectId Id(std::int32_t id) {
    return CommandObjectId::FromObject(id);
}

// An edge coordinate: 0, 1, the last index or one past it.
std::int32_t EdgeCoordinate(std::int32_t offset, std::int32_t size) {
    // For size 64, offset -1 gives 64, one past the end, and offset -2 gives 63, the last index.
    // Offsets 0 and 1 are returned as they are.
    return offset >= 0 ? offset : offset + size + 1;
}

}  // namespace

std::string_view ChaosActionName(ChaosActionKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A kind whose value lies outside the table gets "?" instead of reading past its end.
    return index < kActions.size() ? kActions[index].name : std::string_view("?");
}

// This is the SplitMix64 generator: the state moves on by a fixed odd constant, wrapping at 64
// bits, and the shifts and multiplications scramble a copy of it. The unscrambled state is what is
// kept, so the mixing must not be written back to state_.
std::uint64_t ChaosBot::NextSplitMix64() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t ChaosBot::RandomBelow(std::uint32_t n) {
    // Avoids a division by zero. No number is drawn in this case, so the generator state stays as
    // it was.
    if (n == 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(NextSplitMix64() % n);
}

std::int32_t ChaosBot::RandomBetween(std::int32_t a, std::int32_t b) {
    // Both ends are included: -6..6 gives a span of 13. The arithmetic is unsigned so that wide
    // ranges wrap instead of overflowing a signed integer. The full 32-bit range wraps the span to
    // 0, and the result is then a itself.
    const std::uint32_t span = static_cast<std::uint32_t>(b) - static_cast<std::uint32_t>(a) + 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + RandomBelow(span));
}

bool ChaosBot::RandomChance(std::uint32_t percent) {
    // Uses one draw of 0..99, so 0 percent never succeeds and 100 percent always does.
    return RandomBelow(100) < percent;
}

ChaosActionKind ChaosBot::PickActionKind() {
    std::uint32_t r = RandomBelow(kWeightSum);
    for (std::size_t i = 0; i < kActions.size(); ++i) {
        // Walks the weights and takes off those already passed. A draw of 20 is not below 16,
        // becomes 4, and 4 is below the 7 of the second row, so place-scenery is chosen. The draw
        // must stay below the sum of the weights for the loop to find a row.
        if (kActions[i].weight > r) {
            return static_cast<ChaosActionKind>(i);
        }
        r -= kActions[i].weight;
    }
    return ChaosActionKind::kBreakObject;
}

ChaosTile ChaosBot::PickTile(const bot::WorldSnapshot& snapshot) {
    // An empty snapshot has a grid size of 0; raising it to 1 keeps the ranges 0..w - 1 and 0..h -
    // 1 from turning upside down.
    const std::int32_t w = std::max(snapshot.gridWidth, 1);
    const std::int32_t h = std::max(snapshot.gridHeight, 1);
    const std::uint32_t d = RandomBelow(100);
    ChaosTile tile;
    // Without buildings the draws below 40 fall through to the next branch, so a uniform tile on
    // the grid is then chosen in 85 of 100 cases. Tiles near a building may lie off the grid, as
    // the offset of up to 6 is not clamped.
    if (d < 40 && !snapshot.buildings.empty()) {
        const bot::BuildingInfo& b =
            snapshot.buildings[RandomBelow(static_cast<std::uint32_t>(snapshot.buildings.size()))];
        tile.x = b.column + RandomBetween(-6, 6);
        tile.y = b.row + RandomBetween(-6, 6);
    } else if (d < 85) {
        tile.x = RandomBetween(0, w - 1);
        tile.y = RandomBetween(0, h - 1);
    } else if (d < 95) {
        tile.x = EdgeCoordinate(Entry(*this, kEdgeOffsets), w);
        tile.y = EdgeCoordinate(Entry(*this, kEdgeOffsets), h);
        // One of the two edge coordinates is replaced by a value inside the grid, so the tile lies
        // along an edge and not just near the corners.
        if (RandomChance(50)) {
            tile.x = RandomBetween(0, w - 1);
        } else {
            tile.y = RandomBetween(0, h - 1);
        }
    } else {
        tile.x = RandomBetween(-1000, 1000);
        tile.y = RandomBetween(-1000, 1000);
    }
    return tile;
}

std::int32_t ChaosBot::PickBuildingId(const bot::WorldSnapshot& snapshot) {
    // In 15 of 100 cases the id may belong to something that is not a building at all.
    if (snapshot.buildings.empty() || RandomChance(15)) {
        return PickAnyId(snapshot);
    }
    return snapshot.buildings[RandomBelow(static_cast<std::uint32_t>(snapshot.buildings.size()))].id;
}

// The list must not be empty, or the index 0 would be out of range; the callers test this first.
std::int32_t ChaosBot::PickKnownId() {
    return known_[RandomBelow(static_cast<std::uint32_t>(known_.size()))];
}

std::int32_t ChaosBot::PickAnyId(const bot::WorldSnapshot& snapshot) {
    const std::uint32_t a = RandomBelow(100);
    // With buildings and known ids present, the shares are 45 percent buildings, 25 percent staff,
    // 20 percent remembered ids and 10 percent odd or arbitrary numbers. Without buildings the
    // first share goes to staff; without remembered ids the third goes to the last group.
    if (a < 45) {
        if (!snapshot.buildings.empty()) {
            return snapshot.buildings[RandomBelow(static_cast<std::uint32_t>(snapshot.buildings.size()))].id;
        }
        return PickStaffId(snapshot);
    }
    if (a < 70) {
        return PickStaffId(snapshot);
    }
    if (a < 90 && !known_.empty()) {
        return PickKnownId();
    }
    if (RandomChance(50)) {
        return Entry(*this, kOddIds);
    }
    return static_cast<std::int32_t>(RandomBelow(5000));
}

std::int32_t ChaosBot::PickStaffId(const bot::WorldSnapshot& snapshot) {
    std::size_t pool = 0;
    // The staff lists are treated as one pool, so a class with more members is picked more often.
    for (const auto& ids : snapshot.staffIds) pool += ids.size();
    if (pool == 0 || RandomChance(10)) {
        if (!known_.empty() && RandomChance(50)) {
            return PickKnownId();
        }
        return Entry(*this, kOddIds);
    }
    // The pick is an index into the lists laid end to end. With sizes 2, 0 and 3, a pick of 3
    // becomes 1 after the first list, skips the empty one and takes the second id of the third.
    std::size_t pick = RandomBelow(static_cast<std::uint32_t>(pool));
    for (const auto& ids : snapshot.staffIds) {
        if (pick < ids.size()) {
            return ids[pick];
        }
        pick -= ids.size();
    }
    return kOddIds[0];
}

std::int32_t ChaosBot::PickDirection() {
    return RandomChance(85) ? RandomBetween(0, 3) : Entry(*this, kOddDirections);
}

std::string ChaosBot::PickKey(const std::vector<std::string>& keys) {
    // An empty list gives the wrong key without using a draw.
    if (keys.empty() || RandomChance(5)) {
        return std::string(kWrongKey);
    }
    return keys[RandomBelow(static_cast<std::uint32_t>(keys.size()))];
}

float ChaosBot::PickPrice() {
    // The usual prices run from 0 to 20 in steps of 0.5.
    return RandomChance(70) ? static_cast<float>(RandomBetween(0, 40)) * 0.5f : Entry(*this, kOddFloats);
}

std::int32_t ChaosBot::PickShiftHour() {
    return RandomChance(90) ? RandomBetween(0, 23) : Entry(*this, kBadHours);
}

game::GameCommand ChaosBot::MakeChaosCommand(ChaosActionKind kind, const bot::WorldSnapshot& s,
                                             bot::Queries& queries) {
    switch (kind) {
        case ChaosActionKind::kPlaceBuilding: {
            // The other source is the scenery list, so a building command may carry a scenery key
            // or the wrong key.
            std::string key = !s.buildingTypes.empty() && RandomChance(90)
                                  ? s.buildingTypes[RandomBelow(static_cast<std::uint32_t>(s.buildingTypes.size()))].key
                                  : PickKey(s.sceneryKeys);
            // In 40 of 100 cases the bot looks for a placement that the queries accept, with a new
            // tile and rotation at each try. Returning at once is what allows the key to be moved
            // out inside the loop.
            if (RandomChance(40)) {
                for (int i = 0; i < kFitTries; ++i) {
                    const ChaosTile tile = PickTile(s);
                    const std::int32_t rotation = RandomBetween(0, 3);
                    if (queries.CanPlaceBuilding(key, tile.x, tile.y, rotation)) {
                        return cmd::PlaceBuilding{std::move(key), tile.x, tile.y, rotation};
                    }
                }
            }
            // Reached when no search was made or none of the 16 tries fitted. This direction may
            // be out of range, unlike the rotations tried above.
            const ChaosTile tile = PickTile(s);
            const std::int32_t direction = PickDirection();
            return cmd::PlaceBuilding{std::move(key), tile.x, tile.y, direction};
        }
        case ChaosActionKind::kPlaceScenery: {
            const ChaosTile tile = PickTile(s);
            // About one key in eight comes from the path list, which tests the placement command
            // with an item that the live query refuses.
            std::string key = PickKey(RandomChance(88) ? s.sceneryKeys : s.pathKeys);
            const std::int32_t direction = PickDirection();
            return cmd::PlaceScenery{std::move(key), tile.x, tile.y, direction};
        }
        case ChaosActionKind::kPaintSurface: {
            std::string key = PickKey(RandomChance(90) ? s.pathKeys : s.sceneryKeys);
            const ChaosTile tile = PickTile(s);
            return cmd::PaintSurface{std::move(key), tile.x, tile.y};
        }
        case ChaosActionKind::kDozer: {
            const ChaosTile tile = PickTile(s);
            return cmd::Dozer{tile.x, tile.y};
        }
        case ChaosActionKind::kDemolish:
            return cmd::Demolish{Id(PickBuildingId(s))};
        case ChaosActionKind::kHireStaff:
            return cmd::HireStaff{std::string(RandomChance(92) ? Entry(*this, kProfessions) : kWrongProfession)};
        case ChaosActionKind::kDismissStaff:
            return cmd::DismissStaff{Id(PickStaffId(s))};
        case ChaosActionKind::kStaffWage: {
            const CommandObjectId staff = Id(PickStaffId(s));
            const std::int32_t wage = RandomChance(65) ? RandomBetween(0, 60) : Entry(*this, kOddInts);
            if (RandomChance(70)) {
                return cmd::SetStaffWage{staff, wage};
            }
            return cmd::CopyStaffWage{staff, wage};
        }
        case ChaosActionKind::kStaffShift: {
            const CommandObjectId staff = Id(PickStaffId(s));
            const std::int32_t first = RandomChance(90) ? RandomBetween(0, 23) : Entry(*this, kBadHours);
            const std::int32_t second = PickShiftHour();
            return cmd::SetStaffShift{staff, first, second};
        }
        case ChaosActionKind::kSendStaff: {
            const CommandObjectId staff = Id(PickStaffId(s));
            if (RandomChance(50)) {
                return cmd::SendStaffTo{staff, Id(PickAnyId(s))};
            }
            // The range grows with the longer side of the grid: a side of 100 gives -200..6400.
            // Without a grid it is -200..0, which is still a valid range.
            const std::int32_t far = 64 * std::max(s.gridWidth, s.gridHeight);
            const auto x = static_cast<float>(RandomBetween(-200, far));
            const auto y = static_cast<float>(RandomBetween(-200, far));
            return cmd::SendStaff{staff, x, y, 0.0f};
        }
        case ChaosActionKind::kBuildingOpen: {
            const CommandObjectId building = Id(PickBuildingId(s));
            return cmd::SetBuildingOpen{building, RandomChance(50)};
        }
        case ChaosActionKind::kCallService:
            if (RandomChance(50)) {
                return cmd::CallRepair{Id(PickBuildingId(s))};
            }
            return cmd::CallCleaner{Id(PickBuildingId(s))};
        case ChaosActionKind::kPrice: {
            const CommandObjectId building = Id(PickBuildingId(s));
            // Most slots are 0..3; the wider range of -2..50 also brings in negative and far too
            // large ones.
            const std::int32_t slot = RandomChance(85) ? RandomBetween(0, 3) : RandomBetween(-2, 50);
            const bool commodity = RandomChance(75);
            const float price = PickPrice();
            if (commodity) {
                return cmd::SetPrice{building, slot, price};
            }
            return cmd::SetEventPrice{building, slot, price};
        }
        case ChaosActionKind::kBeerOrShow: {
            const CommandObjectId building = Id(PickBuildingId(s));
            if (RandomChance(50)) {
                return cmd::SetBeer{building, PickKey(s.beerKeys)};
            }
            const std::int32_t slot = RandomBetween(-1, 3);
            return cmd::SetShow{building, slot, PickKey(s.eventKeys)};
        }
        case ChaosActionKind::kObjectControl: {
            // The target is chosen before the control, so a staff setting may be aimed at a
            // building and the other way round.
            const std::int32_t target_id = RandomChance(50) ? PickBuildingId(s) : PickStaffId(s);
            const CommandObjectId target = Id(target_id);
            const std::int32_t i = RandomChance(70) ? RandomBetween(0, 3) : Entry(*this, kOddInts);
            const float f =
                RandomChance(70) ? static_cast<float>(RandomBetween(0, 4)) * 0.25f : Entry(*this, kOddFloats);
            // Both i and f are drawn before this choice although a command uses only one of them,
            // so the number of draws does not depend on the control. The values 0 to 11 have their
            // own cases and 12 takes the default.
            switch (RandomBelow(13)) {
                case 0: return cmd::SetRepairInterval{target, i};
                case 1: return cmd::SetBeerStrength{target, f};
                case 2: return cmd::SetBeerPrice{target, f};
                case 3: return cmd::SetBuildingOpenPolicy{target, i};
                case 4: return cmd::SetBeachOpenPolicy{target, i};
                case 5: return cmd::SetCleanerToilets{target, i};
                case 6: return cmd::SetCleanerBins{target, i};
                case 7: return cmd::SetCleanerLitter{target, i};
                case 8: return cmd::SetMechanicRepair{target, i};
                case 9: return cmd::SetMechanicVandals{target, i};
                case 10: return cmd::SetMechanicWater{target, i};
                case 11: return cmd::SetRepGuestTime{target, f};
                default: return cmd::SetSecurityHarshness{target, f};
            }
        }
        case ChaosActionKind::kPause:
            // The wanted state comes from the snapshot, not from commands queued earlier in the
            // same call, so two pause actions in one call ask for the same state and do not cancel
            // out.
            return cmd::SetPaused{!s.paused};
        case ChaosActionKind::kSpeed: {
            // Levels 3 and -1 lie just outside the usual 0..2 and come up in about 5 of 100 cases
            // each.
            const std::int32_t level = RandomChance(90) ? RandomBetween(0, 2) : (RandomChance(50) ? 3 : -1);
            return cmd::SetGameSpeed{level};
        }
        case ChaosActionKind::kBreakObject:
        // Both kinds leave the switch and end in the break command below, so the function has a
        // command to return for them as well.
        case ChaosActionKind::kNone:
            break;
    }
    return cmd::BreakObject{Id(PickAnyId(s))};
}

void ChaosBot::Learn(std::int32_t id) {
    // The list is kept sorted and free of duplicates: the search finds the first id not below the
    // new one, which is either the id itself or the place to insert it. Ids are not removed here,
    // so commands can later name objects that are gone from the snapshot.
    const auto at = std::lower_bound(known_.begin(), known_.end(), id);
    if (at == known_.end() || *at != id) {
        known_.insert(at, id);
    }
}

void ChaosBot::Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                   std::vector<game::GameCommand>& commands) {
    for (const bot::BuildingInfo& building : snapshot.buildings) Learn(building.id);
    for (const auto& ids : snapshot.staffIds) {
        for (const std::int32_t id : ids) Learn(id);
    }
    // Lifting the pause comes on top of the commands drawn below and is queued before them.
    if (snapshot.paused && RandomChance(60)) {
        if (RandomChance(30)) {
            commands.emplace_back(cmd::ResumeGame{});
        } else {
            commands.emplace_back(cmd::SetPaused{false});
        }
    }
    std::uint32_t count = 1;
    // Three quarters of the calls keep a count of 1; the rest draw 1, 2 or 3 with equal chance.
    if (RandomChance(25)) {
        count = RandomBelow(3) + 1;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        ChaosActionKind kind;
        // The remaining length is kept between calls, so a burst can run over several ticks. While
        // it runs no kind is drawn, and no new burst can start.
        if (burstLeft_ > 0) {
            kind = burstKind_;
            --burstLeft_;
        } else {
            kind = PickActionKind();
            // The kind just drawn is used now and then repeated 3 to 8 times, so a burst has 4 to
            // 9 commands of one kind. Their arguments are drawn anew for each command.
            if (RandomChance(3)) {
                burstKind_ = kind;
                burstLeft_ = static_cast<std::uint32_t>(RandomBetween(3, 8));
            }
        }
        commands.push_back(MakeChaosCommand(kind, snapshot, queries));
    }
}

}  // namespace tdm::chaos
