// The tricky probes for scenery sale and accommodation, and the factory.
#include "headless/chaos/TrickyProbe.h"

#include <array>
#include <cstdio>

#include "headless/bot/Queries.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/chaos/TrickyConstruction.h"

namespace tdm::chaos {

namespace {

// The only scenery key the sale probe tries. It must match an entry of the snapshot's scenery keys
// exactly, otherwise the probe skips itself at stage 0.
constexpr std::string_view kFountain = "fountain04";

bool HasKey(const std::vector<std::string>& keys, std::string_view key) {
    for (const std::string& k : keys) {
        if (k == key) {
            return true;
        }
    }
    return false;
}

game::GameCommand SetOpen(std::int32_t building, bool open) {
    return game::commands::SetBuildingOpen{game::CommandObjectId::FromObject(building), open};
}

// One timed step of the accommodation probe: when it is due in each mode
// (days after the start day, hour), its labels and its action.
struct TimedStep {
    // Days are offsets that Act adds to startDay_, not calendar days. The asleep fields are read
    // when away_ is false, the away fields when it is true. The action is shared, so a row must do
    // the same thing in both modes and may differ only in time and label.
    std::int32_t asleepDay;
    float asleepHour;
    std::int32_t awayDay;
    float awayHour;
    std::string_view asleepLabel;
    std::string_view awayLabel;
    TrickyAccommodation::Action action;
};

// Stages 1 to 11. Both modes demolish a block while the guests sleep (01:00)
// and while they are out (10:00 or 11:00), in opposite order, each followed
// by a look one hour later; then the hotel is closed at night and by day.
using Action = TrickyAccommodation::Action;
// Row i is stage i + 1, and the stage only counts up, so each mode's times must not go backwards
// from row to row. Started on day 5, the first row falls due on day 6 at 01:00 in asleep mode, but
// on day 5 at 10:00 in away mode.
constexpr std::array<TimedStep, 11> kSteps{{
    {1, 1.0f, 0, 10.0f, "block-demolished-asleep", "block-demolished-away", Action::kDemolishBlock},
    {1, 2.0f, 0, 11.0f, "+1h", "+1h", Action::kNone},
    {1, 11.0f, 1, 1.0f, "block-demolished-away", "block-demolished-asleep", Action::kDemolishBlock},
    {1, 12.0f, 1, 2.0f, "+1h", "+1h", Action::kNone},
    {2, 1.0f, 2, 1.0f, "hotel-closed-asleep", "hotel-closed-asleep", Action::kCloseHotel},
    {2, 2.0f, 2, 2.0f, "hotel-closed-asleep+1h", "hotel-closed-asleep+1h", Action::kNone},
    {2, 6.0f, 2, 6.0f, "hotel-reopened-morning", "hotel-reopened-morning", Action::kOpenHotel},
    {2, 10.0f, 2, 10.0f, "hotel-closed-away", "hotel-closed-away", Action::kCloseHotel},
    {2, 11.0f, 2, 11.0f, "hotel-closed-away+1h", "hotel-closed-away+1h", Action::kNone},
    {2, 14.0f, 2, 14.0f, "hotel-reopened", "hotel-reopened", Action::kOpenHotel},
    {3, 8.0f, 3, 8.0f, "next-morning", "next-morning", Action::kNone},
}};

}  // namespace

std::unique_ptr<TrickyProbe> MakeTrickyBot(std::string_view kind) {
    if (kind == "scenery-sale") {
        return std::make_unique<TrickyBot>();
    }
    if (kind == "construction") {
        return std::make_unique<TrickyConstruction>();
    }
    // The flag passed here and below only picks which time and label columns of kSteps are used;
    // the rest of the probe is the same.
    if (kind == "accommodation-asleep") {
        return std::make_unique<TrickyAccommodation>(false);
    }
    if (kind == "accommodation-away") {
        return std::make_unique<TrickyAccommodation>(true);
    }
    return nullptr;
}

bool IsHotelOrBlock(std::string_view key) { return key == "hotel" || key == "accomblk"; }

// The longest finite float needs 47 characters here (sign, 39 digits, point, six decimals), so the
// buffer never cuts a finite value.
std::string FormatFindingFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string FormatHour(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// ---- Scenery sale.

void TrickyBot::Act(const bot::WorldSnapshot& snapshot, bot::Queries& queries,
                    std::vector<game::GameCommand>& commands) {
    // Each call runs one stage. Commands are only appended here, so their effect can be read no
    // earlier than the next call's snapshot. That is why a stage logs first, under the label of
    // the commands sent one call before, and then sends its own.
    switch (stage_) {
        case 0:
            if (HasKey(snapshot.sceneryKeys, kFountain)) {
                // Rows are the outer loop, so a fit at x=5, y=0 wins over one at x=0, y=1. An
                // empty grid falls through to the skipped finding.
                for (std::int32_t y = 0; y < snapshot.gridHeight; ++y) {
                    for (std::int32_t x = 0; x < snapshot.gridWidth; ++x) {
                        if (queries.CanPlaceScenery(kFountain, x, y, 0)) {
                            tileX_ = x;
                            tileY_ = y;
                            // Taken before the placement, and stage 1 logs nothing, so the "burst"
                            // deltas hold the price of the item together with the result of the
                            // three sales.
                            lastCash_ = snapshot.cash;
                            lastIncome_ = snapshot.income;
                            commands.push_back(game::commands::PlaceScenery{std::string(kFountain), x, y, 0});
                            stage_ = 1;
                            return;
                        }
                    }
                }
            }
            // Reached both when the key is absent and when no tile fits. Stage 6 has no case of
            // its own, so later calls do nothing.
            findings_.push_back("tricky-scenery-sale skipped=no-fitting-fountain");
            stage_ = 6;
            return;
        case 1:
            // All three go into the same command list, so the second and third aim at a tile whose
            // item the first may already have sold.
            for (int i = 0; i < 3; ++i) {
                commands.push_back(game::commands::Dozer{tileX_, tileY_});
            }
            stage_ = 2;
            return;
        case 2:
            LogStage(snapshot, "burst");
            commands.push_back(game::commands::Dozer{tileX_, tileY_});
            stage_ = 3;
            return;
        case 3:
            LogStage(snapshot, "delayed");
            commands.push_back(game::commands::Dozer{tileX_, tileY_});
            stage_ = 4;
            return;
        // Sends nothing; it only reports what the last sale, sent at stage 3, did to the balance.
        case 4:
            LogStage(snapshot, "empty-tile");
            stage_ = 5;
            return;
        default:
            return;
    }
}

void TrickyBot::LogStage(const bot::WorldSnapshot& snapshot, std::string_view label) {
    const float cash_delta = snapshot.cash - lastCash_;
    const float income_delta = snapshot.income - lastIncome_;
    findings_.push_back("tricky-scenery-sale stage=" + std::string(label) + " cash-delta=" + FormatFindingFloat(cash_delta) +
                        " income-delta=" + FormatFindingFloat(income_delta));
    // Moving the reference forward makes each finding cover only the time since the previous one.
    // With cash at 10000, then 9950, then 9950 again, the deltas are -50.000000 and 0.000000.
    lastCash_ = snapshot.cash;
    lastIncome_ = snapshot.income;
}

// ---- Accommodation.

void TrickyAccommodation::Act(const bot::WorldSnapshot& snapshot, bot::Queries&,
                              std::vector<game::GameCommand>& commands) {
    if (stage_ == 0) {
        startDay_ = snapshot.day;
        // The first hotel in the list is kept for the whole run. For blocks only their presence
        // matters now, because the one to demolish is chosen afresh at each demolition step.
        for (const bot::BuildingInfo& building : snapshot.buildings) {
            if (building.key == "hotel" && !hotel_) {
                hotel_ = building.id;
            }
            if (building.key == "accomblk") {
                blockSeen_ = true;
            }
        }
        if (hotel_ && blockSeen_) {
            commands.push_back(game::commands::SetGameSpeed{kFastestSpeed});
            LogStage(snapshot, "start");
            stage_ = 1;
        } else {
            findings_.push_back("tricky-accommodation skipped=no-hotel-and-accommodation-block");
            // Any value above the number of steps ends the probe, since the range check below then
            // fails. Stage 12, reached after the last step, ends it the same way.
            stage_ = 99;
        }
        return;
    }
    if (stage_ >= 1 && stage_ <= kSteps.size()) {
        const TimedStep& step = kSteps[stage_ - 1];
        StepAt(snapshot, startDay_ + (away_ ? step.awayDay : step.asleepDay), away_ ? step.awayHour : step.asleepHour,
               away_ ? step.awayLabel : step.asleepLabel, step.action, commands);
    }
}

void TrickyAccommodation::StepAt(const bot::WorldSnapshot& snapshot, std::int32_t day, float hour,
                                 std::string_view label, Action action, std::vector<game::GameCommand>& commands) {
    // A later day counts whatever its hour, so a step whose time was jumped over still runs. For a
    // step due on day 6 at 01:00, day 6 at 00:54 is too early and day 7 at 00:06 is due. Overdue
    // steps run one per call, never several at once.
    const bool due = snapshot.day > day || (snapshot.day == day && snapshot.hour >= hour);
    if (!due) {
        return;
    }
    // The hotel id can be dereferenced without a test because stage 0 moves to stage 1 only after
    // finding a hotel.
    switch (action) {
        case Action::kDemolishBlock:
            DemolishFullestBlock(snapshot, commands);
            break;
        case Action::kCloseHotel:
            commands.push_back(SetOpen(*hotel_, false));
            break;
        case Action::kOpenHotel:
            commands.push_back(SetOpen(*hotel_, true));
            break;
        case Action::kNone:
            break;
    }
    // The action has only queued commands, so this line shows the buildings as they were before
    // it. The row that follows an action shows the outcome. The stage advances even if there was
    // no block to demolish.
    LogStage(snapshot, label);
    ++stage_;
}

void TrickyAccommodation::DemolishFullestBlock(const bot::WorldSnapshot& snapshot,
                                               std::vector<game::GameCommand>& commands) {
    const bot::BuildingInfo* fullest = nullptr;
    for (const bot::BuildingInfo& building : snapshot.buildings) {
        if (building.key != "accomblk" || building.hasBuildJob || building.hasDemolishJob) {
            continue;
        }
        // The strict comparison keeps the first of equals: with 3, 7 and 7 guests the second block
        // is chosen. A block without guests can still be picked if no fuller one exists.
        if (fullest == nullptr || building.guests > fullest->guests) {
            fullest = &building;
        }
    }
    if (fullest == nullptr) {
        findings_.push_back("tricky-accommodation no-block-left");
        return;
    }
    // Twice in one call: the second sale meets a block already being sold.
    const game::GameCommand demolish = game::commands::Demolish{game::CommandObjectId::FromObject(fullest->id)};
    commands.push_back(demolish);
    commands.push_back(demolish);
}

void TrickyAccommodation::LogStage(const bot::WorldSnapshot& snapshot, std::string_view label) {
    std::string line = "tricky-accommodation stage=" + std::string(label) + " day=" + std::to_string(snapshot.day) +
                       " hour=" + FormatHour(snapshot.hour) + " guests=" + std::to_string(snapshot.guests);
    for (const bot::BuildingInfo& building : snapshot.buildings) {
        if (!IsHotelOrBlock(building.key)) {
            continue;
        }
        // The order decides what is shown when several flags are set: a closed building under
        // demolition reads "demolishing". An entry looks like " accomblk#12=open/4", the last
        // number being its guests.
        const char* state = building.hasBuildJob      ? "building"
                            : building.hasDemolishJob ? "demolishing"
                            : building.closed         ? "closed"
                                                      : "open";
        line += " " + building.key + "#" + std::to_string(static_cast<std::uint32_t>(building.id)) + "=" + state +
                "/" + std::to_string(building.guests);
    }
    findings_.push_back(std::move(line));
}

}  // namespace tdm::chaos
