#include "save/SaveFile.h"

#include <system_error>

#include "foundation/FileReplace.h"
#include "foundation/SchemaSet.h"

namespace tdm::save {

std::string SaveFileText(const nlohmann::ordered_json& document) {
    std::string text = document.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    text += '\n';
    return text;
}

bool WriteSaveFile(const nlohmann::ordered_json& document, const std::filesystem::path& path,
                   const json_schema::Registry& registry, std::string& error) {
    if (!json_schema::ValidateAgainstSchema(registry, "tdm.save", document, error)) {
        return false;
    }
    const std::string text = SaveFileText(document);
    const std::filesystem::path parent = path.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
        if (ec) {
            error = parent.generic_string() + ": " + ec.message();
            return false;
        }
    }
    return foundation::ReplaceFileContents(path, text, error);
}

}  // namespace tdm::save
