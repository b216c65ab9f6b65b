// The rejected-command watch of a chaos run. A gameplay command that the
// command queue rejects must leave the world exactly as it was: the watch,
// installed as the queue's tick listener, takes the world hash before a
// rejected command and after it and reports every rejected command that
// changed the world ("FAILED @<tick> rejected command changed the world:
// ..."). Hashing the whole world is expensive, so each command kind is
// checked at most `limit` times per watch, and a baseline is taken only
// while a command still to come in the tick could be checked. The watch also
// hands every command it sees to the run's recording.
//
// Owned by the chaos run; installed with CommandQueue::SetSource and
// uninstalled before it is destroyed. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "context/commands/CommandQueue.h"
#include "headless/run/ComputeWorldHash.h"

namespace tdm::headless {
class ReplayBuilder;
}

namespace tdm::test {

class Watch final : public game::TickListener {
public:
    // Where the hashes come from: chaos::TimedWorldHash unless a test
    // scripts them.
    using HashSource = std::function<std::optional<headless::WorldHashResult>()>;

    Watch();

    void OnWorldEntered() override {}
    // The run's world is left: the tick it reached is where its recording
    // ends, and no later command (of a world entered after it) is recorded.
    void OnWorldLeft(std::uint32_t tick) override;
    void OnTick(std::uint32_t tick, std::vector<game::GameCommand>& commands) override;
    void OnCommand(std::uint32_t tick, const game::GameCommand& command, bool applied) override;

    // True when a command from the current position on has a kind checked
    // fewer than `limit` times (or never rejected yet).
    [[nodiscard]] bool ShouldCheck() const;
    // The tick the recording ends at: where the first world was left, else
    // `queue_tick` (the tick the queue has reached).
    [[nodiscard]] std::uint32_t EndTick(std::uint32_t queue_tick) const { return leftAt_ ? *leftAt_ : queue_tick; }

    headless::ReplayBuilder* recorder = nullptr;  // receives every command; may be null
    std::uint32_t limit = 0;
    std::uint32_t checked = 0;
    std::uint32_t changed = 0;
    HashSource hashSource;

private:
    std::optional<headless::WorldHashResult> Hash() const;

    std::vector<std::string_view> names_;
    std::uint64_t position_ = 0;
    std::map<std::string, std::uint32_t, std::less<>> kinds_;
    std::optional<headless::WorldHashResult> baseline_;
    std::optional<std::uint32_t> leftAt_;
};

}  // namespace tdm::test
