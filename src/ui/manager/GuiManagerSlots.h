// The GUI manager as the lower layers see it: the world's GUI and input
// services, the managers' notice and dialogs, the persons' dialogs and stat
// bars, the buildings' selection, the scenery's view (dialogs, scrolling,
// cache, redraw, lights), the object core's cursor position and loading bar.
// One GuiManagerSlots exists per manager; it registers each service in its
// game-context slot at construction and puts back what the slots held at
// destruction.
//
// Object ids that name an owner are resolved through the object manager; an
// id that names no object opens the dialog without an owner. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

namespace tdm::ui {

class GUIManager;

class GuiManagerSlots {
public:
    explicit GuiManagerSlots(GUIManager& manager);
    ~GuiManagerSlots();
    GuiManagerSlots(const GuiManagerSlots&) = delete;
    GuiManagerSlots& operator=(const GuiManagerSlots&) = delete;

    // The persons' stat-bar settings and the buildings' tracked item: plain
    // values kept here.
    std::int32_t barMode = 0;
    bool barSwitch = false;
    std::int32_t trackedItem = -1;

    struct Services;

private:
    std::unique_ptr<Services> services_;
};

}  // namespace tdm::ui
