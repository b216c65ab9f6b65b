// The buildings' answer to what the world's managers ask of a building
// (world::ManagerBuildings): its open construction and demolition jobs, the
// beer it serves and the mean intensities of its slots, each forwarded to
// the building's own methods. An object that is no building answers as the
// null slot would (no job, no beer, 0). Main thread only.
#pragma once

namespace tdm::building {

// Puts the answer in the managers' slot (once at start-up; again is harmless).
void InstallManagerAnswers();

}  // namespace tdm::building
