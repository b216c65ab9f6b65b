// An object class for the object core's tests: it supports the states listed
// in `states`, answers OnExitState and OnEnterState with the set results, and
// records every call and every message it receives (handing codes 3 and 4 to
// Base::ReceiveCommon, as the classes do).
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "object/Base.h"
#include "object/Mover.h"

namespace tdm::object::fakes {

class FakeObject : public Base {
public:
    explicit FakeObject(const char* name) : Base(name) {}

    bool HasState(std::uint32_t s) override {
        calls.push_back("HasState " + std::to_string(s));
        return states.contains(s);
    }
    bool OnEnterState(std::uint32_t s) override {
        calls.push_back("OnEnterState " + std::to_string(s));
        return enter_result;
    }
    bool Update() override {
        calls.push_back("Update");
        return true;
    }
    bool OnExitState() override {
        calls.push_back("OnExitState");
        return exit_result;
    }
    bool ReceiveMessage(const Message& message) override {
        received.push_back(message);
        if (journal != nullptr) {
            journal->push_back(std::to_string(id) + ":" + std::to_string(message.type));
        }
        ReceiveCommon(message);
        return true;
    }
    void ClearSelection() override { ++selection_clears; }
    bool IsSelectable() override { return selectable; }

    std::set<std::uint32_t> states{0, 1, 2};
    bool enter_result = true;
    bool exit_result = true;
    bool selectable = true;
    int selection_clears = 0;
    std::vector<std::string> calls;
    std::vector<Message> received;
    // When set, every delivery is also noted here as "id:type", across objects.
    std::vector<std::string>* journal = nullptr;

    static std::unique_ptr<Base> Make(const char* name) { return std::make_unique<FakeObject>(name); }
};

// A mover that records the messages it receives and supports every state.
class FakeMover : public Mover {
public:
    explicit FakeMover(const char* name) : Mover(name) {}

    bool HasState(std::uint32_t) override { return true; }
    bool OnEnterState(std::uint32_t) override { return true; }
    bool OnExitState() override { return true; }
    bool ReceiveMessage(const Message& message) override {
        received.push_back(message);
        return Mover::ReceiveMessage(message);
    }

    std::vector<Message> received;

    static std::unique_ptr<Base> Make(const char* name) { return std::make_unique<FakeMover>(name); }
};

}  // namespace tdm::object::fakes
