#include "save/SaveFile.h"

#include <future>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/FileReplace.h"
#include "foundation/JsonRelease.h"
#include "foundation/SchemaSet.h"

namespace tdm::save {

namespace {

// The system's reason at the end of a replace's message.
std::string_view SystemReason(std::string_view message) {
    const std::size_t colon = message.rfind(": ");
    return colon == std::string_view::npos ? message : message.substr(colon + 2);
}

}  // namespace

std::string SaveFileText(const nlohmann::ordered_json& document) {
    std::string text = document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    text += '\n';
    return text;
}

namespace {

// The checks of WriteSaveFile with the text made: the schema's report, then
// the folder and the replace of the file.
bool WriteCheckedText(const std::string& text, bool valid, std::string& validation_error,
                      const std::filesystem::path& path, std::string& error) {
    if (!valid) {
        error = std::move(validation_error);
        return false;
    }
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = "save: cannot make the folder " + parent.generic_string() + ": " + ec.message();
            return false;
        }
    }
    std::string reason;
    if (!foundation::ReplaceFileContents(path, text, reason)) {
        error = "cannot write " + path.generic_string() + ": " + std::string(SystemReason(reason));
        return false;
    }
    return true;
}

// The validation of `document` started beside the making of its text: both
// only read the document. The strict dump proves every text UTF-8 (or throws
// before anything is touched; the validation is waited for first), so the
// validation does not check them a second time.
std::future<bool> StartValidation(const nlohmann::ordered_json& document, const json_schema::Registry& registry,
                                  std::string& validation_error) {
    return std::async(std::launch::async, [&document, &registry, &validation_error] {
        return json_schema::ValidateAgainstSchema(registry, "tdm.save", document, validation_error,
                                                  json_schema::DocumentTexts::kStrictDumped);
    });
}

}  // namespace

bool WriteSaveFile(const nlohmann::ordered_json& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    std::string validation_error;
    std::future<bool> validation = StartValidation(document, registry, validation_error);
    const std::string text = SaveFileText(document);  // a throw waits for the validation
    const bool valid = validation.get();
    return WriteCheckedText(text, valid, validation_error, path, error);
}

bool WriteSaveFile(nlohmann::ordered_json&& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    std::string validation_error;
    std::future<bool> validation = StartValidation(document, registry, validation_error);
    const std::string text = SaveFileText(document);  // a throw waits for the validation
    const bool valid = validation.get();
    // Thousands of objects, freed leaves first while the file is written.
    std::future<void> released = std::async(std::launch::async, [taken = std::move(document)]() mutable {
        foundation::ReleaseJsonTree(taken);
    });
    return WriteCheckedText(text, valid, validation_error, path, error);
}

}  // namespace tdm::save
