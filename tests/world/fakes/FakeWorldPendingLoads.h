// The save-game readers of a world load as a fake: every call recorded in
// the shared call log (FakeWorldParts.h), the saved script state given, and
// FailPendingLoad ending the process the way the save games do ("tdm.save
// load: %s" through FatalError).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Fatal.h"
#include "world/WorldServices.h"
#include "world/fakes/FakeWorldParts.h"

namespace tdm::world::testing {

class FakeWorldPendingLoads final : public WorldPendingLoads {
public:
    std::int32_t SetHangLimit(std::int32_t milliseconds) override {
        Record("load hang-limit " + std::to_string(milliseconds));
        return std::exchange(hang_limit, milliseconds);
    }
    std::int32_t LoadPendingWorld(World&) override {
        Record("load world");
        return script_state;
    }
    void LoadPendingMap() override { Record("load map"); }
    void LoadPendingPlayer(World&) override { Record("load player"); }
    void LoadPendingManager(std::string_view section) override {
        Record("load manager " + std::string(section));
    }
    void LoadPendingView() override { Record("load view"); }
    [[noreturn]] void FailPendingLoad(std::string_view text) override {
        foundation::FatalError("tdm.save load: %s", std::string(text).c_str());
    }

    std::int32_t script_state = 0;
    std::int32_t hang_limit = 30000;
};

}  // namespace tdm::world::testing
