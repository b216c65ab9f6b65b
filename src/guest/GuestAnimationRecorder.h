// The animation recorder of the automatic-test harness: while it is on, a
// guest's PlayGuestAnimation only appends what it was asked to one of two
// lists and answers 1.5 seconds, playing nothing.
//
// Created on first use (thread-safe); the lists are touched only on the main
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tdm::guest {

struct Guest;

struct RecordedAnimation {
    std::uint8_t kind = 0;
    const Guest* guest = nullptr;
    std::string name;
    bool loop = false;
    std::int32_t state = 0;
    bool keep = false;
    bool has_return_name = false;

    friend bool operator==(const RecordedAnimation&, const RecordedAnimation&) = default;
};

struct AnimationRecorder {
    std::uint8_t on = 0;
    std::uint8_t list = 0;  // the list appended to: 0 or 1
    std::array<std::vector<RecordedAnimation>, 2> lists;
};

AnimationRecorder& GetAnimationRecorder();

// The length the recorder answers, in game seconds.
inline constexpr float kRecordedAnimationLength = 1.5f;

}  // namespace tdm::guest
