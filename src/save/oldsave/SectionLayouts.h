// The record layouts of the fourteen sections of an old save, in stream
// order: World, WorldMap, Path, ObjectManager (the objects follow it, see
// ObjectLayouts.h), Player, FerryManager, EventManager, RepairManager,
// FeedbackManager, MessageHandler, DUzodev, CleaningManager,
// ConstructionManager, Weather.
//
// Each routine reads one section into its group and stops at the first
// failed read, the source's error text naming the group and the label. A
// routine for a section that opens with a class record enters it first. World
// has no class record of its own (the header consumes it), so its caller
// names the group and sets its offset; EventManager and Weather begin where
// the section before them ends, so they are read together with it, and their
// offset is the source's position where they begin.
#pragma once

#include "save/oldsave/RecordGroup.h"
#include "save/oldsave/RecordSource.h"

namespace tdm::convert {

// The 74 World records, read into a group the caller has named.
[[nodiscard]] bool ReadWorldSection(RecordSource& source, RecordGroup& world);
// WorldMap: the island size, the run of map points and the run of cells.
[[nodiscard]] bool ReadWorldMapSection(RecordSource& source, RecordGroup& map);
// Path: its class record and size field only.
[[nodiscard]] bool ReadPathSection(RecordSource& source, RecordGroup& path);
// The eight ObjectManager fields in front of the objects.
[[nodiscard]] bool ReadObjectManagerSection(RecordSource& source, RecordGroup& manager);
[[nodiscard]] bool ReadPlayerSection(RecordSource& source, RecordGroup& player);
// FerryManager's two schedules, then EventManager, which has no class record.
[[nodiscard]] bool ReadFerryAndEventManagers(RecordSource& source, RecordGroup& ferries, RecordGroup& events);
[[nodiscard]] bool ReadRepairManagerSection(RecordSource& source, RecordGroup& repairs);
[[nodiscard]] bool ReadFeedbackManagerSection(RecordSource& source, RecordGroup& feedback);
[[nodiscard]] bool ReadMessageHandlerSection(RecordSource& source, RecordGroup& messages);
// DUzodev: the view of the map.
[[nodiscard]] bool ReadDUzodevSection(RecordSource& source, RecordGroup& view);
[[nodiscard]] bool ReadCleaningManagerSection(RecordSource& source, RecordGroup& cleaning);
// ConstructionManager's jobs and builders, then Weather, which has no class
// record.
[[nodiscard]] bool ReadConstructionAndWeather(RecordSource& source, RecordGroup& construction, RecordGroup& weather);

}  // namespace tdm::convert
