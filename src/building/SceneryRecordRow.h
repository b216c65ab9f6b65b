// The scenery's row of the object record table: where a scenery object keeps
// the name it was created from (its kind name), which its save entry writes
// as "created_as" when it differs from the object's own. The records of the
// scenery entry join this row with the scenery records.
#pragma once

namespace tdm::building {

// Fills the scenery class's record row; called beside its factory row.
void InstallSceneryRecordRow();

}  // namespace tdm::building
