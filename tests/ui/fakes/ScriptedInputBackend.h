#pragma once

// An input backend that plays frames a test scripts: per frame the key
// states, the mouse records and the pointer position (or no valid poll), with
// the focus, the activity and the drag start's answer set by the test. It
// counts the calls the input state makes of it. Install it with
// ui::SetInputBackend and put the old one back afterwards.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/input/InputBackend.h"

namespace tdm::ui::fakes {

class ScriptedInputBackend final : public InputBackend {
public:
    struct Frame {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;  // code, state
        std::vector<MouseRecord> records;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool valid = true;
        std::int32_t count_override = -1;  // a count other than the records' (held to 0-60 by the input)
    };

    bool Init() override { return true; }
    bool HasFocus(InputFrame&) override { return focus; }
    void ReadKeys(InputFrame& frame) override {
        frame.keys.fill(0);
        if (!frames.empty()) {
            for (const auto& [code, state] : frames.front().keys) {
                frame.keys[code] = state;
            }
        }
    }
    void ReleaseKeys(void*, SDL_Window*) override { calls.emplace_back("ReleaseKeys"); }
    void* EventState() override { return has_mouse ? this : nullptr; }
    MousePoll PollMouse(InputFrame& frame) override {
        if (frames.empty()) {
            return {};
        }
        const Frame next = frames.front();
        frames.pop_front();
        std::int32_t n = 0;
        for (const MouseRecord& record : next.records) {
            if (n < kMouseRecordCapacity) {
                frame.records[static_cast<std::size_t>(n++)] = record;
            }
        }
        return {next.valid, next.count_override >= 0 ? next.count_override : n, next.x, next.y};
    }
    void Close(InputFrame&) override { calls.emplace_back("Close"); }
    void Flush(bool pending) override { calls.emplace_back(pending ? "Flush 1" : "Flush 0"); }
    bool IsActive() override { return active; }
    void CompactMouseQueue() override { calls.emplace_back("CompactMouseQueue"); }
    bool BeginRelativeDrag() override {
        calls.emplace_back("BeginRelativeDrag");
        return drag_starts;
    }
    void EndRelativeDrag() override { calls.emplace_back("EndRelativeDrag"); }
    void SetGameCursorEnabled(bool on) override { calls.emplace_back(on ? "GameCursor 1" : "GameCursor 0"); }
    void SetCursorShape(InputFrame&, std::int32_t shape) override {
        calls.push_back("CursorShape " + std::to_string(shape));
    }

    std::deque<Frame> frames;
    bool focus = true;
    bool has_mouse = true;
    bool active = true;
    bool drag_starts = true;
    std::vector<std::string> calls;
};

}  // namespace tdm::ui::fakes
