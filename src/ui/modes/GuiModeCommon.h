// The base every concrete GUI mode derives from, and the base of the four
// placement modes.
//
// GuiModeCommon answers the three operations GuiMode leaves pure: Update
// advances the scrolling message notice, OnWheel and OnPointer decline the
// input. Construction and destruction are counted; the destructor never
// calls Exit (the mode switch calls it before destroying a mode).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "ui/manager/GuiMode.h"

namespace tdm::ui {

class GuiModeCommon : public GuiMode {
public:
    explicit GuiModeCommon(GUIManager& manager);
    ~GuiModeCommon() override;

    // The message notice's step (GUIManager::ScrollNewMessage).
    void Update(float dt) override;
    // False: no widget keeps the wheel for the mode.
    bool OnWheel(std::int32_t x, std::int32_t y, std::int32_t wheel) override;
    // False.
    bool OnPointer(std::int32_t x, std::int32_t y, std::int32_t left, std::int32_t right) override;
};

// The four placement modes' base; it adds only counted construction and
// destruction.
class GuiModePlaceBase : public GuiModeCommon {
public:
    explicit GuiModePlaceBase(GUIManager& manager);
    ~GuiModePlaceBase() override;
};

}  // namespace tdm::ui
