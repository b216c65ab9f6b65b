// The slots of the staff, table and drawing services above the buildings.
#include <utility>

#include "building/BuildingDrawServices.h"
#include "building/BuildingStaffServices.h"

namespace tdm::building {

namespace {
// Keeps three plain pointers that are null before any code runs, so a getter can be called at any
// time. Nothing here deletes a service, so an owner must clear its slot with a null before its
// object goes away.
BuildingStaff* g_staff = nullptr;
BuildingTables* g_tables = nullptr;
BuildingDrawing* g_drawing = nullptr;
}  // namespace

BuildingStaff* GetBuildingStaff() { return g_staff; }
BuildingStaff* SetBuildingStaff(BuildingStaff* services) { return std::exchange(g_staff, services); }
BuildingTables* GetBuildingTables() { return g_tables; }
BuildingTables* SetBuildingTables(BuildingTables* services) { return std::exchange(g_tables, services); }
BuildingDrawing* GetBuildingDrawing() { return g_drawing; }
BuildingDrawing* SetBuildingDrawing(BuildingDrawing* services) { return std::exchange(g_drawing, services); }

}  // namespace tdm::building
