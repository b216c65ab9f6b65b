// The staff kinds' place in the object manager and in the world's creation.
//
// InstallStaffClasses fills the object manager's factory for the class ids
// 6-12 and 19 and the world's creator of each: a created member stands at the
// payload's point (Teleport) and gets the payload's home (SetHome); a builder
// also keeps that point as its home point and takes its work slot. It also
// registers the staff's answers to the buildings (building::BuildingStaff:
// sacking, the staff type's gender, a builder's number). The game core calls
// it at start-up; tests call it with their fixtures. Main thread.
#pragma once

namespace tdm::staff {

void InstallStaffClasses();

// Installs Staff::AttachedFixtureDriver on "objects.staff-attached-fixture",
// the snooty figures' driver and the drawing drivers (InstallStaffDrawingDrivers); true.
bool InstallStaffTestDrivers();
// The five drawing drivers under their draws' counter names ("objects.staff-draw.lifeguard",
// "objects.staff-draw.rep", "objects.staff-draw.service", "objects.staff-overlay",
// "objects.staff-happiness-marker"); true when all five are installed.
bool InstallStaffDrawingDrivers();
// Registers the staff's bracket frame as the guests' selection-marker
// bracket (object/PersonDrawingServices.h); InstallStaffClasses runs it.
void InstallMarkerBracket();

}  // namespace tdm::staff
