// tdm_validate_document <schema id> <file>: checks a JSON file against one of
// the embedded schemas, for the end-to-end tests of the importer. Prints the
// problems and exits 1 when there are any, 0 when the file is valid.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/JsonSchemaRegistry.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tdm_validate_document <schema id> <file>\n";
        return 2;
    }
    std::ifstream file(argv[2], std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::cerr << argv[2] << ": cannot read\n";
        return 1;
    }
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        std::cerr << argv[2] << ": not valid JSON\n";
        return 1;
    }
    tdm::json_schema::Registry registry;
    std::string error;
    if (!registry.AddEmbeddedSchemas(error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const std::vector<std::string> problems = registry.Validate(argv[1], document);
    for (const std::string& problem : problems) {
        std::cerr << argv[2] << ": " << problem << '\n';
    }
    return problems.empty() ? 0 : 1;
}
