// The tricky construction probe.
#include "headless/chaos/TrickyConstruction.h"

#include "context/commands/CommandText.h"
#include "headless/bot/Queries.h"
#include "headless/bot/WorldSnapshot.h"

namespace tdm::chaos {

namespace {

// Drives a building probe as a state machine: each call of Act runs one stage, which may append
// commands and findings. Commands issued in one call are judged in a later one, when
// SyncPlacements matches new buildings in the snapshot to the recorded placements. A placement
// whose buildingId is still 0 counts as rejected. Start picks the types and a locked successor,
// TryLocked attempts that successor and demolishes a site, Wait follows construction, and Unlock
// tries the successor again.
constexpr std::int32_t kPasses = 4;

// The cost may equal the budget. A type limited to one instance is passed over, as Start may order
// the chosen type a second time.
bool Eligible(const bot::BuildingTypeInfo& type, float budget) {
    return type.allowed && !type.lockedByTree && static_cast<float>(type.cost) <= budget && type.maxInstances >= 2;
}

}  // namespace

// Issues the command and records it together, so placements_ keeps the order of issue. The record
// starts unmatched, with buildingId 0.
void TrickyConstruction::Place(const bot::WorldSnapshot& snapshot, const std::string& key, std::int32_t x,
                               std::int32_t y, std::int32_t rotation, std::vector<game::GameCommand>& commands) {
    commands.push_back(game::commands::PlaceBuilding{key, x, y, rotation});
    placements_.push_back({key, x, y, rotation, snapshot.tick, 0, false});
}

bool TrickyConstruction::PlaceAtFirstFit(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                                         const bot::BuildingTypeInfo& type, std::int32_t rotation,
                                         std::int32_t bad_rotation, std::vector<game::GameCommand>& commands) {
    for (std::int32_t y = 0; y < snapshot.gridHeight; ++y) {
        for (std::int32_t x = 0; x < snapshot.gridWidth; ++x) {
            if (!queries.CanPlaceBuilding(type.key, x, y, rotation)) {
                continue;
            }
            // Only the valid rotation was tested for the tile. The bad one goes into the list
            // ahead of it, on the same tile; -1 leaves it out.
            if (bad_rotation >= 0) {
                Place(snapshot, type.key, x, y, bad_rotation, commands);
            }
            Place(snapshot, type.key, x, y, rotation, commands);
            return true;
        }
    }
    return false;
}

void TrickyConstruction::SyncPlacements(const bot::WorldSnapshot& snapshot) {
    for (const bot::BuildingInfo& building : snapshot.buildings) {
        // An id is marked as known even when no placement matches, so each building is considered
        // once.
        if (!knownIds_.insert(building.id).second) {
            continue;
        }
        ConstructionPlacement* latest = nullptr;
        for (ConstructionPlacement& placement : placements_) {
            // Matching goes by key, not by tile, and skips the deliberately bad rotations 4 to 7.
            // The strict comparison settles ties for the earlier record: a valid placement and its
            // duplicate, both from tick 100, leave the id with the valid one. A repeat placement
            // at tick 102 then wins over the unmatched duplicate.
            if (placement.buildingId == 0 && placement.key == building.key && placement.rotation <= 3 &&
                (latest == nullptr || placement.tick > latest->tick)) {
                latest = &placement;
            }
        }
        if (latest != nullptr) {
            latest->buildingId = building.id;
        }
    }
}

// The tick printed is that of the snapshot being logged, not the one at which the placement was
// issued.
void TrickyConstruction::LogStage(const bot::WorldSnapshot& snapshot, std::string_view label,
                                  const ConstructionPlacement& placement) {
    const game::GameCommand command =
        game::commands::PlaceBuilding{placement.key, placement.tileX, placement.tileY, placement.rotation};
    findings_.push_back("tricky-construction stage=" + std::string(label) + " tick=" + std::to_string(snapshot.tick) +
                        " " + game::FormatCommand(command) +
                        " id=" + std::to_string(static_cast<std::uint32_t>(placement.buildingId)));
}

void TrickyConstruction::LogAllPlacements(const bot::WorldSnapshot& snapshot) {
    for (const ConstructionPlacement& placement : placements_) {
        LogStage(snapshot, placement.buildingId != 0 ? "placed" : "rejected", placement);
    }
}

void TrickyConstruction::Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                             std::vector<game::GameCommand>& commands) {
    // Runs before the stage, since the stages read buildingId. Stage 0 is left out because Start
    // first has to record the buildings that already stand.
    if (stage_ >= 1 && stage_ <= 6) {
        SyncPlacements(snapshot);
    }
    switch (stage_) {
        case 0:
            Start(snapshot, queries, commands);
            return;
        case 1:
            LogAllPlacements(snapshot);
            TryLocked(snapshot, queries, commands);
            return;
        case 2:
            Place(snapshot, redoKey_, redoX_, redoY_, redoRotation_, commands);
            stage_ = 3;
            return;
        case 3:
            LogAllPlacements(snapshot);
            stage_ = 4;
            return;
        case 4:
            Wait(snapshot);
            return;
        case 5:
            Unlock(snapshot, queries, commands);
            return;
        case 6:
            // Unlock issues a single placement without a bad rotation before it moves to stage 6,
            // so the last record is the one to judge.
            LogStage(snapshot, placements_.back().buildingId != 0 ? "unlocked-placed" : "unlocked-rejected",
                     placements_.back());
            stage_ = 7;
            return;
        default:
            return;
    }
}

void TrickyConstruction::Start(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                               std::vector<game::GameCommand>& commands) {
    // Buildings that stood before the probe are never matched to its placements.
    for (const bot::BuildingInfo& building : snapshot.buildings) {
        knownIds_.insert(building.id);
    }
    float budget = snapshot.cash;
    std::size_t position = 0;
    const std::size_t types = snapshot.buildingTypes.size();
    // The pass number is also the rotation, with pass + 4 as the bad one. `position` carries over
    // between passes, so a type is tried at most once. With cash 1000 and eligible, fitting types
    // costing 600, 500 and 300, pass 0 takes the first, and pass 1 skips the second and takes the
    // third.
    for (std::int32_t pass = 0; pass < kPasses && position < types; ++pass) {
        bool placed = false;
        while (position < types && !placed) {
            const bot::BuildingTypeInfo& type = snapshot.buildingTypes[position++];
            if (Eligible(type, budget) && PlaceAtFirstFit(snapshot, queries, type, pass, pass + 4, commands)) {
                budget -= static_cast<float>(type.cost);
                placed = true;
            }
        }
        // An empty pass has used up the type list, so further passes could place nothing.
        if (!placed) {
            break;
        }
    }
    if (placements_.empty()) {
        findings_.push_back("tricky-construction skipped=no-fitting-building");
        stage_ = 9;
        return;
    }
    // A duplicate of the first type's valid placement, on the same spot.
    const ConstructionPlacement first = placements_[1];
    // `first` is a copy because Place appends to placements_, which may move its elements. Index 1
    // is the valid placement; index 0 holds the bad rotation.
    Place(snapshot, first.key, first.tileX, first.tileY, first.rotation, commands);
    for (const bot::BuildingTypeInfo& type : snapshot.buildingTypes) {
        for (const ConstructionPlacement& placement : placements_) {
            // The empty test keeps the first match in type order, as the loops run on after it.
            if (lockedKey_.empty() && type.lockedByTree && type.prerequisite == placement.key) {
                lockedKey_ = type.key;
            }
        }
    }
    commands.push_back(game::commands::SetGameSpeed{kFastestSpeed});
    startTick_ = snapshot.tick;
    stage_ = 1;
}

void TrickyConstruction::TryLocked(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                                   std::vector<game::GameCommand>& commands) {
    if (!lockedKey_.empty()) {
        const bot::BuildingTypeInfo* locked = snapshot.FindBuildingType(lockedKey_);
        // Looked up again, since the type may have been unlocked or be absent in this snapshot.
        if (locked != nullptr && locked->lockedByTree) {
            bool placed = false;
            for (std::int32_t rotation = 0; rotation < kPasses && !placed; ++rotation) {
                placed = PlaceAtFirstFit(snapshot, queries, *locked, rotation, -1, commands);
            }
            if (!placed) {
                findings_.push_back("tricky-construction locked=" + lockedKey_ + " no-fitting-tile");
            }
        }
    }
    // Stage 3 is the fallback when no placement has a building; finding one below changes it to 2,
    // which places that building again on the next call.
    stage_ = 3;
    // Goes backwards to pick the most recently recorded placement that has a building. Attempts
    // added just above still have id 0 and are skipped.
    for (auto it = placements_.rbegin(); it != placements_.rend(); ++it) {
        if (it->buildingId == 0) {
            continue;
        }
        commands.push_back(game::commands::Demolish{game::CommandObjectId::FromObject(it->buildingId)});
        LogStage(snapshot, "demolish-under-construction", *it);
        redoKey_ = it->key;
        redoX_ = it->tileX;
        redoY_ = it->tileY;
        redoRotation_ = it->rotation;
        stage_ = 2;
        return;
    }
}

void TrickyConstruction::Wait(const bot::WorldSnapshot& snapshot) {
    bool pending = false;
    for (ConstructionPlacement& placement : placements_) {
        if (placement.buildingId == 0 || placement.finished) {
            continue;
        }
        const bot::BuildingInfo* building = snapshot.FindBuilding(placement.buildingId);
        // The demolished site keeps its old id in its record, so a building that is gone must not
        // hold up the wait.
        if (building == nullptr) {
            continue;
        }
        if (building->hasBuildJob) {
            // A build job keeps the stage waiting. A building with a demolish job instead is
            // neither pending nor finished, and the `finished` flag limits the finding to one per
            // placement.
            pending = true;
        } else if (!building->hasDemolishJob) {
            placement.finished = true;
            LogStage(snapshot, "finished", placement);
        }
    }
    if (!pending) {
        findings_.push_back("tricky-construction stage=all-finished tick=" + std::to_string(snapshot.tick));
        stage_ = 5;
        return;
    }
    // With a start at tick 100, tick 3099 still waits and tick 3100 reports the stuck sites, after
    // which the probe moves on regardless.
    if (startTick_ + kStuckAfter > snapshot.tick) {
        return;
    }
    for (const ConstructionPlacement& placement : placements_) {
        if (placement.buildingId == 0) {
            continue;
        }
        const bot::BuildingInfo* building = snapshot.FindBuilding(placement.buildingId);
        if (building != nullptr && building->hasBuildJob) {
            LogStage(snapshot, "stuck", placement);
        }
    }
    stage_ = 5;
}

void TrickyConstruction::Unlock(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                                std::vector<game::GameCommand>& commands) {
    const bot::BuildingTypeInfo* type = lockedKey_.empty() ? nullptr : snapshot.FindBuildingType(lockedKey_);
    if (type == nullptr) {
        stage_ = 7;
        return;
    }
    // The flags are only logged; the placement below is tried whatever they say, and its outcome
    // is judged in stage 6. If rotation 0 fits nowhere, the probe ends at stage 7.
    findings_.push_back("tricky-construction unlock " + lockedKey_ + " tree=" + type->prerequisite +
                        " allowed=" + (type->allowed ? "1" : "0") + " locked=" + (type->lockedByTree ? "1" : "0") +
                        " cost=" + std::to_string(type->cost) + " cash=" + FormatFindingFloat(snapshot.cash));
    stage_ = PlaceAtFirstFit(snapshot, queries, *type, 0, -1, commands) ? 6 : 7;
}

}  // namespace tdm::chaos
