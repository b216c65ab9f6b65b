// The tricky probe of kind "construction": it places up to four affordable
// building types (each first with an invalid rotation, then a valid one), a
// duplicate on an occupied spot, a type the build tree still locks behind
// one of them; demolishes a building under construction and places it again
// on the same spot; waits for the sites to finish (reporting those still
// under construction 3000 ticks after the start as "stuck"); and finally
// checks that the locked type became available and places it. Every step is
// a finding "tricky-construction ...".
//
// One stage per call of Act; main thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "headless/chaos/TrickyProbe.h"

namespace tdm::bot {
struct BuildingTypeInfo;
}

namespace tdm::chaos {

// One place-building command the probe issued.
struct ConstructionPlacement {
    std::string key;
    std::int32_t tileX = 0;
    std::int32_t tileY = 0;
    std::int32_t rotation = 0;
    std::uint32_t tick = 0;       // the snapshot's tick when it was issued
    std::int32_t buildingId = 0;  // 0 until a new building is matched to it
    bool finished = false;
};

class TrickyConstruction final : public TrickyProbe {
public:
    // Ticks after the start after which a site still under construction is
    // reported stuck.
    static constexpr std::uint32_t kStuckAfter = 3000;

    void Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
             std::vector<game::GameCommand>& commands) override;

private:
    // The first tile in row order where the type fits with `rotation`: the
    // placement with `bad_rotation` (when not negative), then the valid one,
    // both recorded. False when no tile fits (nothing issued).
    bool PlaceAtFirstFit(const bot::WorldSnapshot& snapshot, bot::Queries& queries, const bot::BuildingTypeInfo& type,
                         std::int32_t rotation, std::int32_t bad_rotation, std::vector<game::GameCommand>& commands);
    // Gives each building not seen before to the latest unmatched placement
    // of its key.
    void SyncPlacements(const bot::WorldSnapshot& snapshot);
    void LogStage(const bot::WorldSnapshot& snapshot, std::string_view label, const ConstructionPlacement& placement);
    void Place(const bot::WorldSnapshot& snapshot, const std::string& key, std::int32_t x, std::int32_t y,
               std::int32_t rotation, std::vector<game::GameCommand>& commands);
    void LogAllPlacements(const bot::WorldSnapshot& snapshot);

    void Start(const bot::WorldSnapshot& snapshot, bot::Queries& queries, std::vector<game::GameCommand>& commands);
    void TryLocked(const bot::WorldSnapshot& snapshot, bot::Queries& queries, std::vector<game::GameCommand>& commands);
    void Wait(const bot::WorldSnapshot& snapshot);
    void Unlock(const bot::WorldSnapshot& snapshot, bot::Queries& queries, std::vector<game::GameCommand>& commands);

    std::uint32_t stage_ = 0;  // 0 start, 1-6 running, 7 done, 9 skipped
    std::uint32_t startTick_ = 0;
    std::set<std::int32_t> knownIds_;
    std::vector<ConstructionPlacement> placements_;
    std::string lockedKey_;
    std::string redoKey_;
    std::int32_t redoX_ = 0;
    std::int32_t redoY_ = 0;
    std::int32_t redoRotation_ = 0;
};

}  // namespace tdm::chaos
