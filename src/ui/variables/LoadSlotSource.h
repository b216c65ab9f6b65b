// What the load list tells the variable pictures: the scenario number of the
// save slot selected in it. The save-slot lists implement it and register
// themselves while they exist; with none registered no slot is selected.
//
// Main thread only.
#pragma once

#include <cstdint>

namespace tdm::gui {

class LoadSlotSource {
public:
    virtual ~LoadSlotSource() = default;
    // The selected slot's scenario number; -1 when none is selected.
    virtual std::int32_t LoadSlotScenario() = 0;
};

// The registered source, or null; SetLoadSlotSource returns the one it replaces.
LoadSlotSource* GetLoadSlotSource();
LoadSlotSource* SetLoadSlotSource(LoadSlotSource* source);

}  // namespace tdm::gui
