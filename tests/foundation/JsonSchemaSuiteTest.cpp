// Runs the official JSON-Schema test suite (draft 2020-12) against the
// registry, for the keyword files whose keywords the registry implements.
//
// Usage: tdm_json_schema_suite <suite directory>
//
// Without its argument it prints the usage and exits 2: a usage error fails
// the test. A missing suite directory is skipped (exit 77) on a developer's
// checkout, but fails the run with one line when CI=true is in the
// environment, so that a CI machine without the suite cannot pass unseen.
//
// Each test group's schema gets a root "$id" when it has none (the registry
// keeps schemas by id only); a boolean schema is wrapped in "allOf". A group
// whose schema the registry refuses at Add uses a keyword outside the
// supported subset: its cases count as skipped, never as passed. The last line
// reads "N passed, M failed, K skipped"; the exit code is 1 on any failure or
// when no case ran at all.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

namespace {

using Json = nlohmann::json;

// The suite files named after the keywords the registry supports.
constexpr const char* kKeywordFiles[] = {
    "additionalProperties", "allOf",    "anyOf",     "boolean_schema", "const",         "default",
    "enum",                 "exclusiveMaximum",      "exclusiveMinimum", "infinite-loop-detection",
    "items",                "maxItems", "maxLength", "maxProperties",  "maximum",       "minItems",
    "minLength",            "minProperties",         "minimum",        "oneOf",         "pattern",
    "patternProperties",    "prefixItems",           "properties",     "propertyNames", "ref",
    "required",             "type",     "uniqueItems",
};

struct Counts {
    int passed = 0;
    int failed = 0;
    int skipped = 0;
};

Json WithRootId(const Json& schema, const std::string& id) {
    if (schema.is_boolean()) {
        return Json{{"$id", id}, {"allOf", Json::array({schema})}};
    }
    Json copy = schema;
    if (copy.is_object() && !copy.contains("$id")) {
        copy["$id"] = id;
    }
    return copy;
}

void RunGroup(const std::string& file, std::size_t index, const Json& group, Counts& counts) {
    const std::string label = file + " / " + group.value("description", std::string());
    const Json schema = WithRootId(group.at("schema"), "suite-" + file + "-" + std::to_string(index));
    const std::string id = schema.is_object() && schema.contains("$id") && schema["$id"].is_string()
                               ? schema["$id"].get<std::string>()
                               : std::string();
    const Json& tests = group.at("tests");

    tdm::json_schema::Registry registry;
    std::string error;
    if (!registry.Add(schema, error)) {
        counts.skipped += static_cast<int>(tests.size());
        std::printf("skipped: %s (%zu cases): %s\n", label.c_str(), tests.size(), error.c_str());
        return;
    }
    for (const Json& test : tests) {
        const bool expected = test.at("valid").get<bool>();
        const std::string description = test.value("description", std::string());
        bool valid = false;
        std::string detail;
        try {
            const std::vector<std::string> errors = registry.Validate(id, test.at("data"));
            valid = errors.empty();
            if (!errors.empty()) {
                detail = errors.front();
            }
        } catch (const std::exception& e) {
            std::printf("FAILED: %s / %s: exception %s\n", label.c_str(), description.c_str(), e.what());
            ++counts.failed;
            continue;
        }
        if (valid == expected) {
            ++counts.passed;
        } else {
            ++counts.failed;
            std::printf("FAILED: %s / %s: expected %s, got %s%s%s\n", label.c_str(), description.c_str(),
                        expected ? "valid" : "invalid", valid ? "valid" : "invalid", detail.empty() ? "" : ": ",
                        detail.c_str());
        }
    }
}

}  // namespace

// The exit code CTest counts as a skipped test (SKIP_RETURN_CODE).
constexpr int kSkipped = 77;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <draft2020-12 suite directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path directory = argv[1];
    std::error_code status_error;
    if (!std::filesystem::is_directory(directory, status_error)) {
        // The suite is public material kept beside the repository, not in it. A developer's checkout
        // without it has nothing to run, which CTest reports as skipped rather than passed; under CI the
        // suite must be there.
        const char* ci = std::getenv("CI");
        if (ci != nullptr && std::strcmp(ci, "true") == 0) {
            std::printf("FAILED: JSON-Schema test suite not found at %s (expected in ../shared/data beside the "
                        "checkout)\n",
                        directory.string().c_str());
            return 1;
        }
        std::printf("suite not found at %s: skipped\n", directory.string().c_str());
        return kSkipped;
    }
    Counts counts;
    for (const char* name : kKeywordFiles) {
        const std::filesystem::path path = directory / (std::string(name) + ".json");
        std::ifstream stream(path, std::ios::binary);
        if (!stream) {
            std::printf("FAILED: cannot open %s\n", path.string().c_str());
            ++counts.failed;
            continue;
        }
        try {
            const Json groups = Json::parse(stream);
            for (std::size_t i = 0; i < groups.size(); ++i) {
                RunGroup(name, i, groups[i], counts);
            }
        } catch (const std::exception& e) {
            std::printf("FAILED: %s: %s\n", path.string().c_str(), e.what());
            ++counts.failed;
        }
    }
    std::printf("%d passed, %d failed, %d skipped\n", counts.passed, counts.failed, counts.skipped);
    return counts.failed == 0 && counts.passed > 0 ? 0 : 1;
}
