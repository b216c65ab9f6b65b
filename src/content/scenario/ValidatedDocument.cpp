/*
 * Loads a document in three steps, open, parse and schema check, each of which throws before the
 * next could see a bad result. The registry is built beforehand and only read while validating, so
 * one can serve several documents.
 */
#include "content/scenario/ValidatedDocument.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/EmbeddedSchemas.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

json_schema::Registry BuildCatalogSchemaRegistry() {
    json_schema::Registry registry;
    std::string error;
    if (!json_schema::AddSchemaTexts(registry, json_schema::CatalogSchemaTexts, error)) {
        throw std::runtime_error(error);
    }
    return registry;
}

nlohmann::json OpenValidatedDocument(const std::filesystem::path& path, const json_schema::Registry& registry,
                                     std::string_view schema_id) {
    const std::string text = path.string();
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot open " + text);
    }
    // The two false arguments turn off exceptions and comment support: bad input comes back as a
    // discarded value, and the message can name the file.
    nlohmann::json document = nlohmann::json::parse(stream, nullptr, false, false);
    if (document.is_discarded()) {
        throw std::runtime_error(text + ": invalid JSON");
    }
    const std::vector<std::string> problems = registry.Validate(schema_id, document);
    if (!problems.empty()) {
        throw std::runtime_error(text + ": " + problems.front());
    }
    return document;
}

}  // namespace tdm::content
