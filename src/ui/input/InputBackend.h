// Where the game's keyboard and mouse come from: the input backend.
//
// Once per frame the input state (ui/input/Input.h) asks the current backend
// for the focus, the 256 key states and the frame's mouse records. Backends
// work on a frame record (keys, mouse records, their count), not on the input
// state itself, so that a backend needs nothing beyond this header. The
// backend is chosen once at start-up (SelectInputBackend): the no-input
// backend for headless runs, else the windowed backend that its owner put
// into the factory slot; without one a windowed start falls back to the
// no-input backend with one log line.
//
// The process-wide relative-drag state (flag and anchor) lives here too: the
// windowed backend reads it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

struct SDL_Window;

namespace tdm::ui {

// One mouse record: offsets 0 and 4 are horizontal and vertical motion, 8 the
// wheel, 12 the left and 13 the right button (data bit 7 set: down).
struct MouseRecord {
    std::uint32_t offset = 0;
    std::int32_t data = 0;
    std::uint32_t time = 0;
    std::uint32_t sequence = 0;
    std::uint32_t application = 0;
};

inline constexpr std::uint32_t kMouseMotionX = 0;
inline constexpr std::uint32_t kMouseMotionY = 4;
inline constexpr std::uint32_t kMouseWheel = 8;
inline constexpr std::uint32_t kMouseLeft = 12;
inline constexpr std::uint32_t kMouseRight = 13;
inline constexpr std::int32_t kMouseButtonDown = 0x80;
inline constexpr std::int32_t kMouseRecordCapacity = 60;
// The position of a pointer that is off the picture or has none yet.
inline constexpr std::int32_t kNoPosition = -300;

// What a backend reads into: the key states by 8-bit code (0 up, 1 went down
// since the previous frame, 2 held) and the frame's mouse records.
struct InputFrame {
    std::array<std::uint8_t, 256> keys{};
    std::array<MouseRecord, kMouseRecordCapacity> records{};
    std::int32_t count = 0;
};

// A mouse poll: whether it is valid, how many records it left in the frame,
// and the pointer in game coordinates.
struct MousePoll {
    bool valid = false;
    std::int32_t count = 0;
    std::int32_t x = kNoPosition;
    std::int32_t y = kNoPosition;
};

// The 14 operations, in slot order. Not destroyed through this interface.
class InputBackend {
public:
    virtual bool Init() = 0;
    virtual bool HasFocus(InputFrame& frame) = 0;
    virtual void ReadKeys(InputFrame& frame) = 0;
    virtual void ReleaseKeys(void* module, SDL_Window* window) = 0;
    // The mouse event source; null when there is no mouse.
    virtual void* EventState() = 0;
    virtual MousePoll PollMouse(InputFrame& frame) = 0;
    virtual void Close(InputFrame& frame) = 0;
    virtual void Flush(bool pending_system_events) = 0;
    virtual bool IsActive() = 0;
    virtual void CompactMouseQueue() = 0;
    virtual bool BeginRelativeDrag() = 0;
    virtual void EndRelativeDrag() = 0;
    virtual void SetGameCursorEnabled(bool on) = 0;
    virtual void SetCursorShape(InputFrame& frame, std::int32_t shape) = 0;

protected:
    ~InputBackend() = default;
};

// No keyboard, no mouse: keys read 0, the pointer has no position, nothing
// has the focus; drags cannot start.
class NoInputBackend final : public InputBackend {
public:
    bool Init() override { return true; }
    bool HasFocus(InputFrame&) override { return false; }
    void ReadKeys(InputFrame& frame) override { frame.keys.fill(0); }
    void ReleaseKeys(void*, SDL_Window*) override {}
    void* EventState() override { return nullptr; }
    MousePoll PollMouse(InputFrame&) override { return {}; }
    void Close(InputFrame&) override {}
    void Flush(bool) override {}
    bool IsActive() override { return true; }
    void CompactMouseQueue() override {}
    bool BeginRelativeDrag() override { return false; }
    void EndRelativeDrag() override {}
    void SetGameCursorEnabled(bool) override {}
    void SetCursorShape(InputFrame&, std::int32_t) override {}
};

// The current backend: the process's no-input backend until one is set;
// SetInputBackend(null) puts that back. Returns the one replaced.
InputBackend& CurrentInputBackend();
InputBackend* SetInputBackend(InputBackend* backend);

// The process-wide relative drag: whether one runs, and the pointer where it began.
struct RelativeDrag {
    bool active = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
RelativeDrag& ProcessRelativeDrag();

// The windowed backend's factory slot, filled by the backend's owner (null: none).
using InputBackendFactory = InputBackend* (*)();
void SetWindowedInputBackendFactory(InputBackendFactory factory);

// Start-up step: the no-input backend for a headless run, else the windowed
// one (without a factory: the no-input backend and the log line "input: no
// windowed input backend, the game reads no input"); it becomes current and
// its Init result is returned.
bool SelectInputBackend();

}  // namespace tdm::ui
