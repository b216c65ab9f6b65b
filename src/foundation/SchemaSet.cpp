#include "foundation/SchemaSet.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/EmbeddedSchemas.h"
#include "foundation/FileRead.h"

namespace tdm::json_schema {

namespace {

constexpr std::string_view kSchemaFileEnding = ".schema.json";
constexpr std::size_t kShownMessages = 10;

// The shared registry of the embedded set and whether it has been filled.
struct SharedRegistry {
    Registry registry;
    bool built = false;
};

SharedRegistry& Shared() {
    static SharedRegistry shared;
    return shared;
}

// The text after the last '\' or '/': a backslash counts as a separator in
// every path text of the system.
std::string_view LastPathComponent(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool IsSchemaFileName(std::string_view name) {
    return name.size() > kSchemaFileEnding.size() &&
           name.substr(name.size() - kSchemaFileEnding.size()) == kSchemaFileEnding;
}

// The directory's schema files in ascending path order; empty when it cannot
// be opened.
std::vector<std::filesystem::path> ListSchemaFiles(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator it(directory, ec);
    if (ec) {
        return files;
    }
    for (const std::filesystem::directory_iterator end; it != end; ++it) {
        const std::string name = it->path().filename().string();
        if (IsSchemaFileName(LastPathComponent(name))) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<nlohmann::json> ParseSchemaFile(const std::filesystem::path& path) {
    const std::optional<std::string> text = foundation::ReadTextFile(path);
    if (!text) {
        return std::nullopt;
    }
    nlohmann::json value = nlohmann::json::parse(*text, nullptr, false, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

// Proves that every reference of the registry resolves; `prefix` names the
// set in the message.
bool CheckReferences(const Registry& registry, const char* prefix, std::string& error) {
    const std::vector<std::string> unresolved = registry.UnresolvedReferences();
    if (unresolved.empty()) {
        return true;
    }
    error = prefix + unresolved.front();
    return false;
}

}  // namespace

bool AddSchemaTexts(Registry& registry, std::span<const char* const> texts, std::string& error) {
    for (const char* text : texts) {
        nlohmann::json schema = nlohmann::json::parse(text, nullptr, false, false);
        if (schema.is_discarded()) {
            error = "embedded schema: not valid JSON";
            return false;
        }
        std::string message;
        if (!registry.Add(std::move(schema), message)) {
            error = message;
            return false;
        }
    }
    return CheckReferences(registry, "unresolved embedded schema reference ", error);
}

bool Registry::AddEmbeddedSchemas(std::string& error) {
    return AddSchemaTexts(*this, EmbeddedSchemaTexts, error);
}

bool AddSchemaTextById(Registry& registry, std::span<const char* const> texts, std::string_view id,
                       std::string& error) {
    for (const char* text : texts) {
        nlohmann::json schema = nlohmann::json::parse(text, nullptr, false);
        if (schema.is_discarded() || !schema.is_object()) {
            continue;
        }
        const auto found = schema.find("$id");
        if (found == schema.end() || !found->is_string() || found->get_ref<const std::string&>() != id) {
            continue;
        }
        return registry.Add(std::move(schema), error);
    }
    error = "no embedded schema " + std::string(id);
    return false;
}

Registry BuildCatalogSchemaRegistry() {
    Registry registry;
    std::string error;
    if (!AddSchemaTexts(registry, CatalogSchemaTexts, error)) {
        throw std::runtime_error(error);
    }
    return registry;
}

bool EmbeddedSchemaRegistry(const Registry*& registry, std::string& error) {
    SharedRegistry& shared = Shared();
    if (!shared.built) {
        // Filled aside and moved in only when complete: a registry left half
        // filled would make every retry fail on a duplicate "$id" instead of
        // the real cause.
        Registry filled;
        std::string message;
        if (!filled.AddEmbeddedSchemas(message)) {
            error = message;
            return false;
        }
        shared.registry = std::move(filled);
        shared.built = true;
    }
    registry = &shared.registry;
    return true;
}

bool AddSchemaDirectory(const std::filesystem::path& directory, Registry& registry, std::string& error) {
    const std::vector<std::filesystem::path> files = ListSchemaFiles(directory);
    if (files.empty()) {
        error = "no schemas in " + directory.string();
        return false;
    }
    for (const std::filesystem::path& file : files) {
        std::optional<nlohmann::json> schema = ParseSchemaFile(file);
        if (!schema) {
            error = file.string() + ": not valid JSON";
            return false;
        }
        std::string message;
        if (!registry.Add(std::move(*schema), message)) {
            error = file.string() + ": " + message;
            return false;
        }
    }
    return CheckReferences(registry, "unresolved schema reference ", error);
}

std::optional<std::filesystem::path> FindSchemaDirectory(const std::filesystem::path& start) {
    std::error_code ec;
    std::filesystem::path current = std::filesystem::absolute(start, ec);
    if (ec) {
        return std::nullopt;
    }
    while (!current.empty()) {
        std::filesystem::path candidate = current / "data" / "schemas";
        const std::filesystem::file_status status = std::filesystem::status(candidate / "pack.schema.json", ec);
        if (status.type() != std::filesystem::file_type::not_found) {
            if (ec) {
                return std::nullopt;
            }
            return candidate;
        }
        std::filesystem::path parent = current.parent_path();
        if (parent == current) {
            return std::nullopt;
        }
        current = std::move(parent);
    }
    return std::nullopt;
}

bool ValidateAgainstSchema(const Registry& registry, std::string_view id, const nlohmann::ordered_json& document,
                           std::string& error) {
    // The registry reads plain values; the writers build insertion-ordered
    // ones. A compact round trip through text converts one into the other.
    const nlohmann::json plain = nlohmann::json::parse(document.dump());
    const std::vector<std::string> messages = registry.Validate(id, plain);
    if (messages.empty()) {
        return true;
    }
    std::string report = std::string(id) + " schema:";
    const std::size_t shown = std::min(messages.size(), kShownMessages);
    for (std::size_t i = 0; i < shown; ++i) {
        report += "\n  " + messages[i];
    }
    if (messages.size() > shown) {
        report += "\n  (" + std::to_string(messages.size() - shown) + " more)";
    }
    error = std::move(report);
    return false;
}

}  // namespace tdm::json_schema
