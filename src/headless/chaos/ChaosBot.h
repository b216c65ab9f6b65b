// The chaos bot: the random player of a chaos run. Every call of Act looks
// at a snapshot of the world and appends one to three gameplay commands,
// mostly plausible ones (a building that fits, a real staff member, a valid
// rotation) mixed with a fixed share of wrong or awkward ones (keys that name
// nothing, ids of objects that are gone, tiles off the map, negative prices,
// bad hours and rotations). The command queue must refuse the wrong ones
// without changing the world; the chaos run checks that.
//
// The bot is deterministic: its own SplitMix64 stream (never the game's
// random generator) starts from the run's seed, so the same seed and the
// same snapshots give the same commands, which is what lets a chaos run be
// recorded and replayed. Every draw happens in the order the pickers below
// list them; a test that short-circuits draws only when its first part is
// false. Lives for one run; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "headless/bot/Bot.h"

namespace tdm::bot {
struct WorldSnapshot;
}

namespace tdm::chaos {

// The action kinds in the order of their weights (kChaosActionWeights);
// kNone is "no kind" (no running burst).
enum class ChaosActionKind : std::uint8_t {
    kPlaceBuilding = 0,
    kPlaceScenery,
    kPaintSurface,
    kDozer,
    kDemolish,
    kHireStaff,
    kDismissStaff,
    kStaffWage,
    kStaffShift,
    kSendStaff,
    kBuildingOpen,
    kCallService,
    kPrice,
    kBeerOrShow,
    kObjectControl,
    kPause,
    kSpeed,
    kBreakObject,
    kNone,
};

// The starting random state is the seed XOR this: the ASCII codes of
// "chaos" in the five high bytes.
inline constexpr std::uint64_t kChaosSeedMix = 0x6368616F73000000ull;

struct ChaosTile {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

class ChaosBot final : public bot::Bot {
public:
    explicit ChaosBot(std::uint32_t seed) : state_(seed ^ kChaosSeedMix) {}

    void Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
             std::vector<game::GameCommand>& commands) override;
    [[nodiscard]] std::uint32_t Period() const override { return kChaosPeriod; }

    static constexpr std::uint32_t kChaosPeriod = 10;

    // The random stream. NextSplitMix64 is the published SplitMix64 step;
    // RandomBelow(0) is 0 without a draw; RandomBetween includes both ends
    // (32-bit arithmetic); RandomChance(p) is RandomBelow(100) < p.
    std::uint64_t NextSplitMix64();
    std::uint32_t RandomBelow(std::uint32_t n);
    std::int32_t RandomBetween(std::int32_t a, std::int32_t b);
    bool RandomChance(std::uint32_t percent);

    // The pickers, each drawing as it is documented in the source.
    ChaosActionKind PickActionKind();
    ChaosTile PickTile(const bot::WorldSnapshot& snapshot);
    std::int32_t PickBuildingId(const bot::WorldSnapshot& snapshot);
    std::int32_t PickAnyId(const bot::WorldSnapshot& snapshot);
    std::int32_t PickStaffId(const bot::WorldSnapshot& snapshot);
    std::int32_t PickDirection();
    std::string PickKey(const std::vector<std::string>& keys);
    float PickPrice();
    std::int32_t PickShiftHour();
    game::GameCommand MakeChaosCommand(ChaosActionKind kind, const bot::WorldSnapshot& snapshot,
                                       bot::Queries& queries);

    [[nodiscard]] std::uint64_t RandomState() const { return state_; }
    [[nodiscard]] const std::vector<std::int32_t>& KnownIds() const { return known_; }

private:
    void Learn(std::int32_t id);
    std::int32_t PickKnownId();

    std::uint64_t state_;
    std::vector<std::int32_t> known_;  // ascending, never shrinks
    ChaosActionKind burstKind_ = ChaosActionKind::kNone;
    std::uint32_t burstLeft_ = 0;
};

// The kind's name ("place-building" .. "break-object"), "?" for kNone.
[[nodiscard]] std::string_view ChaosActionName(ChaosActionKind kind);

}  // namespace tdm::chaos
