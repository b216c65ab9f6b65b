// The scripted player of the headless runs. A bot drives the game only
// through gameplay commands, as the GUI does: every period of ticks its run
// hands it a fresh value copy of the world (WorldSnapshot) and the placement
// questions (Queries), and the bot appends the commands it wants to issue.
// The command queue alone validates and applies them at the next frame.
//
// A bot owns its own state (flags, past attempts, generators) and lives for
// one run; it never touches live objects. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "context/commands/GameCommand.h"

namespace tdm::bot {

struct WorldSnapshot;
class Queries;

class Bot {
public:
    virtual ~Bot() = default;

    // Appends zero or more commands to `commands`, which the caller empties
    // before each call. `snapshot` is the world at this tick.
    virtual void Act(const WorldSnapshot& snapshot, Queries& queries,
                     std::vector<game::GameCommand>& commands) = 0;

    // Ticks between two calls of Act; the runs treat 0 as 1.
    [[nodiscard]] virtual std::uint32_t Period() const { return kDefaultPeriod; }

    static constexpr std::uint32_t kDefaultPeriod = 25;
};

}  // namespace tdm::bot
