// The rejected-command watch.
#include "headless/chaos/Watch.h"

#include "context/commands/CommandText.h"
#include "foundation/SimPrint.h"
#include "headless/chaos/TimedWorldHash.h"
#include "headless/dump/WorldHash.h"
#include "headless/replay/Replay.h"

namespace tdm::test {

// The watch compares hashes and, when they differ, section hashes: it
// needs no dump text.
Watch::Watch() : hashSource([] { return chaos::TimedWorldHash(headless::DumpText::kLeftOut); }) {}

// An empty source yields no hash instead of throwing, and callers treat that as nothing to
// compare.
std::optional<headless::WorldHashResult> Watch::Hash() const {
    return hashSource ? hashSource() : std::nullopt;
}

bool Watch::ShouldCheck() const {
    for (std::size_t i = static_cast<std::size_t>(position_); i < names_.size(); ++i) {
        const auto found = kinds_.find(names_[i]);
        if (found == kinds_.end() || found->second < limit) {
            return true;
        }
    }
    return false;
}

void Watch::OnWorldLeft(std::uint32_t tick) {
    // Only the first departure counts: after leaving at tick 500, a second one at tick 900 leaves
    // the value at 500.
    if (!leftAt_) {
        leftAt_ = tick;
    }
}

void Watch::OnTick(std::uint32_t /*tick*/, std::vector<game::GameCommand>& commands) {
    names_.clear();
    for (const game::GameCommand& command : commands) {
        names_.push_back(game::CommandName(command));
    }
    position_ = 0;
    baseline_ = ShouldCheck() ? Hash() : std::nullopt;
}

void Watch::OnCommand(std::uint32_t tick, const game::GameCommand& command, bool applied) {
    // Recording comes before every early return below, so applied and rejected commands are both
    // kept.
    if (recorder != nullptr && !leftAt_) {
        (void)recorder->AddCommand(tick, command);
    }
    // Must advance before ShouldCheck, which then looks only at commands still to come.
    if (position_ < names_.size()) {
        ++position_;
    }
    if (applied) {
        // An applied command may change the world, so the old hash can no longer be compared with.
        baseline_ = ShouldCheck() ? Hash() : std::nullopt;
        return;
    }
    std::uint32_t& count = kinds_.try_emplace(std::string(game::CommandName(command)), 0u).first->second;
    // With a limit of 2, the third rejection of a kind is no longer hashed.
    if (!baseline_ || count >= limit) {
        return;
    }
    std::optional<headless::WorldHashResult> after = Hash();
    if (!after) {
        return;
    }
    ++count;
    ++checked;
    if (after->hash != baseline_->hash) {
        ++changed;
        const std::string sections =
            headless::ListSectionNames(headless::DiffSectionHashes(baseline_->Sections(), after->Sections()));
        foundation::SimPrint("FAILED @%u rejected command changed the world: %s (sections=%s)", tick,
                             game::FormatCommand(command).c_str(), sections.c_str());
    }
    // The hash after this command serves as the one before the next, which saves a second hash and
    // keeps a change from being reported twice.
    baseline_ = std::move(after);
}

}  // namespace tdm::test
