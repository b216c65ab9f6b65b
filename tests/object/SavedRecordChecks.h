// What the record tests share to check written object lists: the save
// schema in our registry with an entry point at its object list, and the
// verdicts of python3-jsonschema on lists (validate_save_objects.py; the
// test's build defines TDM_PYTHON, TDM_VALIDATE_OBJECTS_SCRIPT and
// TDM_SCHEMA_SOURCE_DIR).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"
#include "support/TestSupport.h"

namespace tdm::object::test {

// The embedded schemas and "test.objects", a reference to tdm.save's object list.
inline const json_schema::Registry& ObjectListSchemas() {
    static const json_schema::Registry registry = [] {
        json_schema::Registry r;
        std::string error;
        if (!r.AddEmbeddedSchemas(error) ||
            !r.Add(nlohmann::json::parse(R"({"$id": "test.objects", "$ref": "tdm.save#/$defs/object_list"})"),
                   error)) {
            ADD_FAILURE() << error;
        }
        return r;
    }();
    return registry;
}

inline std::vector<std::string> ValidateObjectList(const nlohmann::json& list) {
    return ObjectListSchemas().Validate("test.objects", list);
}

// Expects python3-jsonschema's verdict ("valid", "invalid") on each list text.
inline void ExpectPythonVerdicts(const std::vector<std::string>& lists, const std::vector<std::string>& verdicts) {
    tdm::test::ScratchDirectory scratch("object-lists");
    std::string cases;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto path = scratch.path() / ("list" + std::to_string(i) + ".json");
        tdm::test::WriteFileBytes(path, lists[i]);
        cases += path.string() + "\n";
    }
    tdm::test::ExpectProgramAnswers({TDM_PYTHON, TDM_VALIDATE_OBJECTS_SCRIPT, TDM_SCHEMA_SOURCE_DIR}, cases, verdicts,
                                    "list");
}

}  // namespace tdm::object::test
