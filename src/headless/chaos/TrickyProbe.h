// The tricky probes of chaos runs: scripted players that aim a short, fixed
// sequence of gameplay commands at one weak spot of the simulation and write
// what they see as finding lines. The run calls Act every 10 ticks, prints
// each text of Findings as a finding and clears the list.
//
// Kinds (MakeTrickyBot): "scenery-sale" (TrickyBot: the same scenery item
// sold several times in one tick), "accommodation-asleep" and
// "accommodation-away" (TrickyAccommodation: accommodation blocks demolished
// and the hotel closed while the guests sleep or are out; the two differ in
// which situation comes first) and "construction" (TrickyConstruction.h).
//
// A probe lives for one run, moves forward only and never restarts. Main
// thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "headless/bot/Bot.h"

namespace tdm::bot {
struct WorldSnapshot;
}

namespace tdm::chaos {

class TrickyProbe : public bot::Bot {
public:
    // The game speed the probes set to reach their hours sooner.
    static constexpr std::int32_t kFastestSpeed = 2;

    void Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
             std::vector<game::GameCommand>& commands) override = 0;
    [[nodiscard]] std::uint32_t Period() const override { return 10; }

    // The findings appended since the owner last cleared the list.
    [[nodiscard]] std::vector<std::string>& Findings() { return findings_; }

protected:
    std::vector<std::string> findings_;
};

// The probe of `kind` (exact match), owned by the caller; null for any other
// text.
[[nodiscard]] std::unique_ptr<TrickyProbe> MakeTrickyBot(std::string_view kind);

// "scenery-sale": places "fountain04" at the first fitting tile in row order,
// sells it three times in one tick, then once more on two later calls, and
// reports the change of cash and income after each.
class TrickyBot final : public TrickyProbe {
public:
    void Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
             std::vector<game::GameCommand>& commands) override;

private:
    void LogStage(const bot::WorldSnapshot& snapshot, std::string_view label);

    std::uint32_t stage_ = 0;  // 0 start, 1-4 running, 5 done, 6 skipped
    std::int32_t tileX_ = 0;
    std::int32_t tileY_ = 0;
    float lastCash_ = 0.0f;
    float lastIncome_ = 0.0f;
};

// "accommodation-asleep" / "accommodation-away": eleven timed steps over
// three game days from the day it starts.
class TrickyAccommodation final : public TrickyProbe {
public:
    enum class Action : std::uint8_t { kNone, kDemolishBlock, kCloseHotel, kOpenHotel };

    explicit TrickyAccommodation(bool away) : away_(away) {}

    void Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
             std::vector<game::GameCommand>& commands) override;

private:
    // Runs the action and logs the label when the snapshot's time is at or
    // past (day, hour); advances one stage then.
    void StepAt(const bot::WorldSnapshot& snapshot, std::int32_t day, float hour, std::string_view label,
                Action action, std::vector<game::GameCommand>& commands);
    void DemolishFullestBlock(const bot::WorldSnapshot& snapshot, std::vector<game::GameCommand>& commands);
    void LogStage(const bot::WorldSnapshot& snapshot, std::string_view label);

    bool away_ = false;
    std::uint32_t stage_ = 0;  // 0 start, 1-11 steps, 12 done, 99 skipped
    std::int32_t startDay_ = 0;
    std::optional<std::int32_t> hotel_;
    bool blockSeen_ = false;
};

// The key is exactly "hotel" or exactly "accomblk".
[[nodiscard]] bool IsHotelOrBlock(std::string_view key);
// The value with six decimals ("%f").
[[nodiscard]] std::string FormatFindingFloat(float value);
// The value with two decimals ("%.2f"), at most 15 characters.
[[nodiscard]] std::string FormatHour(float value);

}  // namespace tdm::chaos
