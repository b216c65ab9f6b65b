// The "wait" bot: asks for the fastest game speed at tick 0 and then lets
// the scenario run, to show what a scenario does without a player.
#pragma once

#include <memory>

#include "headless/bot/Bot.h"

namespace tdm::bot {

struct BotPlan;

class WaitBot final : public Bot {
public:
    // At tick 0 with a speed level other than 2: one "set-game-speed" to 2.
    // Nothing on every other call.
    void Act(const WorldSnapshot& snapshot, Queries& queries,
             std::vector<game::GameCommand>& commands) override;
};

// The registry's factory; the plan is not used.
[[nodiscard]] std::unique_ptr<Bot> MakeWaitBot(const BotPlan& plan);

}  // namespace tdm::bot
