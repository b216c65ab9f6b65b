/*
 * Builds the path by which documents reach the pack: validate, turn into text, pass to a
 * FileWriter that counts what was stored.
 */
#include "convert/StepDocuments.h"

#include "foundation/SchemaSet.h"

namespace tdm::convert {

FileWriter CountingFileWriter(PackSink& sink, int& count) {
    // Captures both by reference, so every copy of the writer adds to the same count.
    return [&sink, &count](std::string_view path, std::span<const std::uint8_t> bytes, std::string& error) {
        if (!sink.Write(path, bytes, error)) {
            return false;
        }
        ++count;
        return true;
    };
}

bool ValidateDocument(const json_schema::Registry& registry, const nlohmann::ordered_json& document,
                      std::string& error) {
    // A document without "format" makes at() throw instead of returning false.
    const std::string schema = document.at("format").get<std::string>();
    return json_schema::ValidateAgainstSchema(registry, schema, document, error);
}

std::string DocumentText(const nlohmann::ordered_json& document) {
    return document.dump(2) + "\n";
}

bool StoreDocument(const nlohmann::ordered_json& document, std::string_view path, const FileWriter& write,
                   std::string& error) {
    const std::string text = DocumentText(document);
    // The writer sees a view of the local text, valid only during the call.
    return write(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

bool StoreValidatedDocument(const json_schema::Registry& registry, const nlohmann::ordered_json& document,
                            std::string_view path, const FileWriter& write, std::string& error) {
    // The short circuit keeps an invalid document from reaching the writer.
    return ValidateDocument(registry, document, error) && StoreDocument(document, path, write, error);
}

}  // namespace tdm::convert
