// The readers through which a new world pulls its sections out of the
// pending save (QueuedLoad.h): one object implementing the world's
// WorldPendingLoads and the object manager's SaveLoadServices.
//
// The queued game load's `prepare` registers it in both slots and its
// `finish` clears them, so the world load between the two reads the pending
// save. Each pull finds its section in the pending save's document, calls its
// section reader with the running world's component and the load's read
// context, and ends the program through FailPendingLoad when the reader
// fails ("tdm.save load: <message>", exit 5). A pull while no save is
// pending ends it with "tdm.save load: no save is being loaded". The
// managers are pulled by their record names: "FerryManager",
// "EventManager", "RepairManager", "FeedbackManager", "MessageHandler",
// "CleaningManager", "ConstructionManager" and "Weather"; any other name
// ends the load with "<name>: no section reader". Main thread only.
#pragma once

#include <string_view>

namespace tdm::savegame {

// Registers the readers in the world's pending-load slot and the object
// manager's save-load slot.
void RegisterPendingSaveReaders();
// Clears both slots when they hold the readers.
void UnregisterPendingSaveReaders();

// "tdm.save load: <text>" through FatalError; does not return.
[[noreturn]] void FailPendingLoad(std::string_view text);

}  // namespace tdm::savegame
