// The slots of the services the staff call above them.
#include <utility>

#include "staff/StaffServices.h"

namespace tdm::staff {

namespace {

StaffGui* g_gui = nullptr;
BuilderRoll* g_builder_roll = nullptr;

}  // namespace

StaffGui* GetStaffGui() { return g_gui; }
StaffGui* SetStaffGui(StaffGui* services) { return std::exchange(g_gui, services); }
BuilderRoll* GetBuilderRoll() { return g_builder_roll; }
BuilderRoll* SetBuilderRoll(BuilderRoll* services) { return std::exchange(g_builder_roll, services); }

}  // namespace tdm::staff
