// The command queue: the one process-wide list through which every gameplay
// command reaches the running world.
//
// Producers (the GUI's actions and placement modes, the world's hotkeys, the
// game variables, bots, chaos runs, the headless runner and the test harness)
// push commands at any time during a frame. Once per frame the game core calls
// ApplyFrame, which applies the pending commands in push order through the
// applier it is given, logging each as
//     "command: @<tick> applied <text form>"
//     "command: @<tick> rejected <text form> (<message>)"
// The queue applies only in a playing frame: the in-game state is current, a
// world exists, the frame's update did not begin with a state switch, and no
// save load is pending. Any other frame drops what is pending, logging
// "command: dropped <n> pending command(s) at a world transition".
//
// Ticks number the applied frames of one world: 0 in the first applied frame
// after the queue enters a world, one more after every applied frame (also an
// empty one). The queue enters a world in the first playing frame after a
// non-playing one, and leaves and re-enters when the world is replaced
// between two playing frames; commands pending when it enters from out of a
// world are applied at tick 0. Commands pushed while a frame is being applied
// (by the applier, the listener or anything they call) wait for the next
// playing frame.
//
// One TickListener may watch the queue (the record-and-replay driver, the
// chaos runs' world watch); it is not owned.
//
// Everything here runs on the main thread; the queue takes no lock.
#pragma once

#include <cstdint>
#include <vector>

#include "context/commands/GameCommand.h"

namespace tdm::game {

// The outcome of applying one command: ok when it was carried out; otherwise
// the constant rejection message (never null; empty on success).
struct CommandResult {
    bool ok = false;
    const char* message = "";
};

// Validates and, when every check passes, applies one command to the world.
using CommandApplier = CommandResult (*)(const GameCommand& command);

// What the game core knows about the frame, handed to ApplyFrame.
struct FrameFacts {
    // The in-game state (index 0 of the state table) is the current state.
    bool in_game_state = false;
    // The identity of the game context's world, or null; only compared.
    const void* world = nullptr;
    // The frame's update began with a state switch.
    bool switched = false;
    // A save slot is marked for loading or a load is queued.
    bool load_pending = false;
};

// The copy of the queue's state handed out by GetReport.
struct CommandQueueReport {
    bool in_world = false;
    std::uint32_t tick = 0;
    std::uint32_t applied = 0;
    std::uint32_t rejected = 0;
    std::uint32_t dropped = 0;
    std::uint32_t pending_count = 0;
    bool last_applied = false;
};

// The observer of the queue. Every operation is a no-op by default.
class TickListener {
public:
    // Never called by the queue, which does not own its listener.
    virtual ~TickListener() = default;
    // The queue entered a world; the tick is 0.
    virtual void OnWorldEntered() {}
    // The queue left a world, having reached `tick`.
    virtual void OnWorldLeft(std::uint32_t /*tick*/) {}
    // An applied frame begins; `commands` is the frame's list, which the
    // listener may change (append, replace, clear) before it is applied.
    virtual void OnTick(std::uint32_t /*tick*/, std::vector<GameCommand>& /*commands*/) {}
    // One command of the frame was applied (`applied`) or rejected.
    virtual void OnCommand(std::uint32_t /*tick*/, const GameCommand& /*command*/, bool /*applied*/) {}
};

class CommandQueue {
public:
    // The process-wide queue, zeroed at first use and kept until the process ends.
    static CommandQueue& Get();

    // Appends a command to the pending list. Never fails, checks nothing; a
    // command pushed while no game is played is dropped in the next frame.
    void Push(GameCommand command);

    // The frame's step (see above), called once per frame by the game core.
    // `apply` must not be null when a playing frame has commands.
    void ApplyFrame(const FrameFacts& facts, CommandApplier apply);

    CommandQueueReport GetReport() const;

    // Zeroes applied, rejected, dropped and last_applied; tick, the pending
    // count and in_world stay.
    void ResetCounters();

    // Installs the listener in place of any earlier one; null removes it. The
    // installer keeps the listener alive while it is installed.
    void SetSource(TickListener* listener);

private:
    void DropPending();
    void LeaveWorld();
    void ApplyCommands(CommandApplier apply);

    std::vector<GameCommand> pending_;
    bool in_world_ = false;
    std::uint32_t tick_ = 0;
    std::uint32_t applied_ = 0;
    std::uint32_t rejected_ = 0;
    std::uint32_t dropped_ = 0;
    std::uint32_t pending_count_ = 0;
    bool last_applied_ = false;
    const void* entered_world_ = nullptr;
    TickListener* listener_ = nullptr;
};

}  // namespace tdm::game
