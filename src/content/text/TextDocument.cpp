/*
 * Finds, reads and checks a language's text document and turns its pairs into table entries.
 * QueryTextTable and HasTextTable only look at the file status, while ReadTextTable resolves the
 * path, has OpenTextDocument parse and validate the file, and then converts each pair. The helpers
 * report trouble by throwing; ReadTextTable catches that and returns false with a message, so its
 * callers need no handler of their own.
 */
#include "content/text/TextDocument.h"

#include <optional>
#include <stdexcept>
#include <system_error>

#include "content/text/Language.h"
#include "foundation/DataPack.h"
#include "foundation/FileRead.h"
#include "foundation/IniFile.h"
#include "foundation/SchemaSet.h"

namespace tdm::content {

namespace {

namespace fs = std::filesystem;

constexpr const char* kTextSchemaId = "tdm.text";

std::string StatusFailure(const fs::path& path, const std::error_code& ec) {
    return path.string() + ": cannot query the file status (" + ec.message() + ")";
}

}  // namespace

TextTableStatus QueryTextTable(const fs::path& pack_root, std::int32_t index, std::string* error) {
    const fs::path path = foundation::ResolvePackPath(pack_root, TextTablePath(LanguageCode(index)));
    std::error_code ec;
    // The error code may be set for a missing file as well, so the status type is what decides
    // below, and the code only supplies the message.
    const fs::file_status status = fs::status(path, ec);
    // "Not found" and a type the platform cannot name come back as a status
    // of their own; only a failure without any status is an error.
    if (status.type() == fs::file_type::none) {
        if (error != nullptr) {
            *error = StatusFailure(path, ec);
        }
        return TextTableStatus::Unreadable;
    }
    return status.type() == fs::file_type::regular ? TextTableStatus::RegularFile : TextTableStatus::Absent;
}

bool HasTextTable(const fs::path& pack_root, std::int32_t index) {
    return QueryTextTable(pack_root, index) == TextTableStatus::RegularFile;
}

std::string ReadPackLanguage(const fs::path& pack_root) {
    const std::optional<std::string> bytes = foundation::ReadTextFile(pack_root / "pack.json");
    if (!bytes) {
        return {};
    }
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // object, so the next test covers both bad JSON and a wrong top-level type.
    const nlohmann::json document = nlohmann::json::parse(*bytes, nullptr, false);
    if (!document.is_object()) {
        return {};
    }
    const auto language = document.find("language");
    if (language == document.end() || !language->is_string()) {
        return {};
    }
    return language->get<std::string>();
}

nlohmann::json OpenTextDocument(const fs::path& path, const json_schema::Registry& registry) {
    const std::optional<std::string> bytes = foundation::ReadTextFile(path);
    if (!bytes) {
        throw std::runtime_error("cannot open " + path.string());
    }
    nlohmann::json document = nlohmann::json::parse(*bytes, nullptr, false);
    if (document.is_discarded()) {
        throw std::runtime_error(path.string() + ": invalid JSON");
    }
    // Validation may find several errors; only the first goes into the message.
    const std::vector<std::string> errors = registry.Validate(kTextSchemaId, document);
    if (!errors.empty()) {
        throw std::runtime_error(path.string() + ": " + errors.front());
    }
    return document;
}

std::string ReadAsciiTextKey(const nlohmann::json& value) {
    std::string key = value.get<std::string>();
    // Checks bytes, not characters: any UTF-8 sequence for a character of 128 or above has the
    // high bit set in its bytes, so one such character rejects the key.
    for (const char c : key) {
        if ((static_cast<unsigned char>(c) & 0x80) != 0) {
            throw std::runtime_error("key " + key + " is not ASCII");
        }
    }
    return key;
}

std::u16string WideToCodePageWide(std::u16string_view text, foundation::CodePage page) {
    std::u16string folded;
    folded.reserve(text.size());
    for (const char16_t unit : text) {
        // Each unit yields exactly one unit, so the length stays the same. With Windows-1250,
        // U+0141 becomes 0x00A3; Windows-1252 lacks that character, so there it stays 0x0141.
        std::uint8_t byte = 0;
        if (unit >= 0x80 && foundation::UnicodeToCodePage(page, unit, byte)) {
            folded.push_back(static_cast<char16_t>(byte));
        } else {
            folded.push_back(unit);
        }
    }
    return folded;
}

bool ReadTextTable(const fs::path& pack_root, std::string_view code, std::vector<TextEntry>& entries,
                   std::string& error) {
    error.clear();
    entries.clear();
    const fs::path path = foundation::ResolvePackPath(pack_root, TextTablePath(code));
    std::error_code ec;
    // A missing file leaves the error code clear and merely gives false. Anything that exists goes
    // on to be opened, whereas QueryTextTable counts whatever is not a regular file as absent.
    const bool exists = fs::exists(path, ec);
    if (ec) {
        error = StatusFailure(path, ec);
        return false;
    }
    if (!exists) {
        return true;
    }
    try {
        // Built inside the try block so that a failure in the schema set also ends up as an error
        // text.
        const json_schema::Registry registry = json_schema::BuildCatalogSchemaRegistry();
        const nlohmann::json document = OpenTextDocument(path, registry);
        const foundation::CodePage page = LanguageCodePage(code);
        // The checked accessors throw on a missing member or a wrong type, which the handler below
        // turns into an ordinary failure.
        const nlohmann::json& list = document.at("entries");
        entries.reserve(list.size());
        for (const nlohmann::json& element : list) {
            std::string key = ReadAsciiTextKey(element.at(0));
            std::u16string text = WideToCodePageWide(foundation::Utf8ToWide(element.at(1).get<std::string>()), page);
            entries.push_back({std::move(key), std::move(text)});
        }
        return true;
    } catch (const std::exception& e) {
        // Drops the pairs read before the failing one, so a caller does not get half a table.
        entries.clear();
        error = path.string() + ": " + e.what();
        return false;
    }
}

}  // namespace tdm::content
