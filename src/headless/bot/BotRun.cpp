// The bot run.
#include "headless/bot/BotRun.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "context/GameContext.h"
#include "context/commands/CommandQueue.h"
#include "context/commands/CommandText.h"
#include "foundation/PlatformServices.h"
#include "foundation/SimPrint.h"
#include "game/Game.h"
#include "headless/HarnessLink.h"
#include "headless/bot/Bot.h"
#include "headless/bot/BotDiagnostics.h"
#include "headless/bot/BotFiles.h"
#include "headless/bot/LiveQueries.h"
#include "headless/bot/WorldSnapshot.h"
#include "headless/replay/Replay.h"
#include "headless/run/ComputeWorldHash.h"
#include "headless/run/HeadlessRunner.h"
#include "world/World.h"
#include "world/script/ScenarioResult.h"

namespace tdm::bot {

namespace {

// Counts frames, not game time, and bounds the wait so that a world that never settles ends the
// run with an error.
constexpr int kBotSettleLimit = 10000;
constexpr std::uint32_t kProgressEvery = 5000;

void PrintProgress(const WorldSnapshot& s) {
    foundation::SimPrint(
        "progress ticks=%u day=%d hour=%.2f cash=%.0f guests=%d rating=%d beauty=%.2f scenic=%.1f drunk=%d "
        "objectives=%d,%d,%d income=%.0f safety=%.2f",
        s.tick, s.day, static_cast<double>(s.hour), static_cast<double>(s.cash), s.guests, s.rating,
        static_cast<double>(s.beauty), static_cast<double>(s.scenic), s.drunk, s.objectiveStatus[0],
        s.objectiveStatus[1], s.objectiveStatus[2], static_cast<double>(s.income),
        static_cast<double>(s.safety));
}

std::int32_t SumOf(const world::GenderCounts& counts) {
    return counts[0] + counts[1];
}

}  // namespace

// Compares with the texts BotResultText itself gives, so parsing and printing cannot drift apart.
std::optional<std::uint8_t> ParseOutcome(std::string_view text) {
    for (std::uint8_t code = 0; code <= 2; ++code) {
        if (text == world::BotResultText(code)) {
            return code;
        }
    }
    return std::nullopt;
}

void PrintHourlySample(std::uint32_t tick, HourSample& state) {
    const world::World* world = game::GameContext::Get().world;
    // Leaves the state untouched, so the hour is still printed by the first later call that finds
    // a world and a player.
    if (world == nullptr || world->player() == nullptr) {
        return;
    }
    const std::int32_t day = world->clock.game_day;
    // An hour of 17.99 still counts as 17, so a sample appears on the first tick of each new hour.
    const auto hour = static_cast<std::int32_t>(std::floor(world->clock.day_time));
    // Tests for a difference, not for progress: a jump over several hours gives one line. The
    // initial -1 values make a run's first call print.
    if (day == state.day && hour == state.hour) {
        return;
    }
    state.day = day;
    state.hour = hour;
    const world::Finances& money = world->finances;
    foundation::SimPrint(
        "sample tick=%u day=%d hour=%d cash=%.0f guests=%d rating=%d income=%.0f safety=%.2f accom=%.0f "
        "retail=%.0f attract=%.0f costs=%.0f construct=%.0f scenery=%.0f wages=%.0f stock=%.0f "
        "unhappy-leavers=%u",
        tick, day, hour, static_cast<double>(world->player()->cash), world->guests,
        world::World::ComputeResortRating(*world), static_cast<double>(money.income_today),
        static_cast<double>(world->statistics.average_safety),
        static_cast<double>(money.accommodation_income_today), static_cast<double>(money.retail_income_today),
        static_cast<double>(money.attraction_income_today), static_cast<double>(money.costs_today),
        static_cast<double>(money.construction_cost_today), static_cast<double>(money.scenery_cost_today),
        static_cast<double>(money.wages_cost_today), static_cast<double>(money.stock_cost_today),
        static_cast<unsigned>(SumOf(world->statistics.total_unhappy_departures)));
    PrintGuestDiagnostics();
}

// The error text is dropped, so a failed hash still lets the end line be printed, with "none" in
// its place.
std::string WorldHashText() {
    headless::WorldHashResult result;
    std::string error;
    return result.Compute(error) ? result.hash : std::string("none");
}

int RunBot(game::Game& game) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point run_start = Clock::now();
    // The harness link must be installed before this function is called, as it is dereferenced at
    // once.
    const headless::HarnessLink& link = *headless::GetHarnessLink();
    const std::optional<BotRunFile> file = ReadBotRunFile();
    if (!file) {
        return headless::kHeadlessAborted;
    }
    const BotEntry* entry = FindBot(file->botName);
    const std::optional<headless::ScenarioStart> start = headless::ParseScenarioStart(file->start);
    // The parser has already accepted both values; they are looked up again because the record
    // keeps only their texts.
    if (entry == nullptr || !start) {
        foundation::SimPrint("FAILED bot %s or start %s unrecognized", file->botName.c_str(),
                             file->start.c_str());
        return headless::kHeadlessAborted;
    }
    foundation::SimPrint("bot %s start %s seed=%u fixed-dt=%g max-ticks=%u expect=%s", file->botName.c_str(),
                         file->start.c_str(), file->seed, static_cast<double>(file->fixedDt), file->maxTicks,
                         world::BotResultText(file->expect));
    // Seed and step are set before the boot, so that the boot frames already run with them and the
    // same run file starts from the same conditions.
    if (!link.seedGameRandom(file->seed)) {
        foundation::SimPrint("FAILED seed (RNG tape active)");
        return headless::kHeadlessAborted;
    }
    link.setFixedDt(static_cast<double>(file->fixedDt));
    link.bootGameplay(game, start->sandbox, start->number);

    int frames = 0;
    // The test comes before the tick, so a world that is settled already takes 0 frames.
    while (!headless::GameplaySettled() && frames < kBotSettleLimit) {
        headless::HeadlessTick(game);
        ++frames;
    }
    // The loop also ends at the frame limit, so the state must be asked again. A world that
    // settles on the very last frame is still accepted.
    if (!headless::GameplaySettled()) {
        foundation::SimPrint("FAILED the world did not settle after %d frames", kBotSettleLimit);
        return headless::kHeadlessAborted;
    }
    // Both records are cleared only after settling, so nothing left from the boot or an earlier
    // run counts as this run's outcome or opinion drops.
    world::ResetScenarioOutcome();
    ResetBotDiagnostics();
    // The boot line measures from run_start and the end line from here, which keeps boot time out
    // of the tick rate.
    const Clock::time_point settled = Clock::now();
    foundation::SimPrint("boot frames=%d ms=%.0f", frames, headless::MillisecondsSince(run_start));
    if (foundation::GetEnvUtf8("TDM_BOT_TYPES")) {
        PrintCatalogueListing();
    }
    // Nullopt means a refused plan whose FAILED line is already printed. An absent plan arrives as
    // an empty one and the run goes on.
    const std::optional<BotPlan> plan = ReadBotPlan();
    if (!plan) {
        return headless::kHeadlessAborted;
    }
    const std::unique_ptr<Bot> bot = entry->factory(*plan);
    // A period of 0 would make the modulo below divide by zero, so it is taken as acting on every
    // tick.
    const std::uint32_t period = bot->Period() == 0 ? 1 : bot->Period();

    game::CommandQueue& queue = game::CommandQueue::Get();
    // The queue's counters may already stand above 0 here. The end line prints differences: 12
    // applied now and 40 at the end are reported as 28.
    const game::CommandQueueReport at_start = queue.GetReport();
    std::vector<game::GameCommand> commands;
    std::uint32_t issued = 0;
    std::uint32_t tick = 0;
    HourSample sample;
    PrintHourlySample(0, sample);
    // tick is the number of completed ticks. With max-ticks 3 the body runs for 0, 1 and 2, and
    // the end line says 3.
    while (tick < file->maxTicks) {
        // Checked before the bot acts, so no commands are issued once the outcome is known.
        if (world::ScenarioOutcome() != 0) {
            break;
        }
        if (tick % kProgressEvery == 0) {
            PrintProgress(TakeWorldSnapshot(tick));
        }
        // Tick 0 satisfies this for any period, so the bot acts before the first step. All
        // commands of one call are based on the same snapshot and are pushed in the order the bot
        // gave them.
        if (tick % period == 0) {
            commands.clear();
            const WorldSnapshot snapshot = TakeWorldSnapshot(tick);
            bot->Act(snapshot, GetLiveQueries(), commands);
            for (const game::GameCommand& command : commands) {
                foundation::SimPrint("@%u %s", tick, game::FormatCommand(command).c_str());
                queue.Push(command);
                ++issued;
            }
        }
        headless::HeadlessTick(game);
        const game::CommandQueueReport report = queue.GetReport();
        // The queue's tick must advance in step with this loop: after the step for tick 7 it has
        // to report 8. Any other number, or having left the world, means the following snapshots
        // would no longer belong to this run, so it aborts without an end line.
        if (!report.in_world || report.tick != tick + 1) {
            foundation::SimPrint("FAILED tick %u left gameplay (in-world=%d tick=%u)", tick,
                                 report.in_world ? 1 : 0, report.tick);
            return headless::kHeadlessAborted;
        }
        // Runs after every step, not only on sampled hours, and before the sample, so that the
        // hourly guest block includes the drops of the tick just done.
        TrackOpinionDrops();
        ++tick;
        PrintHourlySample(tick, sample);
    }

    // Read again because the last permitted tick may have decided the scenario, after which the
    // loop ends on its count without another check.
    const std::uint8_t outcome = world::ScenarioOutcome();
    const WorldSnapshot last = TakeWorldSnapshot(tick);
    const game::CommandQueueReport at_end = queue.GetReport();
    const double ms = headless::MillisecondsSince(settled);
    // The rate is computed in double: 30000 ticks in 1500 ms give 20000 per second. An elapsed
    // time of 0 prints 0 and avoids the division.
    foundation::SimPrint(
        "end ticks=%u outcome=%s day=%d hour=%.2f cash=%.0f guests=%d rating=%d commands=%u applied=%u "
        "rejected=%u "
        "hash=%s ms=%.0f ticks-per-s=%.0f",
        tick, world::BotResultText(outcome), last.day, static_cast<double>(last.hour),
        static_cast<double>(last.cash), last.guests, last.rating, issued, at_end.applied - at_start.applied,
        at_end.rejected - at_start.rejected, WorldHashText().c_str(), ms,
        ms > 0.0 ? tick * 1000.0 / ms : 0.0);
    if (const world::World* world = game::GameContext::Get().world; world != nullptr) {
        foundation::SimPrint("leavers unhappy=%d departed=%d",
                             SumOf(world->statistics.total_unhappy_departures),
                             SumOf(world->statistics.total_guest_departures));
    }
    // The exit code depends on the outcome alone; rejected commands or a missing hash do not fail
    // the run.
    const bool passed = outcome == file->expect;
    foundation::SimPrint("%s", passed ? "PASS" : "FAILED");
    return passed ? headless::kHeadlessPassed : headless::kHeadlessFailed;
}

}  // namespace tdm::bot
