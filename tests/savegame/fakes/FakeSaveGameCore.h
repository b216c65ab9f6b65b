// The game core as the save writer sees it: a scenario index and a sandbox
// flag that the test sets, installed for the fake's life.
#pragma once

#include <cstdint>

#include "savegame/SaveGameCore.h"

namespace tdm::savegame::testing {

class FakeSaveGameCore : public SaveGameCore {
public:
    FakeSaveGameCore() : previous_(SetSaveGameCore(this)) {}
    ~FakeSaveGameCore() override { SetSaveGameCore(previous_); }
    FakeSaveGameCore(const FakeSaveGameCore&) = delete;
    FakeSaveGameCore& operator=(const FakeSaveGameCore&) = delete;

    std::int32_t ScenarioIndex() const override { return scenario_index; }
    bool Sandbox() const override { return sandbox; }

    std::int32_t scenario_index = 0;
    bool sandbox = false;

private:
    SaveGameCore* previous_;
};

}  // namespace tdm::savegame::testing
