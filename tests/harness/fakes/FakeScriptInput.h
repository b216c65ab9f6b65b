// A script input that records what the basic commands asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/runner/ScriptInput.h"

namespace tdm::test::fakes {

// Turns each mouse override, button post and screen-size request into one line of text in call
// order, such as "move 3 -4" or "down right", so a test can compare whole sequences, and answers
// size requests with a flag the test sets.
class FakeScriptInput final : public ScriptInput {
public:
    void SetMouseOverride(std::int32_t x, std::int32_t y) override {
        calls.push_back("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void PostMouseButton(bool right, bool down) override {
        calls.push_back(std::string(down ? "down " : "up ") + (right ? "right" : "left"));
    }
    bool RequestScreenSize(std::int32_t width, std::int32_t height) override {
        calls.push_back("res " + std::to_string(width) + " " + std::to_string(height));
        return hasGui;
    }

    std::vector<std::string> calls;
    bool hasGui = true;
};

}  // namespace tdm::test::fakes
