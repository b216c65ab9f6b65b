#include "foundation/SchemaSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/EmbeddedSchemas.h"
#include "foundation/JsonRelease.h"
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

// Whether the text is well-formed UTF-8 (what the JSON library's strict
// serialisation accepts).
bool IsUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (static_cast<std::size_t>(end - p) < length || p[1] < low || p[1] > high) {
            return false;
        }
        for (std::size_t i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF) {
                return false;
            }
        }
        p += length;
    }
    return true;
}

// The plain value that a compact serialisation of `value` parses back into,
// built without the text: a non-finite number becomes null, a non-negative
// signed integer unsigned. With kCheck, false (and `out` partly filled) at a
// string that is not UTF-8, which the serialisation would refuse; without,
// the texts are copied as they are (a strict dump has proved them).
template <bool kCheck>
bool PlainCopy(const nlohmann::ordered_json& value, nlohmann::json& out) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::object: {
            out = nlohmann::json::object();
            auto& members = out.get_ref<nlohmann::json::object_t&>();
            for (const auto& [key, member] : value.get_ref<const nlohmann::ordered_json::object_t&>()) {
                if (kCheck && !IsUtf8(key)) {
                    return false;
                }
                if (!PlainCopy<kCheck>(member, members[key])) {
                    return false;
                }
            }
            return true;
        }
        case nlohmann::ordered_json::value_t::array: {
            const auto& elements = value.get_ref<const nlohmann::ordered_json::array_t&>();
            out = nlohmann::json::array();
            auto& copy = out.get_ref<nlohmann::json::array_t&>();
            copy.resize(elements.size());
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (!PlainCopy<kCheck>(elements[i], copy[i])) {
                    return false;
                }
            }
            return true;
        }
        case nlohmann::ordered_json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            out = text;
            return !kCheck || IsUtf8(text);
        }
        case nlohmann::ordered_json::value_t::number_float: {
            const double number = value.get<double>();
            out = std::isfinite(number) ? nlohmann::json(number) : nlohmann::json();
            return true;
        }
        case nlohmann::ordered_json::value_t::number_integer: {
            const std::int64_t number = value.get<std::int64_t>();
            out = number >= 0 ? nlohmann::json(static_cast<std::uint64_t>(number)) : nlohmann::json(number);
            return true;
        }
        case nlohmann::ordered_json::value_t::number_unsigned:
            out = value.get<std::uint64_t>();
            return true;
        case nlohmann::ordered_json::value_t::boolean:
            out = value.get<bool>();
            return true;
        default:
            out = nullptr;
            return true;
    }
}

// Whether every text of the value (member names included) is UTF-8.
bool AllUtf8(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::object:
            for (const auto& [key, member] : value.get_ref<const nlohmann::ordered_json::object_t&>()) {
                if (!IsUtf8(key) || !AllUtf8(member)) {
                    return false;
                }
            }
            return true;
        case nlohmann::ordered_json::value_t::array:
            for (const nlohmann::ordered_json& element : value) {
                if (!AllUtf8(element)) {
                    return false;
                }
            }
            return true;
        case nlohmann::ordered_json::value_t::string:
            return IsUtf8(value.get_ref<const std::string&>());
        default:
            return true;
    }
}

// The root members the schema accepts whatever they hold: the entries of its
// "properties" that are the schema true, where every keyword of the root
// reads a member only through that entry or tests its presence. Empty when
// the root has any other keyword.
std::vector<std::string> OpenRootMembers(const nlohmann::json* schema) {
    static constexpr std::string_view kPlainKeywords[] = {
        "$id",         "$schema", "$comment",   "$defs",    "title",
        "description", "type",    "properties", "required", "additionalProperties"};
    std::vector<std::string> open;
    if (schema == nullptr || !schema->is_object()) {
        return open;
    }
    for (const auto& [keyword, value] : schema->items()) {
        if (std::find(std::begin(kPlainKeywords), std::end(kPlainKeywords), keyword) ==
            std::end(kPlainKeywords)) {
            return {};
        }
    }
    const auto properties = schema->find("properties");
    if (properties == schema->end() || !properties->is_object()) {
        return open;
    }
    for (const auto& [name, member] : properties->items()) {
        if (member.is_boolean() && member.get<bool>()) {
            open.push_back(name);
        }
    }
    return open;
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
        const std::filesystem::file_status status =
            std::filesystem::status(candidate / "pack.schema.json", ec);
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

bool ValidateAgainstSchema(const Registry& registry, std::string_view id,
                           const nlohmann::ordered_json& document, std::string& error, DocumentTexts texts) {
    // The registry reads plain values; the writers build insertion-ordered
    // ones. The copy is what a compact round trip through text would give;
    // at a string that is not UTF-8 the serialisation itself raises its
    // type error.
    // A root member that the schema accepts whatever it holds is copied as
    // a null that stands in for it (present, and read by nothing).
    const bool check = texts == DocumentTexts::kUnchecked;
    const auto copy = check ? PlainCopy<true> : PlainCopy<false>;
    nlohmann::json plain;
    bool copied = true;
    const std::vector<std::string> open = OpenRootMembers(registry.Find(id));
    if (document.is_object() && !open.empty()) {
        plain = nlohmann::json::object();
        for (const auto& [key, member] : document.get_ref<const nlohmann::ordered_json::object_t&>()) {
            if (std::find(open.begin(), open.end(), key) != open.end()) {
                plain[key] = nullptr;
                copied = copied && (!check || AllUtf8(member));
            } else {
                copied = copied && (!check || IsUtf8(key)) && copy(member, plain[key]);
            }
        }
    } else {
        copied = copy(document, plain);
    }
    if (!copied) {
        plain = nlohmann::json::parse(document.dump());
    }
    const std::vector<std::string> messages = registry.Validate(id, plain);
    foundation::ReleaseJsonTree(plain);  // a whole save's copy: freed leaves first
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
