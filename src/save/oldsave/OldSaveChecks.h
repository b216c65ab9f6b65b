// The consistency checks of a parsed save's objects: the counts, the class
// bytes, the ids and the object references that records hold. They never
// fail; they report one text per problem, in the order the checks run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "save/oldsave/OldSave.h"

namespace tdm::convert {

// Object id to the first object that carries it.
using ObjectIdMap = std::map<std::int32_t, const RecordGroup*>;

// Every problem of `save`'s objects; empty when it is consistent.
[[nodiscard]] std::vector<std::string> CheckOldSaveObjects(const OldSave& save);

// Checks the id in `record` of `owner` against the map: -1 names nothing; a
// missing object is a problem unless `missing_allowed`; a found object must be
// of `kind` unless `kind` is empty. Appends at most one problem.
void CheckObjectReference(const ObjectIdMap& ids, const RecordGroup& owner, const LabelledRecord& record,
                          std::string_view kind, bool missing_allowed, std::vector<std::string>& problems);

}  // namespace tdm::convert
