/*
 * Fetches the scenery class's current record row, swaps in a creation-name callback that returns
 * kind_name, and stores the row back with its other entries as they were.
 */
#include "building/SceneryRecordRow.h"

#include "building/Scenery.h"
#include "object/Manager.h"
#include "object/ObjectRecordTable.h"

namespace tdm::building {

namespace {

const char* CreationName(const object::Base& object) { return static_cast<const Scenery&>(object).kind_name; }

}  // namespace

void InstallSceneryRecordRow() {
    object::ObjectRecordRow row = object::GetObjectRecordRow(object::kSceneryClass);
    row.creation_name = &CreationName;
    object::SetObjectRecordRow(object::kSceneryClass, row);
}

}  // namespace tdm::building
