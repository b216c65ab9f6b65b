// The "wait" bot.
#include "headless/bot/WaitBot.h"

#include "headless/bot/WorldSnapshot.h"

namespace tdm::bot {

namespace {
// Issues at most one command, decided from the tick and speed level of the snapshot alone; the
// world queries and the plan are ignored.
constexpr std::int32_t kWaitFastestSpeed = 2;
}  // namespace

void WaitBot::Act(const WorldSnapshot& snapshot, Queries& /*queries*/,
                  std::vector<game::GameCommand>& commands) {
    // A run that already stands at level 2 gets no command.
    if (snapshot.tick == 0 && snapshot.speedLevel != kWaitFastestSpeed) {
        commands.emplace_back(game::commands::SetGameSpeed{kWaitFastestSpeed});
    }
}

std::unique_ptr<Bot> MakeWaitBot(const BotPlan& /*plan*/) {
    return std::make_unique<WaitBot>();
}

}  // namespace tdm::bot
