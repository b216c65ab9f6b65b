/*
 * Collects pushed commands and, once per frame, either drops them or runs them through the
 * applier. ApplyFrame settles the world transition first, through DropPending and LeaveWorld, and
 * only then lets ApplyCommands run the list. For one world the listener hears of the entry, then
 * of each tick followed by its commands, then of the leaving.
 */
#include "context/commands/CommandQueue.h"

#include <string>
#include <utility>

#include "context/commands/CommandText.h"
#include "foundation/FatalInvariant.h"
#include "foundation/Log.h"

namespace tdm::game {

CommandQueue& CommandQueue::Get() {
    static CommandQueue queue;
    return queue;
}

void CommandQueue::Push(GameCommand command) {
    pending_.push_back(std::move(command));
    ++pending_count_;
}

void CommandQueue::ApplyFrame(const FrameFacts& facts, CommandApplier apply) {
    const bool playing = facts.in_game_state && facts.world != nullptr && !facts.switched && !facts.load_pending;
    if (!playing) {
        DropPending();
        // Keeps OnWorldLeft paired with an earlier OnWorldEntered; a run of non-playing frames
        // reports the leaving once.
        if (in_world_) {
            LeaveWorld();
        }
        return;
    }
    // A replaced world is a leave and an entry in one frame: LeaveWorld clears in_world_, so the
    // next block restarts at tick 0.
    if (in_world_ && facts.world != entered_world_) {
        DropPending();
        LeaveWorld();
    }
    if (!in_world_) {
        in_world_ = true;
        tick_ = 0;
        entered_world_ = facts.world;
        if (listener_ != nullptr) {
            listener_->OnWorldEntered();
        }
    }
    ApplyCommands(apply);
}

void CommandQueue::ApplyCommands(CommandApplier apply) {
    // Taking the list out lets callbacks push into pending_ without disturbing the loop below.
    std::vector<GameCommand> frame = std::move(pending_);
    pending_.clear();
    const std::uint32_t tick = tick_;
    if (listener_ != nullptr) {
        listener_->OnTick(tick, frame);
    }
    // Checked after OnTick, since the listener may have filled an empty frame or emptied a full
    // one.
    if (!frame.empty() && apply == nullptr) {
        foundation::FatalInvariant("CommandQueue::ApplyFrame", "no command applier for a playing frame");
    }
    std::string text;
    for (const GameCommand& command : frame) {
        const CommandResult result = apply(command);
        text.clear();
        AppendCommandText(text, command);
        if (result.ok) {
            ++applied_;
            foundation::LogPrint("command: @%u applied %s", tick, text.c_str());
        } else {
            ++rejected_;
            foundation::LogPrint("command: @%u rejected %s (%s)", tick, text.c_str(),
                                 result.message != nullptr ? result.message : "");
        }
        last_applied_ = result.ok;
        if (listener_ != nullptr) {
            listener_->OnCommand(tick, command, result.ok);
        }
    }
    // What was pushed while the frame was applied waits for the next one.
    pending_count_ = static_cast<std::uint32_t>(pending_.size());
    ++tick_;
}

void CommandQueue::DropPending() {
    const auto count = static_cast<std::uint32_t>(pending_.size());
    pending_.clear();
    if (count > 0) {
        foundation::LogPrint("command: dropped %u pending command(s) at a world transition", count);
    }
    dropped_ += count;
    pending_count_ = 0;
}

void CommandQueue::LeaveWorld() {
    // Called before the state is cleared, so GetReport still shows the world as entered during
    // this callback.
    if (listener_ != nullptr) {
        listener_->OnWorldLeft(tick_);
    }
    in_world_ = false;
    entered_world_ = nullptr;
}

CommandQueueReport CommandQueue::GetReport() const {
    return CommandQueueReport{in_world_, tick_, applied_, rejected_, dropped_, pending_count_, last_applied_};
}

void CommandQueue::ResetCounters() {
    applied_ = 0;
    rejected_ = 0;
    dropped_ = 0;
    last_applied_ = false;
}

void CommandQueue::SetSource(TickListener* listener) { listener_ = listener; }

}  // namespace tdm::game
